#pragma once

#include "TColor.h"

#include <QWidget>

#include <functional>
#include <vector>

class QTimer;
class TGraphicControl;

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

    /// Called by each graphic control as it is created; creation order is stacking order.
    void insertControl(TGraphicControl *control);

    /// The graphic controls, bottom to top.
    const std::vector<TGraphicControl *> &controls() const { return controls_; }

    /// The topmost graphic control at a point of the client area, or null.
    TGraphicControl *controlAt(const QPoint &pos) const;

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

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void paintEvent(QPaintEvent *event) override;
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

    std::vector<TGraphicControl *> controls_;
    TGraphicControl *captured_ = nullptr;
    QTimer *graceTimer_ = nullptr;
    bool activatesOnFirstPaint_ = false;
    bool everActivated_ = false;
    bool holdingFirstPaint_ = true;
    bool exposePending_ = false;
    bool painted_ = false;
};
