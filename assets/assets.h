// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

// The built-in pictures as JPEG streams: the 1024 x 768 background photograph and the
// 50 x 48 button icon; and the program's icon (packaging/icons) as PNG files of 16, 32 and 48
// pixels, for the window; and the window's font, "Lumaspruce Sans", bold and regular, as TrueType
// files.
extern const std::uint8_t kBackgroundJpeg[];
extern const std::size_t kBackgroundJpegSize;
extern const std::uint8_t kButtonJpeg[];
extern const std::size_t kButtonJpegSize;
extern const std::uint8_t kIcon16Png[];
extern const std::size_t kIcon16PngSize;
extern const std::uint8_t kIcon32Png[];
extern const std::size_t kIcon32PngSize;
extern const std::uint8_t kIcon48Png[];
extern const std::size_t kIcon48PngSize;
extern const std::uint8_t kSansBoldTtf[];
extern const std::size_t kSansBoldTtfSize;
extern const std::uint8_t kSansRegularTtf[];
extern const std::size_t kSansRegularTtfSize;
