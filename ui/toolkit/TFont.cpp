// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#include "TFont.h"

#include "Platform.h"
#include "assets.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <cstdint>
#include <future>
#include <utility>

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

// For letters the carried font lacks: the faces closest to "MS Sans Serif" that a machine may have.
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

// The carried font's two faces, made known to Qt's font database once; from memory, so that the
// program reads no files for them.
void addCarriedFont()
{
    static const bool added = [] {
        using Face = std::pair<const std::uint8_t *, std::size_t>;
        for (const auto &[bytes, size] :
             {Face {kSansBoldTtf, kSansBoldTtfSize}, Face {kSansRegularTtf, kSansRegularTtfSize}}) {
            const QByteArray data =
                QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
            // Compiled in and checked by the tests; were it unreadable, the substitutes would serve.
            (void)QFontDatabase::addApplicationFontFromData(data);
        }
        return true;
    }();
    (void)added;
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
    if (family == QLatin1String("MS Sans Serif")) {
        addCarriedFont();
        // The hinting stays the platform's: asking for less would, on Windows, switch Qt 6.4 to
        // DirectWrite, which does not see a font added from memory (seen under Wine).
        font.setFamilies({QString::fromLatin1(kCarriedFamily), family});
    }
    if (height < 0)
        font.setPixelSize(-height);
    else
        font.setPointSize(height);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
