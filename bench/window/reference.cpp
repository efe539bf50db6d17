// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// The plainest way to write the window with Qt Widgets, as a yardstick for the real one:
// the photograph in a QLabel and one child widget per lamp, each painting its own circle.
// Every 20 ms about half of the lamps, chosen at random, change colour.
//
//   run_reference [seconds]
//
// Prints the same figures as run_harness.
#include "LampLayout.h"
#include "TJPEGImage.h"
#include "assets.h"
#include "run_figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// A lamp does not declare itself opaque, so each repaint makes Qt redraw the part of the
// photograph label beneath it first.
class Lamp : public QWidget {
public:
    Lamp(QWidget *parent, const QRect &bounds) : QWidget(parent) { setGeometry(bounds); }

    void flip()
    {
        green_ = !green_;
        // This only schedules a repaint; the flips of one tick are merged into a single update
        // request for the window.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setBrush(green_ ? QColor(0, 255, 0) : QColor(255, 0, 0));
        const int side = std::min(width(), height());
        // The one pixel wide outline reaches a pixel past the rectangle, hence side - 1: a 20 x 16
        // lamp gets a 15 x 15 rectangle at (2, 0), and its circle covers 16 pixels.
        painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side - 1, side - 1));
    }

private:
    bool green_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // Text that is not a number reads as 0 and ends here; the negated test catches NaN too.
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: run_reference [seconds]\n");
        return EXIT_FAILURE;
    }
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    TJPEGImage photograph;
    photograph.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Lumaspruce reference"));
    window.setFixedSize(1015, 753);
    auto *picture = new QLabel(&window);
    picture->setPixmap(QPixmap::fromImage(photograph.Bitmap()));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label is widened by as much as it is moved left, so its right edge stays at 1015.
    picture->setGeometry(-lumaspruce::kPhotoShiftX, 0, 1015 + lumaspruce::kPhotoShiftX, 753);

    std::vector<Lamp *> lamps;
    // Created after the label, the lamps stack above it; the window owns them, and the vector only
    // borrows the pointers.
    for (const auto &box : lumaspruce::kLamps)
        lamps.push_back(new Lamp(&window, QRect(box.left, box.top, box.width, box.height)));

    window.show();
    QElapsedTimer waiting;
    waiting.start();
    // Start-up work is kept out of the figures; without activation the run goes ahead after 10 s.
    while (!window.isActiveWindow() && waiting.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    QApplication::sync();

    // The fixed seed gives every run the same flips.
    std::mt19937 random(20240101);
    std::bernoulli_distribution half(0.5);
    long ticks = 0;
    runbench::TickGaps gaps(std::chrono::steady_clock::now());
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        gaps.tick();
        for (Lamp *lamp : lamps) {
            if (half(random))
                lamp->flip();
        }
        ++ticks;
    });
    runbench::FrameCounter frameCounter;
    window.installEventFilter(&frameCounter);

    const runbench::Sample start;
    // The timer's lambda holds gaps by reference, so this restarts the object it uses, and the
    // first gap counts from the start sample.
    gaps = runbench::TickGaps(start.wall);
    timer.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &application, [&] {
        // Sampled first, so that stopping and printing are not measured.
        const runbench::Sample end;
        timer.stop();
        runbench::printFigures("reference", start, end, ticks, frameCounter.frames, gaps);
        QApplication::quit();
    });
    return application.exec();
}
