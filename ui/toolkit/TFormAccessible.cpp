// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TFormAccessible.h"

#include "TAnnouncements.h"
#include "TForm.h"
#include "TGraphicControl.h"
#include "TRadioGroup.h"
#include "TTrackBar.h"

#include <algorithm>
#include <utility>

namespace {

// A node: named with its text, holding its members.
class TAccessibleNodeInterface : public QAccessibleObject {
public:
    explicit TAccessibleNodeInterface(TAccessibleNode *node) : QAccessibleObject(node) { }

    // The cast holds because the constructor takes nothing but a TAccessibleNode.
    TAccessibleNode *node() const { return static_cast<TAccessibleNode *>(object()); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(node()->form()); }
    int childCount() const override { return int(node()->members().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // The list is built anew on each call, so an index taken from an earlier childCount() may
        // be out of range by now; it then gives null.
        const auto members = node()->members();
        return index >= 0 && index < int(members.size())
                   ? QAccessible::queryAccessibleInterface(members[std::size_t(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto members = node()->members();
        // members() holds no null pointers, so a null `child` matches nothing and gives -1, as a
        // stranger does.
        const auto it = std::find(members.begin(), members.end(), child ? child->object() : nullptr);
        return it == members.end() ? -1 : int(it - members.begin());
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? node()->Text() : QString(); }
    QAccessible::Role role() const override { return node()->Role(); }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !node()->form()->isVisible();
        return state;
    }
    QRect rect() const override
    {
        // Uniting with a null rectangle gives the other one, so the first member sets the box.
        // Members at (10,10) and (50,10), each 20 by 20, give 60 by 20 at (10,10). Without members
        // the result stays a null rectangle and is not mapped to the screen.
        QRect box;
        for (const TGraphicControl *member : node()->members())
            box |= member->BoundsRect();
        return box.isEmpty() ? QRect() : QRect(node()->form()->mapToGlobal(box.topLeft()), box.size());
    }
};

// The class name Qt passes is ignored: the casts go by the object itself, so subclasses are
// recognised too. Null leaves the object to Qt's other factories.
QAccessibleInterface *createInterface(const QString &, QObject *object)
{
    if (auto *control = qobject_cast<TGraphicControl *>(object))
        return new TGraphicControlAccessible(control);
    if (auto *form = qobject_cast<TForm *>(object))
        return new TFormAccessible(form);
    if (auto *slider = qobject_cast<TTrackBar *>(object))
        return new TTrackBarAccessible(slider);
    // A group of items, not a window: Qt calls a plain frame a frame, the role of top-level windows.
    if (auto *group = qobject_cast<TRadioGroup *>(object))
        return new QAccessibleWidget(group, QAccessible::Grouping);
    if (auto *node = qobject_cast<TAccessibleNode *>(object))
        return new TAccessibleNodeInterface(node);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The initialiser of a local static runs on the first call only; later calls find it done.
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

// Controls with an AccessibleParent are left out, as they are reached through that node and would
// otherwise be listed twice, under the node and under the form.
std::vector<TGraphicControl *> TFormAccessible::named() const
{
    std::vector<TGraphicControl *> controls;
    for (TGraphicControl *control : form()->controls()) {
        if (!control->AccessibleName.isEmpty() && !control->AccessibleParent)
            controls.push_back(control);
    }
    return controls;
}

std::vector<TAccessibleNode *> TFormAccessible::nodes() const
{
    std::vector<TAccessibleNode *> found;
    for (QObject *child : form()->children()) {
        if (auto *status = qobject_cast<TAccessibleNode *>(child))
            found.push_back(status);
    }
    return found;
}

// The three parts and their order here must match child() and indexOfChild(), or assistive
// technology would be given indices that lead to the wrong child.
int TFormAccessible::childCount() const
{
    return int(named().size()) + QAccessibleWidget::childCount() + int(nodes().size());
}

// The index is walked through named controls, then child widgets, then nodes, made relative to
// each part in turn. With 3 controls, 2 widgets and 1 node, index 4 becomes 1 among the widgets,
// and index 5 becomes 2, past the widgets, and then 0 among the nodes.
QAccessibleInterface *TFormAccessible::child(int index) const
{
    const auto controls = named();
    if (index >= 0 && index < int(controls.size()))
        return QAccessible::queryAccessibleInterface(controls[std::size_t(index)]);
    index -= int(controls.size());
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets)
        return QAccessibleWidget::child(index);
    index -= widgets;
    const auto lines = nodes();
    if (index >= 0 && index < int(lines.size()))
        return QAccessible::queryAccessibleInterface(lines[std::size_t(index)]);
    return nullptr;
}

// The inverse of child(): a position within its part plus the sizes of the parts before it. With 3
// controls and 2 widgets, the first node is 5.
int TFormAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto controls = named();
    if (child) {
        const auto it = std::find(controls.begin(), controls.end(), child->object());
        if (it != controls.end())
            return int(it - controls.begin());
        const auto lines = nodes();
        const auto line = std::find(lines.begin(), lines.end(), child->object());
        if (line != lines.end())
            return int(controls.size()) + QAccessibleWidget::childCount() + int(line - lines.begin());
    }
    const int index = QAccessibleWidget::indexOfChild(child);
    // The -1 for an unknown child must not be shifted: with 3 controls it would turn into 2, the
    // index of a real control.
    return index < 0 ? -1 : index + int(controls.size());
}

// Child widgets are asked first because they lie above the graphic controls. Only the topmost
// control at the point counts, so an unnamed one gives null even over a named one. A member
// answers with its node, since the member is no direct child of the form.
QAccessibleInterface *TFormAccessible::childAt(int x, int y) const
{
    if (QAccessibleInterface *widgetChild = QAccessibleWidget::childAt(x, y))
        return widgetChild;
    TGraphicControl *control = form()->controlAt(form()->mapFromGlobal(QPoint(x, y)));
    if (control && !control->AccessibleName.isEmpty())
        return QAccessible::queryAccessibleInterface(control->AccessibleParent ? control->AccessibleParent : control);
    return nullptr;
}

TGraphicControlAccessible::TGraphicControlAccessible(TGraphicControl *control) : QAccessibleObject(control) { }

TGraphicControl *TGraphicControlAccessible::control() const
{
    return static_cast<TGraphicControl *>(object());
}

QAccessibleInterface *TGraphicControlAccessible::parent() const
{
    // Must agree with TFormAccessible::named() and TAccessibleNode::members(), so that going up
    // from a control and down again leads back to it.
    if (control()->AccessibleParent)
        return QAccessible::queryAccessibleInterface(control()->AccessibleParent);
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
    // The cast matters: the action interface is a second base class, and the caller takes the bare
    // pointer as one to that base.
    if (type == QAccessible::ActionInterface && control()->isButton())
        return static_cast<QAccessibleActionInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList TGraphicControlAccessible::actionNames() const
{
    return control()->isButton() ? QStringList {pressAction()} : QStringList {};
}

// Does nothing for another action name or for a control that is no button.
void TGraphicControlAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction() && control()->isButton())
        control()->click();
}

QStringList TGraphicControlAccessible::keyBindingsForAction(const QString &actionName) const
{
    const QKeySequence key = control()->shortcut();
    if (actionName != pressAction() || !control()->isButton() || key.isEmpty())
        return {};
    return {key.toString(QKeySequence::PortableText)};
}

// The form becomes the QObject parent: it deletes the node, nodes() finds it among its children,
// and form() casts that parent back. A node must therefore not be given another parent.
TAccessibleNode::TAccessibleNode(TForm *form, const QString &name, TAccessibleRole role, std::function<QString()> text)
    : QObject(form), role_(role), text_(std::move(text))
{
    setObjectName(name);
}

QAccessible::Role TAccessibleNode::Role() const
{
    return role_ == TAccessibleRole::Group ? QAccessible::Grouping : QAccessible::StatusBar;
}

// Also replaces the note of the command before: the first command after a run's step sets the note
// and returns true, the next one empties it and returns false.
bool TAccessibleNode::endsRun()
{
    const bool ended = running_;
    running_ = false;
    note_ = ended ? QString::fromLatin1(kRunStoppedText) : QString();
    return ended;
}

void TAccessibleNode::Command(const QString &command, const std::function<void()> &change)
{
    (void)command; // the members' and the summary's names say what changed
    // Done before the early return below, so that the run's state and the note stay right while no
    // assistive technology listens.
    const bool endedRun = endsRun();
    if (!QAccessible::isActive() || !Group) {
        change();
        return;
    }
    // These pointers are used again after the change, so `change` must not delete members of the
    // group.
    const std::vector<TGraphicControl *> members = Group->members();
    std::vector<QString> before;
    before.reserve(members.size());
    for (const TGraphicControl *member : members)
        before.push_back(member->accessibleText());
    change();
    // Measured from the last time members were told, not from the last command. Commands at 0, 300
    // and 1100 ms: the first and third tell their members, the second leaves only a summary due.
    if (membersTold_.isValid() && membersTold_.elapsed() < kSummaryIntervalMs) {
        // The end of a run is said at once; other commands this fast wait for the summary.
        if (!endedRun) {
            summaryDue();
            return;
        }
    } else {
        for (std::size_t k = 0; k < members.size(); ++k) {
            if (members[k]->accessibleText() != before[k])
                members[k]->AnnounceName();
        }
        membersTold_.start();
    }
    // The summary sent now covers the one still waiting.
    if (summaryTimer_)
        summaryTimer_->stop();
    sendSummary();
}

void TAccessibleNode::RunStep(const std::function<void()> &change)
{
    // Set before the change, so that a Stop() made within it finds the run and is not undone
    // afterwards.
    running_ = true;
    note_.clear();
    change();
    summaryDue();
}

void TAccessibleNode::Stop(const std::function<void()> &change)
{
    const bool endedRun = endsRun();
    change();
    // With no run to end and no summary waiting, the change has run and there is nothing to tell.
    if (!endedRun && !summaryDue_)
        return;
    if (summaryTimer_)
        summaryTimer_->stop();
    // The text is read when assistive technology gets to the last summary, which during a run
    // may be some steps after it was sent, so what it last read is not known: where the run has
    // gone on since, its end is told even if the text is the one last sent.
    told_.clear();
    sendSummary();
}

void TAccessibleNode::FirstShown(const std::function<void()> &change)
{
    // Whatever ran before does not count as a run, so the next command is not told as the end of
    // one.
    running_ = false;
    note_.clear();
    change();
    summaryDue();
}

void TAccessibleNode::summaryDue()
{
    if (!QAccessible::isActive())
        return;
    summaryDue_ = true;
    if (!summaryTimer_) {
        summaryTimer_ = new QTimer(this);
        summaryTimer_->setSingleShot(true);
        summaryTimer_->setInterval(kSummaryIntervalMs);
        connect(summaryTimer_, &QTimer::timeout, this, &TAccessibleNode::sendSummary);
    }
    // A running timer is not started again, or steps 100 ms apart would put the summary off for as
    // long as they came. As it is, the first step's timer fires after 1000 ms and tells the text
    // of that moment.
    if (!summaryTimer_->isActive())
        summaryTimer_->start();
}

void TAccessibleNode::sendSummary()
{
    // Cleared even where Changed() finds the text already told, since nothing is left waiting then
    // either.
    summaryDue_ = false;
    Changed();
}

TForm *TAccessibleNode::form() const
{
    return static_cast<TForm *>(parent());
}

// The counterpart of TFormAccessible::named(): a control without a name appears in neither list.
std::vector<TGraphicControl *> TAccessibleNode::members() const
{
    std::vector<TGraphicControl *> found;
    for (TGraphicControl *control : form()->controls()) {
        if (control->AccessibleParent == this && !control->AccessibleName.isEmpty())
            found.push_back(control);
    }
    return found;
}

bool TAccessibleNode::Changed()
{
    const QString text = Text();
    if (text == told_)
        return false;
    // Remembered even while no assistive technology is active, so a text that came up in that time
    // is not sent later as a change.
    told_ = text;
    if (!QAccessible::isActive())
        return false;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    return true;
}

TTrackBarAccessible::TTrackBarAccessible(TTrackBar *slider) : QAccessibleWidget(slider, QAccessible::Slider) { }

TTrackBar *TTrackBarAccessible::slider() const
{
    return static_cast<TTrackBar *>(widget());
}

QString TTrackBarAccessible::text(QAccessible::Text t) const
{
    // The value's meaning also as the description, which screen readers speak with the slider
    // as it takes the focus: over AT-SPI the value itself reaches them as a bare number.
    if (t == QAccessible::Value || t == QAccessible::Description)
        return slider()->PositionText(slider()->Position(), t == QAccessible::Value);
    return QAccessibleWidget::text(t);
}

void *TTrackBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // As with the action interface above, the pointer must be to the second base class.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant TTrackBarAccessible::currentValue() const
{
    return slider()->Position();
}

void TTrackBarAccessible::setCurrentValue(const QVariant &value)
{
    // A value that does not convert to a number arrives as 0, which is what toInt() then gives.
    slider()->SetPosition(value.toInt());
}

QVariant TTrackBarAccessible::maximumValue() const
{
    // Limits and step are read from the slider at each request, so a changed range needs no update
    // here.
    return slider()->maximum();
}

QVariant TTrackBarAccessible::minimumValue() const
{
    return slider()->minimum();
}

QVariant TTrackBarAccessible::minimumStepSize() const
{
    return slider()->singleStep();
}
