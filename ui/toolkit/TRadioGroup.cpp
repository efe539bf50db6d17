// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TRadioGroup.h"

#include "TScale.h"

#include <QButtonGroup>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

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
    : QFrame(parent), group_(new QButtonGroup(this))
{
    setObjectName(name);
    setGeometry(bounds);
    setFrameStyle(QFrame::Box | QFrame::Sunken); // the etched line
    QPalette grey = palette();
    grey.setColor(QPalette::Window, toQColor(color));
    grey.setColor(QPalette::Button, toQColor(color));
    setPalette(grey);
    setAttribute(Qt::WA_OpaquePaintEvent);

    group_->setExclusive(true);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto *button = new RadioItem(items[i].caption, this);
        button->setObjectName(name + QStringLiteral("Item") + QString::number(i));
        button->setGeometry(items[i].bounds);
        button->setAttribute(Qt::WA_OpaquePaintEvent);
        group_->addButton(button, static_cast<int>(i));
    }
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

void TRadioGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    scalePainterDown(painter);
    fillBackground(painter, *this);
    drawFrame(&painter);
}
