// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TGraphicControl.h"

#include <QAccessible>

TGraphicControl::TGraphicControl(TControlHost *owner, const QString &name, const QRect &bounds)
    : QObject(owner->hostObject()), host_(owner), form_(owner->hostForm()), bounds_(bounds)
{
    setObjectName(name);
    owner->insertControl(this);
}

void TGraphicControl::invalidate()
{
    host_->invalidateControl(this);
}

void TGraphicControl::AnnounceName()
{
    if (QAccessible::isActive() && !AccessibleName.isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}
