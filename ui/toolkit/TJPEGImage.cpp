// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TJPEGImage.h"

#include "Platform.h"

#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg's own error handler ends the process. This one jumps back to the call that started
// the work, with the library's message. The functions that set the jump point hold only
// trivially destructible locals, so the jump skips no destructor.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Keeps the first warning (a damaged but still decodable stream) instead of printing each.
void emitMessage(j_common_ptr cinfo, int level)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (level < 0 && err->warning[0] == '\0')
        (*cinfo->err->format_message)(cinfo, err->warning);
}

void installErrorManager(jpeg_decompress_struct &cinfo, ErrorManager &err)
{
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.message[0] = '\0';
    err.warning[0] = '\0';
}

struct Header {
    int width;
    int height;
    int components;
};

// Reads the header into `header`; with `pixels`, also decodes the rows straight into 32-bit
// pixels laid out as QImage::Format_RGB32 (0xffRRGGBB words) of the header's size.
bool decode(const std::uint8_t *data, std::size_t size, Header &header, std::uint8_t *pixels, qsizetype stride,
            ErrorManager &err)
{
    jpeg_decompress_struct cinfo;
    installErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!pixels) {
        header = {static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height), cinfo.num_components};
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&cinfo);
    if (static_cast<int>(cinfo.output_width) != header.width ||
        static_cast<int>(cinfo.output_height) != header.height) {
        std::strcpy(err.message, "decoded size differs from the header");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

namespace {

// Decodes a stream whose header said width x height into a new image; runs on any thread.
TJPEGImage::Decoding decodePixels(const std::uint8_t *data, std::size_t size, Header header)
{
    TJPEGImage::Decoding result;
    result.pixels = platform().newPicturePixels(header.width, header.height);
    if (result.pixels.isNull()) {
        result.error =
            "out of memory for " + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
        return result;
    }
    ErrorManager err;
    if (!decode(data, size, header, result.pixels.bits(), result.pixels.bytesPerLine(), err)) {
        result.pixels = QImage();
        result.error = err.message;
        return result;
    }
    result.warning = err.warning;
    return result;
}

// Reads and checks the header of a stream; on failure gives why in `error`.
bool readHeader(const std::uint8_t *data, std::size_t size, Header &header, std::string &error)
{
    ErrorManager err;
    if (!decode(data, size, header, nullptr, 0, err)) {
        error = err.message;
        return false;
    }
    if (std::int64_t {header.width} * header.height > TJPEGImage::kMaxPixels) {
        error = std::to_string(header.width) + " x " + std::to_string(header.height) +
                " pixels is more than a picture may have";
        return false;
    }
    return true;
}

} // namespace

void TJPEGImage::LoadFromMemory(const std::uint8_t *data, std::size_t size, const QString &name)
{
    if (ahead_.valid())
        ahead_.wait(); // it reads the stream being replaced
    ahead_ = {};
    data_ = data;
    size_ = size;
    name_ = name;
    width_ = height_ = components_ = 0;
    failed_ = false;
    bitmap_ = QImage();
    // A decoding of these bytes started early is this picture's, whatever their header says;
    // should it not be used, it is waited for as it goes out of scope.
    std::future<Decoding> early = takeEarlyDecoding(data, size);

    Header header {};
    std::string error;
    if (!readHeader(data, size, header, error)) {
        fail(QString::fromLocal8Bit(error.c_str()));
        return;
    }
    width_ = header.width;
    height_ = header.height;
    components_ = header.components;
    ahead_ = std::move(early);
}

namespace {

// Decodings started by DecodeEarly() that no picture has taken over yet.
struct EarlyDecoding {
    const std::uint8_t *data;
    std::size_t size;
    std::future<TJPEGImage::Decoding> decoding;
};
std::mutex earlyMutex;
std::vector<EarlyDecoding> &earlyDecodings()
{
    static std::vector<EarlyDecoding> decodings;
    return decodings;
}

// Checks the header, then decodes: a stream no picture has checked yet.
TJPEGImage::Decoding decodeUnchecked(const std::uint8_t *data, std::size_t size)
{
    Header header {};
    std::string error;
    if (!readHeader(data, size, header, error))
        return {{}, error, {}};
    return decodePixels(data, size, header);
}

} // namespace

void TJPEGImage::DecodeEarly(const std::uint8_t *data, std::size_t size)
{
    const std::lock_guard lock(earlyMutex);
    earlyDecodings().push_back({data, size, std::async(std::launch::async, decodeUnchecked, data, size)});
}

std::future<TJPEGImage::Decoding> TJPEGImage::takeEarlyDecoding(const std::uint8_t *data, std::size_t size)
{
    const std::lock_guard lock(earlyMutex);
    auto &decodings = earlyDecodings();
    const auto early = std::find_if(decodings.begin(), decodings.end(), [&](const EarlyDecoding &candidate) {
        return candidate.data == data && candidate.size == size;
    });
    if (early == decodings.end())
        return {};
    std::future<Decoding> decoding = std::move(early->decoding);
    decodings.erase(early);
    return decoding;
}

void TJPEGImage::DecodeAhead()
{
    if (!bitmap_.isNull() || failed_ || ahead_.valid() || Empty())
        return;
    ahead_ = std::async(std::launch::async, decodePixels, data_, size_, Header {width_, height_, components_});
}

const QImage &TJPEGImage::Bitmap()
{
    if (!bitmap_.isNull() || failed_)
        return bitmap_;
    if (ahead_.valid())
        takeOver(ahead_.get());
    else
        takeOver(decodePixels(data_, size_, Header {width_, height_, components_}));
    return bitmap_;
}

void TJPEGImage::takeOver(Decoding decoding)
{
    if (!decoding.error.empty()) {
        fail(QString::fromLocal8Bit(decoding.error.c_str()));
        return;
    }
    bitmap_ = std::move(decoding.pixels);
    if (!decoding.warning.empty())
        std::fprintf(stderr, "lumaspruce: picture '%s' is damaged: %s\n", qUtf8Printable(name_),
                     decoding.warning.c_str());
}

void TJPEGImage::fail(const QString &why)
{
    std::fprintf(stderr, "lumaspruce: cannot decode picture '%s': %s\n", qUtf8Printable(name_), qUtf8Printable(why));
    failed_ = true;
    // Grey, the size the header promised, so that what lies around it still lines up.
    bitmap_ = QImage(width_, height_, QImage::Format_RGB32);
    bitmap_.fill(QColor(128, 128, 128));
}
