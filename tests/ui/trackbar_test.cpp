// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// TTrackBar: the thumb's length.

#include "TForm.h"
#include "TImage.h"
#include "TJPEGImage.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"
#include "case_names.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// The thumb's length is the slider's own setting; changing it again keeps the one style
// object rather than stacking a new one per call.
TEST(TrackBar, ThumbHasTheLengthSetLast)
{
    QWidget parent;
    TTrackBar bar(&parent, "Bar", QRect(0, 0, 41, 193));
    bar.SetRange(1, 10);
    bar.SetThumbLength(20);
    const QStyle *style = bar.style();
    EXPECT_EQ(bar.ThumbRect().height(), 20);
    bar.SetThumbLength(30);
    EXPECT_EQ(bar.style(), style);
    EXPECT_EQ(bar.ThumbRect().height(), 30);
    EXPECT_EQ(bar.findChildren<QStyle *>(Qt::FindDirectChildrenOnly).size(), 1);
}

} // namespace
