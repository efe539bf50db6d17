// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "Platform.h"
#include "PlatformGuard.h"
#include "TApplication.h"
#include "TFormAccessible.h"
#include "TJPEGImage.h"
#include "Unit1.h"
#include "assets.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>

#include <cstring>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>

// A sanitizer build keeps every library it has loaded until the process ends. Mesa's EGL and
// Qt's platform plugins unload libraries as the application object goes, and what those kept
// would then read as leaked at the check below, from a library the report can no longer name.
extern "C" int dlclose(void *)
{
    return 0;
}
#endif

namespace {

// Starts decoding the window's built-in pictures on other threads, before the application
// object exists, so that they decode while Qt connects to the display; the window then finds
// them decoded or under way.
void decodePictures()
{
    TJPEGImage::DecodeEarly(kBackgroundJpeg, kBackgroundJpegSize);
    TJPEGImage::DecodeEarly(kButtonJpeg, kButtonJpegSize);
}

// The program's own icon, for its windows and the task bar (16, 32 and 48 pixels).
QIcon programIcon()
{
    QIcon icon;
    const auto add = [&icon](const std::uint8_t *bytes, std::size_t size) {
        // Named as PNG, Qt's own decoder reads it without asking every image plugin first.
        QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    };
    add(kIcon16Png, kIcon16PngSize);
    add(kIcon32Png, kIcon32PngSize);
    add(kIcon48Png, kIcon48PngSize);
    return icon;
}

int run(char *program)
{
    // The program takes no arguments: Qt is not handed the command line either.
    int argc = 1;
    char *args[] = {program, nullptr};
#ifdef LUMASPRUCE_WAYLAND_TITLE_BAR
    // Where a Wayland compositor leaves the title bar to the program, the window draws its own,
    // which offers no maximising; unless the user has chosen another. It builds on Qt's private
    // Wayland classes, which change between releases, so only the Qt it was built with loads it.
    const bool ownTitleBar = std::strcmp(qVersion(), QT_VERSION_STR) == 0;
    if (ownTitleBar && qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION"))
        qputenv("QT_WAYLAND_DECORATION", "lumaspruce");
#endif
    prepareApplication();
    // A signal that asks the program to end (a session logging out, Ctrl+C in a terminal, a
    // service manager) ends it as closing the window does; one that comes while it starts
    // waits for the window.
    platform().holdEndSignals();
    decodePictures();
    PlatformGuard guard;
    QApplication application(argc, args);
    if (!guard.connected())
        return PlatformGuard::kCannotDraw;
#ifdef LUMASPRUCE_WAYLAND_TITLE_BAR
    // The title bar is a plugin of Qt's Wayland platform in the program's own folder of
    // plugins; elsewhere nothing of Wayland is loaded.
    if (ownTitleBar && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/" LUMASPRUCE_PLUGIN_DIR));
#endif
    QApplication::setApplicationName(QStringLiteral("Lumaspruce"));
    QApplication::setDesktopFileName(QStringLiteral("lumaspruce"));
    installAccessibility();
    platform().prepareConnectionEnd();

    TForm1 Form1;
    platform().endOnSignals(&Form1, [&Form1] { Form1.close(); });
    Form1.show();
    // The icon follows the window's first frame: window managers take it up when it comes, and
    // its pictures are not decoded while the first frame waits.
    QObject::connect(
        &Form1, &TForm::repainted, &application,
        [&application] { QTimer::singleShot(0, &application, [] { QApplication::setWindowIcon(programIcon()); }); },
        Qt::SingleShotConnection);
    return application.exec();
}

} // namespace

int main(int, char **argv)
{
    const int status = run(argv[0]);
    platform().cleanEnd();
#ifdef __SANITIZE_ADDRESS__
    // A sanitizer build looks for leaks here, with the window and the application object gone,
    // rather than as the process ends: by then the libraries' own ends have run, and on Wayland
    // Mesa's EGL under Qt's platform has been unloaded with its pointers to what it keeps,
    // which would read as leaked.
    __lsan_do_leak_check();
#endif
    return status;
}
