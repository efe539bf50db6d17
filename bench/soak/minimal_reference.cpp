// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The least a Qt 6 program can do to show the window's photograph: a fixed 1015 x 753 window
// that paints the decoded background picture unscaled from x = -8, as the real window places
// it, and nothing else. It is the yardstick for the program's start-up time and memory.
//
//   minimal_reference   (no arguments; prints nothing)
//
// Built a second time as minimal_reference_phases, it stamps its start-up's phases as
// bench/window/startup_trace does for the program (see phase_stamps.h), and prints them at the
// end; bench/window/startup_phases.sh sets the two side by side. There, --quit ends it right
// after the first frame, for profilers.
#include "TJPEGImage.h"
#include "assets.h"

#ifdef LUMASPRUCE_PHASES
#include "phase_stamps.h"
#endif

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class PhotoWindow : public QWidget {
public:
    explicit PhotoWindow(const QImage &photo) : photo_(photo)
    {
        setWindowTitle(QStringLiteral("Lumaspruce minimal reference"));
        setFixedSize(1015, 753);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Qt clips the painter to the damaged region itself.
        QPainter painter(this);
        painter.drawImage(QPoint(-8, 0), photo_);
    }

private:
    const QImage &photo_;
};

} // namespace

int main([[maybe_unused]] int argc, char **argv)
{
#ifdef LUMASPRUCE_PHASES
    phases::stamp("main");
#endif
    int qtArgc = 1;
    char *args[] = {argv[0], nullptr};
    QApplication application(qtArgc, args);
#ifdef LUMASPRUCE_PHASES
    phases::stamp("application object");
#endif

    TJPEGImage photograph;
    photograph.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    PhotoWindow window(photograph.Bitmap());
#ifdef LUMASPRUCE_PHASES
    phases::stamp("photograph decoded, window made");
    phases::WindowWatch watch;
    watch.window = &window;
    watch.quitAfterFrame = argc > 1 && QByteArray(argv[1]) == "--quit";
    application.installEventFilter(&watch);
#endif
    window.show();
#ifdef LUMASPRUCE_PHASES
    phases::stamp("shown");
    const int status = application.exec();
    phases::print();
    return status;
#else
    return application.exec();
#endif
}
