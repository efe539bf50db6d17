// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>

#include <vector>

class TForm;
class TGraphicControl;

// What assistive technology sees of a form: its named graphic controls (which have no widget
// of their own) in stacking order, then its child widgets.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm *form);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    std::vector<TGraphicControl *> named() const;
    TForm *form() const;
};

// A graphic control for assistive technology: its name, its box on the screen, and for a
// picture button the press action.
class TGraphicControlAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TGraphicControlAccessible(TGraphicControl *control);

    QAccessibleInterface *parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    TGraphicControl *control() const;
};

/// Makes forms and their graphic controls known to Qt's accessibility (once per program,
/// after the application object is made).
void installAccessibility();
