// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

// The window's built-in pictures, which on the page are files beside it (background.jpg,
// button.jpg) that the browser decodes: the window names them and holds no bytes.
inline constexpr const std::uint8_t *kBackgroundJpeg = nullptr;
inline constexpr std::size_t kBackgroundJpegSize = 0;
inline constexpr const std::uint8_t *kButtonJpeg = nullptr;
inline constexpr std::size_t kButtonJpegSize = 0;
