#include "TJPEGImage.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstdio>
#include <cstring>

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

void TJPEGImage::LoadFromMemory(const std::uint8_t *data, std::size_t size, const QString &name)
{
    data_ = data;
    size_ = size;
    name_ = name;
    width_ = height_ = components_ = 0;
    failed_ = false;
    bitmap_ = QImage();

    ErrorManager err;
    Header header {};
    if (!decode(data, size, header, nullptr, 0, err)) {
        fail(QString::fromLocal8Bit(err.message));
        return;
    }
    if (std::int64_t {header.width} * header.height > kMaxPixels) {
        fail(QStringLiteral("%1 x %2 pixels is more than a picture may have").arg(header.width).arg(header.height));
        return;
    }
    width_ = header.width;
    height_ = header.height;
    components_ = header.components;
}

const QImage &TJPEGImage::Bitmap()
{
    if (!bitmap_.isNull() || failed_)
        return bitmap_;
    bitmap_ = QImage(width_, height_, QImage::Format_RGB32);
    if (bitmap_.isNull()) {
        fail(QStringLiteral("out of memory for %1 x %2 pixels").arg(width_).arg(height_));
        return bitmap_;
    }
    ErrorManager err;
    Header header {width_, height_, components_};
    if (!decode(data_, size_, header, bitmap_.bits(), bitmap_.bytesPerLine(), err)) {
        fail(QString::fromLocal8Bit(err.message));
        return bitmap_;
    }
    if (err.warning[0] != '\0')
        std::fprintf(stderr, "lumaspruce: picture '%s' is damaged: %s\n", qUtf8Printable(name_), err.warning);
    return bitmap_;
}

void TJPEGImage::fail(const QString &why)
{
    std::fprintf(stderr, "lumaspruce: cannot decode picture '%s': %s\n", qUtf8Printable(name_), qUtf8Printable(why));
    failed_ = true;
    // Grey, the size the header promised, so that what lies around it still lines up.
    bitmap_ = QImage(width_, height_, QImage::Format_RGB32);
    bitmap_.fill(QColor(128, 128, 128));
}
