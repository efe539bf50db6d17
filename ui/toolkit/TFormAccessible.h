// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <QTimer>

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

/// What a TAccessibleNode is to assistive technology.
enum class TAccessibleRole { Group, StatusLine };

// Something of the form that only assistive technology sees, with no pixels of its own: a status
// line ("47 of 100 lamps green") or a group that holds graphic controls (those whose
// AccessibleParent it is). The form lists these after its controls. The text is read when asked
// for; Changed() tells assistive technology of a new text, and only when the text differs from
// the one it last told.
//
// A status line that sums up a group (Group) also decides what assistive technology is told as
// the group changes, through the four calls below, each of which runs the change it is given. A
// command tells it of each member whose text the command changed and then of the summary, at
// most once in kSummaryIntervalMs; a run, the first showing and commands given faster than that
// change the summary only, at most once in that interval and once more when the run stops (told
// whenever the run went on after the last summary, as the text read for that one may be a later
// step's). So a screen reader keeps up at any speed. A command that ends a run (Stop, or one that
// switches the run's timer off) sends the summary at once, led by kRunStoppedText, until the
// next change.
class TAccessibleNode : public QObject {
    Q_OBJECT
public:
    TAccessibleNode(TForm *form, const QString &name, TAccessibleRole role, std::function<QString()> text);

    QString Text() const { return note_.isEmpty() ? text_() : note_ + QLatin1Char(' ') + text_(); }
    QAccessible::Role Role() const;
    TForm *form() const;
    /// The form's graphic controls that this node holds, bottom to top.
    std::vector<TGraphicControl *> members() const;
    /// Sends a name change if the text is not the one last told. Returns whether it sent one.
    bool Changed();

    /// The group this status line sums up.
    TAccessibleNode *Group = nullptr;
    static constexpr int kSummaryIntervalMs = 1000;

    /// A command the user gave, named `command` ("Generate").
    void Command(const QString &command, const std::function<void()> &change);
    /// A step of a run: its start, each tick, a click while it runs.
    void RunStep(const std::function<void()> &change);
    /// The run's end.
    void Stop(const std::function<void()> &change);
    /// What comes with the window as it is first shown, which assistive technology reads whole:
    /// a hundred changes at once would only flood it.
    void FirstShown(const std::function<void()> &change);

private:
    void summaryDue();
    void sendSummary();
    // Notes whether the command about to run ends a run; true when it does.
    bool endsRun();

    TAccessibleRole role_;
    std::function<QString()> text_;
    QString told_;
    QTimer *summaryTimer_ = nullptr;
    QElapsedTimer membersTold_; // since the members last told of their changes one by one
    bool summaryDue_ = false;   // the group has changed since the summary was last sent
    bool running_ = false;      // a run's step came since the last command
    QString note_;              // what leads the summary, until the next change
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
