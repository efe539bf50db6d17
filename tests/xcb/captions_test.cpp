// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The captions and the mode items on a real X server, in whatever fonts the machine has: CTest
// runs this with the system's fonts, with only Debian's default DejaVu faces and with none at
// all (FONTCONFIG_FILE). Each caption must keep the box the layout gives it and each mode item
// its text inside the group's frame, as in the font the layout was made for.
#include "PanelLayout.h"
#include "TFont.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "test_support.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kSlack = 2; // pixels a caption may differ from its box by

struct Caption {
    TLabel *label;
    lumaspruce::PanelCaption spec;
};

std::vector<Caption> captions(TForm1 &form)
{
    using lumaspruce::kButtons;
    return {{form.Label1, kButtons[0].caption},
            {form.Label2, kButtons[1].caption},
            {form.Label3, kButtons[2].caption},
            {form.Label4, kButtons[3].caption},
            {form.Label5, lumaspruce::kSpeedCaption}};
}

// The rectangle of the caption's letters: its dark pixels, drawn alone on white.
QRect inkOf(TLabel &label, const QSize &formSize)
{
    QImage alone(formSize, QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        label.paint(painter, QRegion(alone.rect()));
    }
    QRect ink;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qGray(alone.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(CaptionsInTheMachinesFonts, EachCaptionKeepsItsBoxAndItsLettersStayInside)
{
    TForm1 form;
    showAndWait(form);
    for (const auto &[label, spec] : captions(form)) {
        SCOPED_TRACE(spec.text);
        EXPECT_EQ(QFontInfo(label->Font()).family(), kCarriedFamily);
        const QRect box(spec.left, spec.top, spec.width, spec.height);
        const QRect drawn = label->BoundsRect();
        EXPECT_LE(std::abs(drawn.left() - box.left()), kSlack) << "left";
        EXPECT_LE(std::abs(drawn.top() - box.top()), kSlack) << "top";
        EXPECT_LE(std::abs(drawn.width() - box.width()), kSlack) << "width";
        EXPECT_LE(std::abs(drawn.height() - box.height()), kSlack) << "height";
        // The letters, not a row of boxes for letters no font has: dark pixels inside the box.
        const QRect ink = inkOf(*label, form.size());
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(ink))
            << "ink at " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    // Neighbours apart as in the layout: "Automatically" ends 10 pixels before "Stop" begins.
    EXPECT_GE(form.Label4->BoundsRect().left() - form.Label3->BoundsRect().right() - 1, 10 - 2 * kSlack);
}

TEST(CaptionsInTheMachinesFonts, ModeItemsTextStaysInsideTheGroupsFrame)
{
    TForm1 form;
    showAndWait(form);
    const QRect frame = form.RadioGroup1->contentsRect();
    for (int index = 0; index < int(lumaspruce::kModeItems.size()); ++index) {
        QRadioButton *item = form.RadioGroup1->button(index);
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_EQ(QFontInfo(item->font()).family(), kCarriedFamily);
        // The circle, the gap and the text, as the item's style lays them out, within its own box...
        QStyleOptionButton option;
        option.initFrom(item);
        option.text = item->text();
        const QRect text = item->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, item);
        EXPECT_LE(text.left() + item->fontMetrics().horizontalAdvance(item->text()), item->width());
        // ...and the box inside the frame.
        EXPECT_TRUE(frame.contains(item->geometry()));
    }
}

} // namespace
