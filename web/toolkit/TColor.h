// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TColors.h"

// The system's colours, which the page's style sheet paints and the page never reads back.
inline constexpr TColor clBtnFace = 0xFF000001;
inline constexpr TColor clWindowText = 0xFF000002;
