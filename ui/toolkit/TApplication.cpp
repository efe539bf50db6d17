// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#include "TApplication.h"

#include "TFont.h"

void prepareApplication()
{
    prepareFonts();
}
