// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TRadioGroup.h"

#include "TScale.h"
#include <QButtonGroup>

#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Every colour of every group set explicitly, so that no palette the application is given
// later reaches the widget.
QPalette fixedPalette(const QStyle &style, TColor color)
{
    QPalette palette = style.standardPalette();
    palette.setColor(QPalette::Window, toQColor(color));
    palette.setColor(QPalette::Button, toQColor(color));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    return palette;
}

// The group and its items fill their own backgrounds, in the group's colour: Qt's own fill runs
// on a painter that is not scaled, and where the window is shown smaller than its design size
// it would land outside them, over their neighbours.
void fillBackground(QPainter &painter, const QWidget &widget)
{
    painter.fillRect(widget.rect(), widget.palette().brush(widget.backgroundRole()));
}

// An item of the group, painted as QRadioButton paints itself, on a painter scaled for the
// window.
class RadioItem : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        scalePainterDown(painter);
        fillBackground(painter, *this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_RadioButton, option);
    }
};

} // namespace

TRadioGroup::TRadioGroup(QWidget *parent, const QString &name, const QRect &bounds, TColor color,
                         const std::vector<Item> &items)
    : QFrame(parent), group_(new QButtonGroup(this)), style_(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(name);
    setGeometry(bounds);
    setFrameStyle(QFrame::Box | QFrame::Sunken); // the etched line
    // Fusion is built into Qt; the items' indicator and text then keep their places and colours
    // under a style whose indicator is wider or whose colours are its own.
    style_->setParent(this);
    look_ = fixedPalette(*style_, color);
    setStyle(style_);
    setPalette(look_);
    setAttribute(Qt::WA_OpaquePaintEvent);

    group_->setExclusive(true);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto *button = new RadioItem(items[i].caption, this);
        button->setObjectName(name + QStringLiteral("Item") + QString::number(i));
        button->setStyle(style_);
        button->setPalette(look_);
        button->setGeometry(items[i].bounds);
        button->setAttribute(Qt::WA_OpaquePaintEvent);
        group_->addButton(button, static_cast<int>(i));
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            tabToSelected();
    });
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = group_->button(index))
        button->setChecked(true);
}

QRadioButton *TRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(group_->button(index));
}

void TRadioGroup::tabToSelected()
{
    // Qt lets Tab reach only the item that last had the focus; the selected one is where a
    // user expects to land, and the arrow keys go on from there.
    for (QAbstractButton *button : group_->buttons()) {
        const bool selected = button->isChecked();
        button->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void TRadioGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    scalePainterDown(painter);
    fillBackground(painter, *this);
    drawFrame(&painter);
}

void TRadioGroup::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        keepLook();
}

void TRadioGroup::keepLook()
{
    // A style set on the application reaches every widget, also those with a style of their own.
    if (keeping_)
        return;
    keeping_ = true;
    if (style() != style_)
        setStyle(style_);
    if (palette() != look_)
        setPalette(look_);
    for (QAbstractButton *button : group_->buttons()) {
        if (button->style() != style_)
            button->setStyle(style_);
        if (button->palette() != look_)
            button->setPalette(look_);
    }
    keeping_ = false;
}
