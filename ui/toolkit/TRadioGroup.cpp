// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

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
    setAutoFillBackground(true);

    group_->setExclusive(true);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i].caption, this);
        button->setObjectName(name + QStringLiteral("Item") + QString::number(i));
        button->setGeometry(items[i].bounds);
        button->setAutoFillBackground(true);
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
