// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

// The built-in pictures as JPEG streams: the 1024 x 768 background photograph and the
// 50 x 48 button icon.
extern const std::uint8_t kBackgroundJpeg[];
extern const std::size_t kBackgroundJpegSize;
extern const std::uint8_t kButtonJpeg[];
extern const std::size_t kButtonJpegSize;
