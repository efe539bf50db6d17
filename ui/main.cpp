#include "PlatformGuard.h"
#include "TFormAccessible.h"
#include "Unit1.h"

#include <QApplication>

#include <memory>

int main(int, char **argv)
{
    // The program takes no arguments: Qt is not handed the command line either.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    auto guard = std::make_unique<PlatformGuard>();
    QApplication application(argc, args);
    guard.reset();
    QApplication::setApplicationName(QStringLiteral("Lumaspruce"));
    QApplication::setDesktopFileName(QStringLiteral("lumaspruce"));
    installAccessibility();

    TForm1 Form1;
    Form1.show();
    return application.exec();
}
