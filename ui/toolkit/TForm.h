// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TColor.h"
#include "TGraphicControl.h"

#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;
class QTimer;
class X11WindowWriter;

// The top-level window. It paints its graphic controls itself, bottom to top in creation
// order, into the damaged region only; windowed controls are ordinary child widgets above
// them. It also routes the mouse to graphic controls: a click is a left press and release on
// the same control, with the release inside it.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    /// Runs when the window first becomes the application's active window. Switching to other
    /// applications and back, or minimising and restoring, does not run it again.
    std::function<void()> OnActivate;

    TColor Color = clBtnFace;

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    void setClientSize(int width, int height);
    /// Places the window's frame, title bar included, with its top-left corner there.
    void setFramePosition(const QPoint &position);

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
    bool firstPaintDone() const { return !holdingFirstPaint_ && painted_; }

    // How long the first paint waits for the window to be activated, counted from the window
    // system's first request to paint. X11 window managers activate a window a moment after
    // it is first exposed; waiting a little lets the first frame show what activation draws,
    // as it does where activation comes first. Without activation the window is painted when
    // this runs out.
    static constexpr int kFirstPaintGraceMs = 500;

    /// True where a window can only be activated once it has shown a frame (Wayland: the
    /// compositor maps a surface when it has a buffer and focuses only mapped surfaces). There
    /// the first request to paint a normally shown window is its first activation: OnActivate
    /// runs then, so the first frame already shows what it draws. Chosen from the platform
    /// when the form is created.
    bool activatesOnFirstPaint() const { return activatesOnFirstPaint_; }
    void setActivatesOnFirstPaint(bool on) { activatesOnFirstPaint_ = on; }

signals:
    /// The window has been repainted: after each paint (a grab's paint into a pixmap too), and
    /// after each repaint of lamps sent to the window outside Qt's painting.
    void repainted();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void activated();
    void activateOnFirstPaint();
    void firstActivation();
    bool stopHoldingFirstPaint();
    void releaseFirstPaint();
    void updateCursor(const QPoint &pos);
    void flushInvalidations();
    void forgetRepaints(const TGraphicControl *control);
    // One step of a repaint from tiles: copy `part` (inside `box`) of `tile`, or, where
    // `painted` is set, paint that control.
    struct TileStep {
        TGraphicControl *painted;
        TTile tile;
        QRect box;
        QRect part;
    };
    bool planTiles(const std::vector<TGraphicControl *> &changedControls, qreal ratio, std::vector<TileStep> &steps);
    bool paintTiles(QPainter &painter, const QRegion &region);
    bool writeTilesToWindow(const QRegion &region);
    void findOverlaps();
    void paintControls(QPainter &painter, const QRegion &region);

    std::vector<TGraphicControl *> controls_;
    TGraphicControl *captured_ = nullptr;
    QTimer *graceTimer_ = nullptr;
    bool activatesOnFirstPaint_ = false;
    bool everActivated_ = false;
    bool holdingFirstPaint_ = true;
    bool exposePending_ = false;
    bool painted_ = false;
    std::optional<QPoint> framePosition_;

    std::vector<TGraphicControl *> invalid_; // boxes to repaint, collected until the next paint
    QObject *flushFilter_ = nullptr;
    QRegion tileRegion_;                          // the last region asked for that the controls' tiles cover
    std::vector<TGraphicControl *> tileControls_; // the controls whose boxes make up tileRegion_
    unsigned paintGeneration_ = 0;
    std::unique_ptr<X11WindowWriter> windowWriter_; // where the window is on an X server
    bool windowWriterChecked_ = false;
    // For each control, by stacking order, the others whose boxes meet its box; made when first
    // needed and again when controls have been added.
    std::vector<std::vector<std::size_t>> overlaps_;
    std::unordered_map<const TGraphicControl *, std::size_t> stackIndex_;
};
