// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TColor.h"
#include "TFirstPaintGate.h"
#include "TGraphicControl.h"
#include "TTileRepainter.h"

#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class QScreen;
class QTimer;

/// The buttons of a window's title bar besides its close box (which every window has).
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// The top-level window. It paints its graphic controls itself, bottom to top in creation
// order, into the damaged region only; windowed controls are ordinary child widgets above
// them. Changed controls are repainted by its TTileRepainter, and its first paint waits for
// its TFirstPaintGate; until then, where the window system would show the window unpainted,
// it shows the window's still picture (its pictures on its background), or nothing. It also
// routes the mouse to graphic controls: a click is a left press and release on the same
// control, with the release inside it.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    /// Runs when the window first becomes the application's active window. Switching to other
    /// applications and back, or minimising and restoring, does not run it again.
    std::function<void()> OnActivate;

    TColor Color = clBtnFace;

    void SetName(const QString &name) { setObjectName(name); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    void setClientSize(int width, int height);
    /// Places the window's frame, title bar included, with its top-left corner there, or at
    /// the work area's corner where that lies under a panel. Where the window would not fit
    /// the screen's work area it is drawn smaller as a whole (see TScreenFit), and fitted and
    /// placed again when the screen's size or work area changes.
    void setFramePosition(const QPoint &position);
    /// Fits and places the shown window again for its screen's work area as it is now (see
    /// TScreenFit's workArea()). The form does so by itself, a moment after its screen reports
    /// a change of its geometry or work area; a work area source whose answer changes without
    /// such a report calls this.
    void refitToScreen();

    /// A window of fixed size with a single border and, of `icons` (TBorderIcon), the system
    /// menu with the close box, and a minimise and a maximise button.
    void SetBorderIcons(unsigned icons);
    /// The font of the window and of the controls that do not set their own.
    void SetFont(const QFont &font) { setFont(font); }
    /// The control that holds the keyboard focus as the window is first shown; the window shows
    /// where the focus is from the start, not only once the keyboard has moved it.
    void SetActiveControl(QWidget *control);
    /// Whether the window is shown but nothing of it can be seen: minimised, or unmapped or
    /// covered where the window system says so. On Wayland that is the only word: a compositor
    /// keeps a client's minimising to itself and stops asking a hidden window for frames.
    bool Obscured() const { return isVisible() && !seen(); }

    void setVisible(bool visible) override;

    /// Called by each graphic control as it is created; creation order is stacking order.
    void insertControl(TGraphicControl *control);

    /// The graphic controls, bottom to top.
    const std::vector<TGraphicControl *> &controls() const { return controls_; }

    /// The topmost graphic control at a point of the client area, or null.
    TGraphicControl *controlAt(const QPoint &pos) const;

    /// Asks for a control's box to be repainted. The boxes asked for until the window is next
    /// painted are repainted together, as one region.
    void invalidateControl(TGraphicControl *control);

    /// Counts changes to what controls without tiles show, and to the window's palette and
    /// font; tiles made before a change are stale.
    unsigned paintGeneration() const { return paintGeneration_; }

    /// True once the window has been painted for the first time.
    bool firstPaintDone() const { return !firstPaintGate_->holding() && painted_; }

    /// How long the first paint waits for the window to be activated (see TFirstPaintGate).
    static constexpr int kFirstPaintGraceMs = TFirstPaintGate::kGraceMs;

    /// True where a window can only be activated once it has shown a frame (Wayland: the
    /// compositor maps a surface when it has a buffer and focuses only mapped surfaces). There
    /// the first request to paint a normally shown window is its first activation: OnActivate
    /// runs then, so the first frame already shows what it draws. Chosen from the platform
    /// when the form is created.
    bool activatesOnFirstPaint() const { return firstPaintGate_->activatesOnFirstPaint(); }
    void setActivatesOnFirstPaint(bool on) { firstPaintGate_->setActivatesOnFirstPaint(on); }

signals:
    /// The window has been repainted: after each paint (a grab's paint into a pixmap too), and
    /// after each repaint of lamps sent to the window outside Qt's painting.
    void repainted();

protected:
    bool event(QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateCursor(const QPoint &pos);
    bool seen() const;
    void paintWholeIfChangedUnseen();
    void paintControls(QPainter &painter, const QRegion &region, bool stillOnly = false);
    // Paints the window as it is known before its first paint into `picture`, of the window's
    // size in its own pixels: its background and the controls that show before that paint
    // (TGraphicControl::showsBeforeFirstPaint).
    void paintStillPicture(QImage &picture);
    void fitToScreen();
    void placeFrame();
    void watchScreen(QScreen *screen);
    void closeFromLoop();

    std::vector<TGraphicControl *> controls_;
    TGraphicControl *captured_ = nullptr;
    bool painted_ = false;
    bool hiddenUntilPainted_ = false;     // kept out of sight until the first frame (see Platform)
    std::optional<QPoint> framePosition_; // as asked for
    QPoint placedAt_;                     // where the frame goes: framePosition_ in the work area
    // Until the window manager has put the frame where it was placed, each change of the frame
    // checks it, and moves it there at most kPlacementTries times.
    static constexpr int kPlacementTries = 2;
    bool placing_ = false;
    bool frameKnown_ = false; // the window manager has said how it frames the window
    int placementTries_ = 0;
    QTimer *refitTimer_ = nullptr;
    bool showsFocus_ = false;
    unsigned paintGeneration_ = 0;
    bool changedUnseen_ = false; // a control changed while the window could not be seen
    bool closeAsked_ = false;    // a close waits for the event loop (see event())
    bool closingFromLoop_ = false;
    TFirstPaintGate *firstPaintGate_;
    TTileRepainter repainter_;
};
