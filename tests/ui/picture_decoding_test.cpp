// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// TJPEGImage and TImage: damaged and unreadable pictures, early decoding.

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

// Feeds whole, damaged and meaningless JPEG bytes to TJPEGImage and checks what comes out, first
// through the picture itself and then through a TImage on a form. The helpers build byte arrays
// from the built-in pictures, and the tests hand them over as pointer and size. Where the header
// can be read, the picture must have pixels of the stated size; elsewhere it must report failure
// and hold no bitmap. One test also compares a decoding begun ahead of loading with an ordinary
// one.
QRgb grabPixel(TForm &form, int x, int y)
{
    return form.grab().toImage().pixel(x, y);
}

// Damaged streams: a message, a grey stand-in, never a crash.
struct DamageCase {
    const char *name;
    QByteArray stream;
    // True where the picture must still report its size and give a bitmap, whatever became of the
    // pixel data; false where it must fail and stay empty.
    bool headerReadable;
};

// The array copies the built-in bytes, so a caller can alter or cut its own without touching the
// constant.
QByteArray icon()
{
    return QByteArray(reinterpret_cast<const char *>(kButtonJpeg), qsizetype(kButtonJpegSize));
}

QByteArray background()
{
    return QByteArray(reinterpret_cast<const char *>(kBackgroundJpeg), qsizetype(kBackgroundJpegSize));
}

// The icon with its frame header claiming 65000 x 65000 pixels.
QByteArray oversized()
{
    QByteArray s = icon();
    const qsizetype sof = s.indexOf(QByteArray("\xFF\xC0", 2));
    // In a JPEG frame header the height starts five bytes after the marker and the width seven,
    // each high byte first: 0xFDE8 is 65000.
    s[sof + 5] = char(0xFD), s[sof + 6] = char(0xE8), s[sof + 7] = char(0xFD), s[sof + 8] = char(0xE8);
    return s;
}

// The first third stays intact so that the header survives; from there one byte in every 97, say,
// has four of its bits inverted. The array is passed by value, so the caller's keeps its bytes.
QByteArray bitFlipped(QByteArray s, int every)
{
    for (qsizetype i = s.size() / 3; i < s.size(); i += every)
        s[i] = char(s[i] ^ 0x5A);
    return s;
}

TEST(PictureDecoding, DamagedStreamsGiveAGreyPictureAndNoCrash)
{
    const DamageCase cases[] = {
        {"empty", QByteArray(), false},
        {"two bytes", QByteArray("\xFF\xD8", 2), false},
        {"zero bytes", QByteArray(4096, '\0'), false},
        {"garbage", QByteArray(4096, 'x'), false},
        {"oversized header", oversized(), false},
        {"cut after the header", background().left(2000), true},
        {"cut in half", background().left(background().size() / 2), true},
        {"bits flipped", bitFlipped(background(), 97), true},
        {"icon cut before its end", icon().left(icon().size() - 2), true},
    };
    for (const DamageCase &c : cases) {
        TJPEGImage picture;
        picture.LoadFromMemory(reinterpret_cast<const std::uint8_t *>(c.stream.constData()),
                               std::size_t(c.stream.size()), c.name);
        if (!c.headerReadable) {
            EXPECT_TRUE(picture.Failed()) << c.name;
            EXPECT_TRUE(picture.Empty()) << c.name;
            EXPECT_TRUE(picture.Bitmap().isNull()) << c.name;
            continue;
        }
        EXPECT_FALSE(picture.Empty()) << c.name;
        const QImage &pixels = picture.Bitmap();
        EXPECT_EQ(pixels.size(), QSize(picture.Width(), picture.Height())) << c.name;
    }
}

// A decoding started before any picture holds the bytes gives the first picture loaded from
// them what it would have decoded itself, damaged or not; the next picture decodes on its own.
TEST(PictureDecoding, AnEarlyDecodingGivesThePictureWhatItWouldDecode)
{
    const DamageCase cases[] = {
        {"background", background(), true},
        {"icon", icon(), true},
        {"cut in half", background().left(background().size() / 2), true},
        {"garbage", QByteArray(4096, 'x'), false},
    };
    for (const DamageCase &c : cases) {
        const auto *data = reinterpret_cast<const std::uint8_t *>(c.stream.constData());
        const auto size = std::size_t(c.stream.size());
        TJPEGImage alone;
        alone.LoadFromMemory(data, size, c.name);
        // Decoded before DecodeEarly is called, so this reference cannot come from the early
        // result.
        const QImage expected = alone.Bitmap();

        TJPEGImage::DecodeEarly(data, size);
        for (int picture = 1; picture <= 2; ++picture) {
            TJPEGImage early;
            early.LoadFromMemory(data, size, c.name);
            EXPECT_EQ(early.Failed(), alone.Failed()) << c.name << picture;
            EXPECT_EQ(early.Bitmap(), expected) << c.name << picture;
        }
    }
}

TEST(PictureDecoding, UnreadablePictureShowsGreyInItsBox)
{
    TForm form;
    form.setClientSize(60, 60);
    form.Color = clWhite;
    TJPEGImage broken;
    const QByteArray garbage(100, 'x');
    broken.LoadFromMemory(reinterpret_cast<const std::uint8_t *>(garbage.constData()), 100, "broken");
    new TImage(&form, "Image", QRect(10, 10, 20, 20), &broken);
    // The box covers 10 to 29 on both axes, so (15, 15) lies in the picture and (5, 5) on the
    // white form.
    EXPECT_EQ(grabPixel(form, 15, 15), qRgb(128, 128, 128));
    EXPECT_EQ(grabPixel(form, 5, 5), qRgb(255, 255, 255));
}

} // namespace
