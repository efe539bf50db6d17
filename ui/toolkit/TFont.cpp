// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#include "TFont.h"

#include "Platform.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <future>

namespace {

// The two steps of reading the fonts ahead: fontconfig's configuration, started before the
// application object exists, then Qt's font database, which needs the application object's
// platform and starts as soon as that object is being made.
struct FontsAhead {
    std::shared_future<void> configuration;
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

// "MS Sans Serif" is rarely installed on Linux: the closest sans-serif faces stand in.
void registerSubstitutes()
{
    static const bool registered = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)registered;
}

// Runs inside the application object's constructor, once Qt's platform exists; the constructor
// goes on meanwhile. The database is Qt's own and locked while it is read (as while a font is
// resolved against it), so the first font the program resolves waits for it rather than
// reading it again.
void readFontDatabase()
{
    FontsAhead &ahead = fontsAhead();
    if (!ahead.configuration.valid() || ahead.database.valid())
        return;
    registerSubstitutes(); // before the reading starts, not beside it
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
    if (fontsAhead().configuration.valid())
        return;
    fontsAhead().configuration = platform().readFontConfigurationAhead();
    if (fontsAhead().configuration.valid())
        qAddPreRoutine(readFontDatabase);
}

QFont makeFont(const QString &family, int height, bool bold)
{
    // Qt would otherwise read the configuration a second time. The database being read is not
    // waited for here: a font is only a description until something measures or draws with it,
    // and that waits on Qt's lock of the database; the window's first controls need none.
    if (fontsAhead().configuration.valid())
        fontsAhead().configuration.wait();
    registerSubstitutes();
    QFont font(family);
    if (height < 0)
        font.setPixelSize(-height);
    else
        font.setPointSize(height);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
