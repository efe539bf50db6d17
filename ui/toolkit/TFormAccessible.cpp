// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TFormAccessible.h"

#include "TForm.h"
#include "TGraphicControl.h"

#include <algorithm>

namespace {

QAccessibleInterface *createInterface(const QString &, QObject *object)
{
    if (auto *control = qobject_cast<TGraphicControl *>(object))
        return new TGraphicControlAccessible(control);
    if (auto *form = qobject_cast<TForm *>(object))
        return new TFormAccessible(form);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    (void)installed;
}

TFormAccessible::TFormAccessible(TForm *form) : QAccessibleWidget(form, QAccessible::Window) { }

TForm *TFormAccessible::form() const
{
    return static_cast<TForm *>(widget());
}

std::vector<TGraphicControl *> TFormAccessible::named() const
{
    std::vector<TGraphicControl *> controls;
    for (TGraphicControl *control : form()->controls()) {
        if (!control->AccessibleName.isEmpty())
            controls.push_back(control);
    }
    return controls;
}

int TFormAccessible::childCount() const
{
    return int(named().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface *TFormAccessible::child(int index) const
{
    const auto controls = named();
    if (index >= 0 && index < int(controls.size()))
        return QAccessible::queryAccessibleInterface(controls[std::size_t(index)]);
    return QAccessibleWidget::child(index - int(controls.size()));
}

int TFormAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto controls = named();
    if (child) {
        const auto it = std::find(controls.begin(), controls.end(), child->object());
        if (it != controls.end())
            return int(it - controls.begin());
    }
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : index + int(controls.size());
}

QAccessibleInterface *TFormAccessible::childAt(int x, int y) const
{
    if (QAccessibleInterface *widgetChild = QAccessibleWidget::childAt(x, y))
        return widgetChild;
    TGraphicControl *control = form()->controlAt(form()->mapFromGlobal(QPoint(x, y)));
    if (control && !control->AccessibleName.isEmpty())
        return QAccessible::queryAccessibleInterface(control);
    return nullptr;
}

TGraphicControlAccessible::TGraphicControlAccessible(TGraphicControl *control) : QAccessibleObject(control) { }

TGraphicControl *TGraphicControlAccessible::control() const
{
    return static_cast<TGraphicControl *>(object());
}

QAccessibleInterface *TGraphicControlAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(control()->form());
}

QString TGraphicControlAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? control()->accessibleText() : QString();
}

QAccessible::Role TGraphicControlAccessible::role() const
{
    return control()->isButton() ? QAccessible::Button : QAccessible::Graphic;
}

QAccessible::State TGraphicControlAccessible::state() const
{
    QAccessible::State state;
    state.invisible = !control()->form()->isVisible();
    return state;
}

QRect TGraphicControlAccessible::rect() const
{
    const QRect box = control()->BoundsRect();
    return QRect(control()->form()->mapToGlobal(box.topLeft()), box.size());
}

void *TGraphicControlAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface && control()->isButton())
        return static_cast<QAccessibleActionInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList TGraphicControlAccessible::actionNames() const
{
    return control()->isButton() ? QStringList {pressAction()} : QStringList {};
}

void TGraphicControlAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction() && control()->isButton())
        control()->click();
}
