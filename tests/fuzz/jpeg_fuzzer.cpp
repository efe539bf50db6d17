// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the picture decoder: it must report and fall back, never crash,
// hang or read out of bounds.
#include "TJPEGImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TJPEGImage picture;
    picture.LoadFromMemory(data, size, QStringLiteral("fuzz"));
    if (picture.Empty())
        return 0;
    // Keep the fuzzer on streams it can decode quickly; the size limit itself is tested.
    if (std::int64_t {picture.Width()} * picture.Height() > 4'000'000)
        return 0;
    const QImage &pixels = picture.Bitmap();
    if (pixels.isNull() || pixels.width() != picture.Width() || pixels.height() != picture.Height())
        __builtin_trap();
    return 0;
}
