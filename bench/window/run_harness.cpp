// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Runs the window's automatic mode at its fastest speed (20 ms a tick) for a number of
// seconds and prints how many ticks it managed per second and the CPU time each tick cost.
//
//   run_harness random|hopefield [seconds]
//
// With BENCH_XSERVER_PID set to the X server's process id it also prints the X server's CPU
// time per tick over the same interval.
#include "Unit1.h"

#include "TApplication.h"
#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "run_figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: run_harness random|hopefield [seconds]\n");
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    int mode;
    if (std::strcmp(argv[1], "hopefield") == 0)
        mode = 0;
    else if (std::strcmp(argv[1], "random") == 0)
        mode = 1;
    else
        return usage();
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    if (!(seconds > 0))
        return usage();

    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    prepareApplication(); // as the program does
    QApplication application(qtArgc, qtArgv);

    TForm1 form;
    form.show();

    // The window runs its activation handler and paints its first frame once the window
    // manager activates it; the run starts from there.
    QElapsedTimer waiting;
    waiting.start();
    while (!(form.firstPaintDone() && form.isActiveWindow())) {
        if (waiting.elapsed() > 10000) {
            std::fprintf(stderr, "run_harness: the window was not %s within 10 s\n",
                         form.firstPaintDone() ? "activated" : "painted");
            return EXIT_FAILURE;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Let the first frame reach the X server before the clock starts.
    QApplication::processEvents();
    QApplication::sync();

    form.TrackBar1->SetPosition(1);
    form.RadioGroup1->SetItemIndex(mode);

    // Lamps repainted outside Qt's painting (X11) send no update request: the window's own
    // signal counts every frame.
    long frames = 0;
    QObject::connect(&form, &TForm::repainted, [&frames] { ++frames; });

    const runbench::Sample start;
    runbench::TickGaps gaps(start.wall);
    long ticks = 0;
    std::function<void()> tick = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&] {
        gaps.tick();
        tick();
        ++ticks;
    };
    form.Button3Click();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &application, [&] {
        const runbench::Sample end;
        form.Button4Click();
        runbench::printFigures(argv[1], start, end, ticks, frames, gaps);
        QApplication::quit();
    });
    return application.exec();
}
