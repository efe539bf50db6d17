// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TCommandKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <utility>

namespace {

// Key numbers of the letters' places, as Qt reports them (QKeyEvent::nativeScanCode): X11's
// and Wayland's are the kernel's key codes plus 8, Windows' the keyboard's scan codes. A US
// keyboard's letter rows, left to right.
struct Place {
    int letter;
    quint32 xkb;
    quint32 windows;
};

constexpr std::array<Place, 26> kPlaces {{
    {Qt::Key_Q, 24, 0x10}, {Qt::Key_W, 25, 0x11}, {Qt::Key_E, 26, 0x12}, {Qt::Key_R, 27, 0x13}, {Qt::Key_T, 28, 0x14},
    {Qt::Key_Y, 29, 0x15}, {Qt::Key_U, 30, 0x16}, {Qt::Key_I, 31, 0x17}, {Qt::Key_O, 32, 0x18}, {Qt::Key_P, 33, 0x19},
    {Qt::Key_A, 38, 0x1e}, {Qt::Key_S, 39, 0x1f}, {Qt::Key_D, 40, 0x20}, {Qt::Key_F, 41, 0x21}, {Qt::Key_G, 42, 0x22},
    {Qt::Key_H, 43, 0x23}, {Qt::Key_J, 44, 0x24}, {Qt::Key_K, 45, 0x25}, {Qt::Key_L, 46, 0x26}, {Qt::Key_Z, 52, 0x2c},
    {Qt::Key_X, 53, 0x2d}, {Qt::Key_C, 54, 0x2e}, {Qt::Key_V, 55, 0x2f}, {Qt::Key_B, 56, 0x30}, {Qt::Key_N, 57, 0x31},
    {Qt::Key_M, 58, 0x32},
}};

bool isLatinLetter(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// A letter of a script other than Latin: Qt gives such a key as its character's code.
bool isOtherLetter(int key)
{
    return key > 0x7f && key < 0x110000 && QChar::isLetter(char32_t(key)) &&
           QChar::script(char32_t(key)) != QChar::Script_Latin;
}

} // namespace

TCommandKey::TCommandKey(QWidget *window, std::function<void()> activated)
    : QObject(window), window_(window), activated_(std::move(activated))
{
    // Every key press of the application passes here before it reaches a widget, wherever the
    // focus is; Qt's own shortcuts would see a key of another script only as that script's letter.
    QCoreApplication::instance()->installEventFilter(this);
}

void TCommandKey::setKey(const QKeySequence &key)
{
    key_ = key;
}

int TCommandKey::letterInPlace(const QKeyEvent &event)
{
    const QString platform = QGuiApplication::platformName();
    const bool xkb = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    const bool windows = platform == QLatin1String("windows");
    const quint32 code = event.nativeScanCode();
    for (const Place &place : kPlaces) {
        if ((xkb && code == place.xkb) || (windows && code == place.windows))
            return place.letter;
    }
    return 0;
}

bool TCommandKey::matches(const QKeyEvent &event) const
{
    if (key_.count() != 1)
        return false;
    const QKeyCombination wanted = key_[0];
    const Qt::KeyboardModifiers relevant = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((event.modifiers() & relevant) != wanted.keyboardModifiers())
        return false;
    if (event.key() == wanted.key())
        return true;
    return isLatinLetter(wanted.key()) && isOtherLetter(event.key()) && letterInPlace(event) == wanted.key();
}

bool TCommandKey::repeats(const QKeyEvent &press) const
{
    if (press.isAutoRepeat())
        return true;
    // X11 repeats a held key as a release and a press at the same moment; Qt tells them from a
    // real release and press by the press already waiting behind the release, which on a busy
    // machine it may not be yet. Nobody lets go of a key and presses it again within a millisecond.
    // (A key event without a key number is no keyboard's; it is never taken for a repeat.)
    return released_ && press.nativeScanCode() != 0 && press.nativeScanCode() == releasedCode_ &&
           press.timestamp() == releasedAt_;
}

bool TCommandKey::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) ||
        key_.isEmpty() || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != window_)
        return false;
    auto &key = *static_cast<QKeyEvent *>(event);
    if (!matches(key))
        return false;
    switch (type) {
    case QEvent::ShortcutOverride:
        // Ours: delivered as a key press, not to a shortcut of Qt's.
        key.accept();
        return true;
    case QEvent::KeyRelease:
        released_ = true;
        releasedCode_ = key.nativeScanCode();
        releasedAt_ = key.timestamp();
        return true;
    default:
        if (!repeats(key))
            activated_();
        released_ = false;
        return true;
    }
}
