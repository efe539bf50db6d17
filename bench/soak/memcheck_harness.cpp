// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Runs the window's automatic mode for a fixed number of ticks, first in Random mode and then
// in Hopefield mode, closes the window and returns from main, so that every destructor runs and
// a leak checker sees the program's memory as it is at a normal end.
//
//   memcheck_harness [ticks-per-mode]   (default 200)
//
// Meant for Qt's offscreen platform (memcheck.sh sets QT_QPA_PLATFORM=offscreen). Prints the
// ticks counted in each mode; exits non-zero when the window was not painted or the ticks did
// not come within the time allowed (slow under valgrind, so it is generous).
#include "Unit1.h"

#include "TRadioGroup.h"
#include "TTimer.h"
#include "TTrackBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kHopefield = 0;
constexpr int kRandom = 1;
constexpr int kTimeLimitMs = 600000;

} // namespace

int main(int argc, char **argv)
{
    const long ticksPerMode = argc > 1 ? std::atol(argv[1]) : 200;
    if (ticksPerMode < 1) {
        std::fprintf(stderr, "usage: memcheck_harness [ticks-per-mode]\n");
        return EXIT_FAILURE;
    }

    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    int result = EXIT_SUCCESS;
    {
        TForm1 form;
        form.show();

        QElapsedTimer waiting;
        waiting.start();
        while (!form.firstPaintDone()) {
            if (waiting.elapsed() > 60000) {
                std::fprintf(stderr, "memcheck_harness: the window was not painted within 60 s\n");
                return EXIT_FAILURE;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }

        // As the slider's Home key and a click on the Random item would: fastest speed, Random.
        form.TrackBar1->SetPosition(1);
        form.RadioGroup1->SetItemIndex(kRandom);

        long randomTicks = 0;
        long hopefieldTicks = 0;
        const std::function<void()> tick = form.Timer1->OnTimer;
        form.Timer1->OnTimer = [&] {
            tick();
            if (form.RadioGroup1->ItemIndex() == kRandom) {
                if (++randomTicks == ticksPerMode)
                    form.RadioGroup1->SetItemIndex(kHopefield);
            } else if (++hopefieldTicks == ticksPerMode) {
                form.Button4Click();
                form.close();
            }
        };

        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &application, [&] {
            std::fprintf(stderr, "memcheck_harness: only %ld Random and %ld Hopefield ticks in %d s\n", randomTicks,
                         hopefieldTicks, kTimeLimitMs / 1000);
            result = EXIT_FAILURE;
            form.Button4Click();
            form.close();
        });
        limit.start(kTimeLimitMs);

        form.Button3Click();
        // Closing the last window ends the event loop.
        const int code = application.exec();
        if (code != 0)
            result = code;
        std::printf("ticks: random=%ld hopefield=%ld\n", randomTicks, hopefieldTicks);
    }
    return result;
}
