// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The red bead garland: strands of beads that pass through every lamp centre of the window's
// lamp table, so that each lamp sits on a bead of the photograph.
#pragma once

class QPainter;

namespace pictures {

/// Draws the garland over the tree, in photograph coordinates.
void drawGarland(QPainter &p);

/// Whether every lamp of the table lies on some strand; reports each one that does not.
bool everyLampOnGarland();

} // namespace pictures
