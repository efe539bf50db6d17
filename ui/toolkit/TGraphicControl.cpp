// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TGraphicControl.h"

#include "TForm.h"

#include <QAccessible>

// Registers a control with the form that owns it as its QObject parent, then passes repaint
// requests to that form and name changes to assistive technology.
TGraphicControl::TGraphicControl(TForm *owner, const QString &name, const QRect &bounds)
    : QObject(owner), form_(owner), bounds_(bounds)
{
    setObjectName(name);
    // Runs before the derived constructor's body, so a virtual call on the control from here would
    // not reach a derived override.
    owner->insertControl(this);
}

void TGraphicControl::invalidate()
{
    form_->invalidateControl(this);
}

void TGraphicControl::AnnounceName()
{
    if (QAccessible::isActive() && !AccessibleName.isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}
