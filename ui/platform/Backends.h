// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

class Platform;

// The backends there are, one file each; Platform.cpp chooses among those that are built.
Platform &genericPlatform();
Platform &x11Platform();
