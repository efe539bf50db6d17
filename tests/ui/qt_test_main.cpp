// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Runs GoogleTest inside a QApplication on Qt's offscreen platform, with a screen large enough
// for the window at every scale, unless the test's environment names another platform (the
// real-X-server tests run on xcb).
#include "TFormAccessible.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", LUMASPRUCE_TEST_PLATFORM);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    installAccessibility();
    return RUN_ALL_TESTS();
}
