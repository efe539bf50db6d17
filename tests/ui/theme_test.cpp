// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "test_support.h"

#include "TLabel.h"
#include "TRadioGroup.h"

#include <QApplication>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dark palette such as a desktop's dark theme gives: light text on dark backgrounds.
QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Dark, QColor(20, 20, 20));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    return dark;
}

// Puts the application's style and palette back as they were.
struct ThemeGuard {
    ThemeGuard() : style(QApplication::style()->name()), palette(QApplication::palette()) { }
    ~ThemeGuard()
    {
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(palette);
    }
    QString style;
    QPalette palette;
};

QImage grabGroup(TForm1 &form)
{
    return form.RadioGroup1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool nearBlack(QRgb p)
{
    return qRed(p) < 64 && qGreen(p) < 64 && qBlue(p) < 64;
}

bool nearWhite(QRgb p)
{
    return qRed(p) > 192 && qGreen(p) > 192 && qBlue(p) > 192;
}

using Theme = WindowTest;

// The mode group under the application's default look: black item text that fits its box, and
// the etched line (a light and a dark line) around the grey.
TEST_F(Theme, ModeGroupHasBlackTextThatFitsAndAnEtchedFrame)
{
    TForm1 form;
    showAndWait(form);
    const QImage group = grabGroup(form);
    const QRgb grey = qRgb(128, 128, 128);
    for (int i = 0; i < 2; ++i) {
        const QRect item = form.RadioGroup1->button(i)->geometry();
        int dark = 0, light = 0, rightmost = -1;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = item.left() + 16; x <= item.right(); ++x) { // past the indicator
                const QRgb p = group.pixel(x, y);
                dark += nearBlack(p);
                light += nearWhite(p);
                if (nearBlack(p))
                    rightmost = std::max(rightmost, x);
            }
        }
        EXPECT_GT(dark, 20) << "item " << i << ": no black text";
        EXPECT_EQ(light, 0) << "item " << i << ": light pixels in the text";
        EXPECT_LT(rightmost, item.right() - 1) << "item " << i << ": the text reaches the box's edge";
    }
    // The etched line: the outermost ring differs from the fill on every side.
    const int w = group.width(), h = group.height();
    for (const QPoint &p : {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2),
                            QPoint(w / 2, 1), QPoint(1, h / 2)})
        EXPECT_NE(group.pixel(p), grey) << p.x() << "," << p.y();
}

// The same pixels under a dark palette, a second style, and (where installed) Adwaita-Dark.
TEST_F(Theme, ModeGroupLooksTheSameUnderEveryStyleAndPalette)
{
    ThemeGuard guard;
    QImage reference;
    {
        TForm1 form;
        showAndWait(form);
        reference = grabGroup(form);
    }
    struct Case {
        const char *style;
        bool dark;
    };
    std::vector<Case> cases = {{"Fusion", true}, {"Windows", false}, {"Windows", true}};
    if (QStyleFactory::keys().contains(QStringLiteral("Adwaita-Dark"), Qt::CaseInsensitive))
        cases.push_back({"Adwaita-Dark", false});
    for (const Case &c : cases) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(c.style)));
        ASSERT_NE(style, nullptr) << c.style;
        QApplication::setStyle(style.release());
        QApplication::setPalette(c.dark ? darkPalette() : QApplication::style()->standardPalette());
        TForm1 form;
        showAndWait(form);
        EXPECT_EQ(grabGroup(form), reference) << c.style << (c.dark ? " with a dark palette" : "");
        // A style or palette set while the window is open changes nothing either.
        QApplication::setPalette(darkPalette());
        EXPECT_EQ(grabGroup(form), reference) << c.style << " after a change of palette";
    }
}

// The captions follow the system's text colour: light on a dark palette.
TEST_F(Theme, CaptionsFollowTheSystemTextColour)
{
    ThemeGuard guard;
    QApplication::setPalette(darkPalette());
    TForm1 form;
    showAndWait(form);
    const QImage window = grabForm(form);
    const QRect caption = form.Label1->BoundsRect();
    int light = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            light += window.pixel(x, y) == QColor(238, 238, 236).rgb();
    EXPECT_GT(light, 20);
}

} // namespace
