// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// render_pictures: paints the two built-in pictures of Lumaspruce.
//
//   render_pictures [--png[=DIR]] [--icons ICON-DIR] <output-dir>
//   render_pictures --icons ICON-DIR
//
// writes <output-dir>/background.jpg (1024x768, the snowy fir with its red bead
// garland) and <output-dir>/button.jpg (50x48, a flat fir icon). With --png it
// also writes PNG previews (to DIR, default <output-dir>), including one with
// the window's lamps drawn over the photograph. With --icons it writes the
// application icon for the desktop's icon theme to ICON-DIR: lumaspruce.svg and
// lumaspruce-<N>.png for N = 16, 24, 32, 48, 64, 128 and 256.
//
// Everything is driven by a fixed-seed generator, so the same binary always
// produces byte-identical files. The JPEGs are written with libjpeg directly
// (baseline, 8-bit, RGB) so that the format does not depend on Qt's plugins.
//
// The painters live beside this file: tree.cpp (the photograph), garland.cpp,
// icon.cpp (button, SVG and PNG icons) and jpeg_files.cpp (shared with check_pictures).

#include "LampLayout.h"
#include "garland.h"
#include "icon.h"
#include "jpeg_files.h"
#include "tree.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstring>

using namespace lumaspruce;
using namespace pictures;

namespace {

constexpr int kJpegQuality = 88;

// The picture as a JPEG file at the quality the built-in pictures use.
bool saveJpeg(const QImage &image, const QString &path)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    RgbPicture picture;
    picture.width = rgb.width();
    picture.height = rgb.height();
    const std::size_t rowBytes = std::size_t(rgb.width()) * 3;
    picture.rgb.resize(rowBytes * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(&picture.rgb[rowBytes * y], rgb.constScanLine(y), rowBytes);
    return writeJpeg(picture, QFile::encodeName(path).toStdString(), kJpegQuality);
}

// The lamps as the window draws them, for checking the garland by eye.
QImage withLamps(QImage photo)
{
    QPainter p(&photo);
    p.setPen(Qt::black);
    for (const LampBox &l : kLamps) {
        p.setBrush(l.number % 2 ? QColor(50, 205, 50) : QColor(230, 30, 30));
        p.drawEllipse(QRect(l.left + kPhotoShiftX, l.top, l.width - 1, l.height - 1));
    }
    return photo;
}

} // namespace

int main(int argc, char **argv)
{
    QString outDir, previewDir, iconDir;
    bool previews = false, usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--png")) {
            previews = true;
        } else if (arg.startsWith(QLatin1String("--png="))) {
            previews = true;
            previewDir = arg.mid(6);
        } else if (arg == QLatin1String("--icons") && i + 1 < argc) {
            iconDir = QString::fromLocal8Bit(argv[++i]);
            usage = iconDir.isEmpty();
        } else if (arg.startsWith(QLatin1String("--icons="))) {
            iconDir = arg.mid(8);
            usage = iconDir.isEmpty();
        } else if (outDir.isEmpty() && !arg.startsWith(QLatin1Char('-'))) {
            outDir = arg;
        } else {
            usage = true;
        }
    }
    // The pictures need an output directory; the icons alone do not.
    if (usage || (outDir.isEmpty() && (iconDir.isEmpty() || previews))) {
        std::fprintf(stderr,
                     "usage: %s [--png[=DIR]] <output-dir>\n"
                     "       %s [--png[=DIR]] --icons <icon-dir> <output-dir>\n"
                     "       %s --icons <icon-dir>\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }

    if (!iconDir.isEmpty()) {
        if (!QDir().mkpath(iconDir)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(iconDir));
            return 1;
        }
        if (!writeIcons(iconDir))
            return 1;
        if (outDir.isEmpty())
            return 0;
    }

    if (previewDir.isEmpty())
        previewDir = outDir;
    if (!everyLampOnGarland())
        return 1;
    for (const QString &dir : {outDir, previewDir}) {
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
            return 1;
        }
    }

    const QImage background = renderBackground();
    const QImage button = renderButton();
    const QDir out(outDir);
    if (!saveJpeg(background, out.filePath(QStringLiteral("background.jpg"))) ||
        !saveJpeg(button, out.filePath(QStringLiteral("button.jpg"))))
        return 1;

    if (previews) {
        const QDir pv(previewDir);
        bool ok = background.save(pv.filePath(QStringLiteral("background.png"))) &&
                  withLamps(background).save(pv.filePath(QStringLiteral("background_lamps.png"))) &&
                  button.save(pv.filePath(QStringLiteral("button.png"))) &&
                  button.scaled(button.size() * 8).save(pv.filePath(QStringLiteral("button_8x.png")));
        if (!ok) {
            std::fprintf(stderr, "cannot write previews to %s\n", qPrintable(previewDir));
            return 1;
        }
    }
    return 0;
}
