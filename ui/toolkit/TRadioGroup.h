// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TColor.h"

#include <QFrame>

#include <vector>

class QButtonGroup;
class QRadioButton;

// A group of mutually exclusive items in an etched frame without a caption, all in the
// group's own background colour. ItemIndex is the selected item; a click on an item selects it.
class TRadioGroup : public QFrame {
    Q_OBJECT
public:
    struct Item {
        QString caption;
        QRect bounds; // within the group
    };

    TRadioGroup(QWidget *parent, const QString &name, const QRect &bounds, TColor color,
                const std::vector<Item> &items);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *button(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QButtonGroup *group_;
};
