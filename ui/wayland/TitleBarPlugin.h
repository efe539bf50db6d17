// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// Makes the window's own title bar (TitleBar.cpp) known to Qt's Wayland platform as the
// decoration "lumaspruce", from the program's own folder of plugins.
#pragma once

#include "QtWaylandDecorationApi.h"

class LumaspruceTitleBarPlugin : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "TitleBar.json")
public:
    QtWaylandClient::QWaylandAbstractDecoration *create(const QString &key, const QStringList &paramList) override;
};
