#include "Unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a long message when it finds no display; say it in one line instead.
bool displayMissing()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int, char **argv)
{
    if (displayMissing()) {
        std::fprintf(stderr, "lumaspruce: no display to open the window on (DISPLAY is not set); "
                             "on a machine without one, run it under a virtual X server: xvfb-run ./run.sh\n");
        return EXIT_FAILURE;
    }
    // The program takes no arguments: Qt is not handed the command line either.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    QApplication application(argc, args);
    QApplication::setApplicationName(QStringLiteral("Lumaspruce"));
    QApplication::setDesktopFileName(QStringLiteral("lumaspruce"));

    TForm1 Form1;
    Form1.show();
    return application.exec();
}
