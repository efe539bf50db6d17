#pragma once

#include <QFont>
#include <QString>

// A font as the window's description gives it: a family and a height, negative for a pixel
// height. "MS Sans Serif" is rarely installed on Linux; the closest sans-serif faces stand in.
inline QFont makeFont(const QString &family, int height, bool bold = false)
{
    static const bool substitutesRegistered = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)substitutesRegistered;
    QFont font(family);
    if (height < 0)
        font.setPixelSize(-height);
    else
        font.setPointSize(height);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
