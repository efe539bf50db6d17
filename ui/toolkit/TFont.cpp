// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#include "TFont.h"

#include <dlfcn.h>

#include <future>

namespace {

std::future<int> &fontConfiguration()
{
    static std::future<int> reading;
    return reading;
}

} // namespace

void prepareFonts()
{
    // Qt's font database links fontconfig itself; the program looks it up among the libraries
    // already loaded rather than depending on it, and leaves it to Qt where it is not there.
    void *fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!fontconfig)
        return;
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(fontconfig, "FcInit"));
    if (init && !fontConfiguration().valid())
        fontConfiguration() = std::async(std::launch::async, init);
}

QFont makeFont(const QString &family, int height, bool bold)
{
    if (fontConfiguration().valid())
        fontConfiguration().get(); // Qt would otherwise read the configuration a second time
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
