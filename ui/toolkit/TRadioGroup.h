// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TColor.h"

#include <QFrame>

#include <vector>

class QButtonGroup;
class QRadioButton;
class QStyle;

// A group of mutually exclusive items in an etched frame without a caption, all in the
// group's own background colour. ItemIndex is the selected item; a click on an item selects it.
// The group looks the same under every style and palette the desktop sets: black text on its
// colour, with the etched line. Tab into the group lands on the selected item, and the arrow
// keys move the selection within it.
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
    void SetAccessibleName(const QString &name) { setAccessibleName(name); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void keepLook();
    void tabToSelected();

    QButtonGroup *group_;
    QStyle *style_; // the group's own, whatever the application's style
    QPalette look_; // the group's own colours, whatever the application's palette
    bool keeping_ = false;
};
