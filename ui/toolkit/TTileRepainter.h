// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TGraphicControl.h"

#include <QRegion>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QWidget;
class WindowWriter;

// Repaints the boxes of a window's graphic controls that asked for it. The boxes asked for
// until the next paint are collected and repainted together, as one region; where every
// control in that region has a tile (the lamps, when only lamps changed), the repaint copies
// tiles instead of painting layer by layer: inside Qt's paint, or, where the platform can send
// pixels to the window itself, outside it, straight into the backing store and on to the
// window (see Platform::windowWriter).
class TTileRepainter {
public:
    /// One step of a repaint from tiles: copy `part` (inside `box`) of `tile`, or, where
    /// `painted` is set, paint that control.
    struct Step {
        TGraphicControl *painted;
        TTile tile;
        QRect box;
        QRect part;
    };

    /// For `window`, whose graphic controls are `controls`, bottom to top; `written` runs after
    /// each repaint sent to the window outside Qt's painting.
    TTileRepainter(QWidget &window, const std::vector<TGraphicControl *> &controls, std::function<void()> written);
    ~TTileRepainter();

    TTileRepainter(const TTileRepainter &) = delete;
    TTileRepainter &operator=(const TTileRepainter &) = delete;

    /// Asks for a control's box to be repainted, with the others asked for until the next paint.
    void invalidate(TGraphicControl *control);

    /// Turns the boxes collected so far into one region, and repaints it: outside Qt's painting
    /// where it can, else by asking Qt to paint it. Runs just before Qt paints the window.
    void flush();

    /// Forgets the boxes collected and not yet handed to Qt: the window cannot be seen, and
    /// is painted whole when it can.
    void discard() { invalid_.clear(); }

    /// Forgets a control that is being deleted.
    void forget(const TGraphicControl *control);

    /// Paints `region` from tiles where it is exactly the region of the last flush and every
    /// control changed in it has a tile; false, with nothing painted, otherwise.
    bool paint(QPainter &painter, const QRegion &region);

    /// The controls changed since the last paint from tiles, which the caller is about to paint
    /// layer by layer.
    std::vector<TGraphicControl *> takeChanged();

    /// The steps that repaint the boxes of `changedControls` from tiles at `ratio` device
    /// pixels a pixel, bottom to top; false where a changed control has no tile.
    bool plan(const std::vector<TGraphicControl *> &changedControls, qreal ratio, std::vector<Step> &steps);

    /// The union of boxes in the form Qt keeps a region in, built in one sweep.
    static QRegion unionOfBoxes(std::vector<QRect> boxes);

private:
    bool writeToWindow(const QRegion &region);
    void findOverlaps();

    QWidget &window_;
    const std::vector<TGraphicControl *> &controls_;
    std::function<void()> written_;
    std::vector<TGraphicControl *> invalid_;      // boxes to repaint, collected until the next flush
    QRegion tileRegion_;                          // the last region asked for that the controls' tiles cover
    std::vector<TGraphicControl *> tileControls_; // the controls whose boxes make up tileRegion_
    std::unique_ptr<WindowWriter> windowWriter_;  // where the platform sends pixels past Qt
    bool windowWriterChecked_ = false;
    // For each control, by stacking order, the others whose boxes meet its box; made when first
    // needed and again when controls have been added.
    std::vector<std::vector<std::size_t>> overlaps_;
    std::unordered_map<const TGraphicControl *, std::size_t> stackIndex_;
};
