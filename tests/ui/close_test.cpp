// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The window's close, wherever it is asked for. Qt 6.4's Wayland platform hands the window the
// compositor's close wherever it reads the compositor's messages, the middle of a paint
// included, and calls QWindow::close() there; a native window taken down under that paint
// crashed it. The window carries the close out from the event loop, once the paint has
// returned, and then ends as always: hidden, its native window gone.
#include "test_support.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Asks the window's QWindow to close as its first paint is delivered, as the Wayland platform
// does from inside a paint, and records what the paint then still had.
struct CloseDuringPaint : QObject {
    explicit CloseDuringPaint(TForm1 &form) : form(form) { form.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !asked) {
            asked = true;
            form.windowHandle()->close();
            nativeWindowAfterClose = form.windowHandle() && form.windowHandle()->handle();
        }
        return false;
    }
    TForm1 &form;
    bool asked = false;
    bool nativeWindowAfterClose = false;
};

struct CloseCase {
    const char *name;
    bool duringPaint; // else from the event loop, as a signal's end or a title bar's close box asks
};

class WindowClose : public WindowTest, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(WindowClose, ClosesFromTheEventLoopWithItsNativeWindow)
{
    TForm1 form;
    CloseDuringPaint duringPaint(form);
    if (!GetParam().duringPaint)
        form.removeEventFilter(&duringPaint);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.firstPaintDone(); }, 5000));
    if (GetParam().duringPaint) {
        ASSERT_TRUE(duringPaint.asked);
        EXPECT_TRUE(duringPaint.nativeWindowAfterClose) << "the native window was taken down under the paint";
    } else {
        form.close();
    }

    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));
    EXPECT_FALSE(form.windowHandle() && form.windowHandle()->handle());
}

INSTANTIATE_TEST_SUITE_P(Close, WindowClose,
                         ::testing::Values(CloseCase {"FromTheEventLoop", false}, CloseCase {"DuringAPaint", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
