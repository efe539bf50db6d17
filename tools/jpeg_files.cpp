// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#include "jpeg_files.h"

#include <cstdio>

#include <jpeglib.h>

namespace pictures {

// Loads whole files into memory and converts between JPEG streams and packed RGB bytes through
// libjpeg. Bytes from readFile can go straight to decodeJpeg, while writeJpeg takes an RgbPicture
// back to disk; both move one row at a time. Each codec call installs libjpeg's standard error
// manager, so a libjpeg error exits the process instead of returning, and the result of writeJpeg
// tells only whether the file could be opened and closed.
std::vector<unsigned char> readFile(const std::string &path)
{
    std::vector<unsigned char> data;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            data.insert(data.end(), buf, buf + n);
        std::fclose(f);
    }
    return data;
}

RgbPicture decodeJpeg(const std::vector<unsigned char> &data)
{
    jpeg_decompress_struct cinfo {};
    jpeg_error_mgr jerr {};
    cinfo.err = jpeg_std_error(&jerr); // a broken file ends the tool with libjpeg's message
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set between these two calls: reading the header picks a default output colour space, and
    // starting the decompressor fixes it.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    RgbPicture pic;
    pic.width = int(cinfo.output_width);
    pic.height = int(cinfo.output_height);
    pic.rgb.resize(std::size_t(pic.width) * pic.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // libjpeg advances output_scanline itself. At width 1024, row 2 starts at byte 2 * 1024 *
        // 3 = 6144.
        JSAMPROW row = &pic.rgb[std::size_t(cinfo.output_scanline) * pic.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pic;
}

bool writeJpeg(const RgbPicture &picture, const std::string &path, int quality)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr jerr {};
    cinfo.err = jpeg_std_error(&jerr); // on error libjpeg reports and exits
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space already set, and resets the sampling factors, so the 1x1 factors below
    // must come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE; // smaller Huffman tables; still baseline
    for (int c = 0; c < 3; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE *>(picture.at(0, int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closed only after jpeg_finish_compress has written the end of the stream.
    return std::fclose(file) == 0;
}

} // namespace pictures
