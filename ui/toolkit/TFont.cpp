// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#include "TFont.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <dlfcn.h>

#include <future>

namespace {

// The two steps of reading the fonts ahead: fontconfig's configuration, started before the
// application object exists, then Qt's font database, which needs the application object's
// platform and starts as soon as that object is being made.
struct FontsAhead {
    std::shared_future<int> configuration;
    std::future<void> database;
};

FontsAhead &fontsAhead()
{
    static FontsAhead ahead;
    return ahead;
}

void waitForFontDatabase()
{
    if (fontsAhead().database.valid())
        fontsAhead().database.get();
}

// Runs inside the application object's constructor, once Qt's platform exists; the constructor
// goes on meanwhile. The database is Qt's own and locked while it is read, so a font asked for
// on the program's thread waits for it rather than reading it again.
void readFontDatabase()
{
    FontsAhead &ahead = fontsAhead();
    if (!ahead.configuration.valid() || ahead.database.valid())
        return;
    ahead.database = std::async(std::launch::async, [configuration = ahead.configuration] {
        configuration.wait();
        (void)QFontDatabase::families();
    });
    // Should the program end without asking for a font, the database is not read any longer
    // than the application object lives.
    qAddPostRoutine(waitForFontDatabase);
}

} // namespace

void prepareFonts()
{
    // Qt's font database links fontconfig itself; the program looks it up among the libraries
    // already loaded rather than depending on it, and leaves it to Qt where it is not there.
    void *fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!fontconfig || fontsAhead().configuration.valid())
        return;
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(fontconfig, "FcInit"));
    if (!init)
        return;
    fontsAhead().configuration = std::async(std::launch::async, init).share();
    qAddPreRoutine(readFontDatabase);
}

QFont makeFont(const QString &family, int height, bool bold)
{
    // Qt would otherwise read the configuration, or the database, a second time.
    if (fontsAhead().configuration.valid())
        fontsAhead().configuration.wait();
    waitForFontDatabase();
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
