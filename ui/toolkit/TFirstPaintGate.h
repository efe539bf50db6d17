// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <functional>

class QTimer;
class QWidget;

// Holds a top-level widget's first paint until the window's first activation, so that the
// first frame already shows what activation draws. X11 window managers activate a window a
// moment after it is first exposed; the window system's requests to paint are held until then,
// for at most kGraceMs after the first of them, and released at once. Where a window can only be
// activated once it has shown a frame (Wayland), the first request to paint is taken as the
// first activation instead. Either way the activation handler runs once per run.
class TFirstPaintGate : public QObject {
    Q_OBJECT
public:
    // How long the first paint waits for activation, counted from the window system's first
    // request to paint; without activation the window is painted when this runs out.
    static constexpr int kGraceMs = 500;

    /// `onFirstActivation` runs when the window is first activated, or first asked to paint
    /// where that is its activation.
    TFirstPaintGate(QWidget *window, std::function<void()> onFirstActivation);

    /// True until the first paint has been let through.
    bool holding() const { return holding_; }

    /// True where the first request to paint a normally shown window is its first activation.
    bool activatesOnFirstPaint() const { return activatesOnFirstPaint_; }
    void setActivatesOnFirstPaint(bool on) { activatesOnFirstPaint_ = on; }

    /// The widget is being shown: from now on its native window's requests to paint are held.
    void windowShown();

    /// The window has become the application's active window.
    void windowActivated();

    /// The widget is asked to bring its backing store up to date: true where that request is
    /// held back (and must not be handled).
    bool holdsUpdateRequest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activateOnFirstPaint();
    void firstActivation();
    bool stopHolding();
    void release();

    QWidget *window_;
    std::function<void()> onFirstActivation_;
    QTimer *graceTimer_ = nullptr;
    bool activatesOnFirstPaint_ = false;
    bool everActivated_ = false;
    bool holding_ = true;
    bool exposePending_ = false;
};
