// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "PlatformGuard.h"
#include "TApplication.h"
#include "TFormAccessible.h"
#include "Unit1.h"

#include <QApplication>

#include <memory>

int main(int, char **argv)
{
    // The program takes no arguments: Qt is not handed the command line either.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
#ifdef LUMASPRUCE_WAYLAND_TITLE_BAR
    // Where a Wayland compositor leaves the title bar to the program, the window draws its own,
    // which offers no maximising; unless the user has chosen another.
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION"))
        qputenv("QT_WAYLAND_DECORATION", "lumaspruce");
#endif
    prepareApplication();
    TForm1::DecodePictures();
    auto guard = std::make_unique<PlatformGuard>();
    QApplication application(argc, args);
    guard.reset();
#ifdef LUMASPRUCE_WAYLAND_TITLE_BAR
    // The title bar is a plugin of Qt's Wayland platform in the program's own folder of
    // plugins; elsewhere nothing of Wayland is loaded.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/" LUMASPRUCE_PLUGIN_DIR));
#endif
    QApplication::setApplicationName(QStringLiteral("Lumaspruce"));
    QApplication::setDesktopFileName(QStringLiteral("lumaspruce"));
    installAccessibility();

    TForm1 Form1;
    Form1.show();
    return application.exec();
}
