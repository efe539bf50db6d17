// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TTypes.h"

#include <cstddef>
#include <cstdint>

// A picture of the page: the browser loads and decodes it from the file named after it
// ("background" is background.jpg), so the bytes the window hands over are not kept.
class TJPEGImage {
public:
    void LoadFromMemory(const std::uint8_t *data, std::size_t size, const TString &name)
    {
        (void)data;
        (void)size;
        name_ = name;
    }

    TString FileName() const { return name_ + ".jpg"; }

private:
    TString name_;
};
