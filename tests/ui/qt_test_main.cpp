// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
// Runs GoogleTest inside a QApplication on Qt's offscreen platform, unless the test's
// environment names another platform (the real-X-server tests run on xcb).
#include "TFormAccessible.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    installAccessibility();
    return RUN_ALL_TESTS();
}
