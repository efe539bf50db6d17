// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>

#include <functional>
#include <vector>

class TForm;
class TGraphicControl;
class TTrackBar;
class TAccessibleNode;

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
    std::vector<TAccessibleNode *> nodes() const;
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
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    TGraphicControl *control() const;
};

// Something of the form that only assistive technology sees, with no pixels of its own: a status
// line ("47 of 100 lamps green") or a group that holds graphic controls (those whose
// AccessibleParent it is). The form lists these after its controls. The text is read when asked
// for; Changed() tells assistive technology of a new text, and only when the text differs from
// the one it last told.
class TAccessibleNode : public QObject {
    Q_OBJECT
public:
    TAccessibleNode(TForm *form, const QString &name, QAccessible::Role role, std::function<QString()> text);

    QString Text() const { return text_(); }
    QAccessible::Role Role() const { return role_; }
    TForm *form() const;
    /// The form's graphic controls that this node holds, bottom to top.
    std::vector<TGraphicControl *> members() const;
    /// Sends a name change if the text is not the one last told. Returns whether it sent one.
    bool Changed();

private:
    QAccessible::Role role_;
    std::function<QString()> text_;
    QString told_;
};

// A slider for assistive technology: its value is the position with what the position means,
// where the slider says (TTrackBar::PositionText).
class TTrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TTrackBarAccessible(TTrackBar *slider);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    TTrackBar *slider() const;
};

/// Makes forms and their graphic controls known to Qt's accessibility (once per program,
/// after the application object is made).
void installAccessibility();
