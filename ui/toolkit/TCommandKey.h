// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// A command's key, Alt (or another modifier) with a Latin letter, that works wherever the
// window's focus is. It is matched by letter where the keyboard layout gives Latin letters (us,
// de, fr); where the key pressed gives a letter of another script (ru, gr, il, or the second
// group of us,ru), by the key's place on the keyboard: the key that carries that Latin letter on
// a US keyboard. Each press runs the command once, however long the key is held.
class TCommandKey : public QObject {
    Q_OBJECT
public:
    TCommandKey(QWidget *window, std::function<void()> activated);

    void setKey(const QKeySequence &key);
    QKeySequence key() const { return key_; }

    /// The Latin letter (Qt::Key_A..Key_Z) of the US keyboard's key in the place of `event`'s,
    /// or 0 where the platform's key numbers are not known to the toolkit.
    static int letterInPlace(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool matches(const QKeyEvent &event) const;
    bool repeats(const QKeyEvent &press) const;

    QWidget *window_;
    std::function<void()> activated_;
    QKeySequence key_;
    // The last release of the key, for telling the X server's repeats from presses (see repeats()).
    quint32 releasedCode_ = 0;
    quint64 releasedAt_ = 0;
    bool released_ = false;
};
