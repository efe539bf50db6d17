// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TShortcut.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QShortcut>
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

TShortcut::TShortcut(QWidget *window, std::function<void()> activated)
    : QObject(window), window_(window), shortcut_(new QShortcut(window)), activated_(std::move(activated))
{
    // One command per press: a held key's repeats run nothing.
    shortcut_->setAutoRepeat(false);
    connect(shortcut_, &QShortcut::activated, this, [this] { activated_(); });
    QCoreApplication::instance()->installEventFilter(this);
}

void TShortcut::setKey(const QKeySequence &key)
{
    key_ = key;
    shortcut_->setKey(key);
}

int TShortcut::letterInPlace(const QKeyEvent &event)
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

bool TShortcut::inPlaceOfKey(const QKeyEvent &event) const
{
    if (key_.count() != 1 || !isOtherLetter(event.key()))
        return false;
    const QKeyCombination wanted = key_[0];
    if (!isLatinLetter(wanted.key()))
        return false;
    const Qt::KeyboardModifiers relevant = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (event.modifiers() & relevant) == wanted.keyboardModifiers() && letterInPlace(event) == wanted.key();
}

bool TShortcut::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has matched the key by letter before it reaches here as a key press; what is left is
    // a key of another script, for this window.
    if (event->type() != QEvent::KeyPress || key_.isEmpty() || !watched->isWidgetType())
        return false;
    const auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != window_)
        return false;
    const auto &press = *static_cast<QKeyEvent *>(event);
    if (!inPlaceOfKey(press))
        return false;
    if (!press.isAutoRepeat())
        activated_();
    return true;
}
