// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#include "TTileRepainter.h"

#include "Platform.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// Copies parts of tiles onto the window's backing store. Where the painter draws straight
// into a 32-bit image at the tiles' resolution, as Qt's raster backing stores are, the rows are
// copied directly: through the painter, a region of many rectangles as the paint's clip makes
// every image take Qt's slow path of clipped spans. Elsewhere the painter draws them.
class TileWriter {
public:
    explicit TileWriter(QPainter &painter) : painter_(&painter)
    {
        QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        const QTransform transform = painter.deviceTransform();
        if (!device || device->devType() != QInternal::Image || transform.type() > QTransform::TxTranslate)
            return;
        const QPoint offset(qRound(transform.dx()), qRound(transform.dy()));
        if (QPointF(offset) == QPointF(transform.dx(), transform.dy()))
            writeInto(*static_cast<QImage *>(device), offset);
    }

    // Writes into `image` (form coordinates) without a painter; see writesDirectly().
    explicit TileWriter(QImage &image) { writeInto(image, QPoint()); }

    bool writesDirectly() const { return bits_ != nullptr; }

    // Copies `part` (form coordinates, inside `box`) of the tile of the control with that box.
    void copy(const TTile &tile, const QRect &box, const QRect &part)
    {
        if (!bits_) {
            const QImage image(tile.bits, tile.size.width(), tile.size.height(), tile.bytesPerLine,
                               QImage::Format_RGB32);
            painter_->drawImage(part.topLeft(), image, part.translated(-box.topLeft()));
            return;
        }
        const QRect to = part.translated(offset_) & bounds_;
        if (to.isEmpty())
            return;
        const QPoint from = to.topLeft() - offset_ - box.topLeft();
        const auto bytes = std::size_t(to.width()) * 4;
        uchar *into = bits_ + to.top() * stride_ + std::ptrdiff_t(to.left()) * 4;
        const uchar *source = tile.bits + from.y() * tile.bytesPerLine + std::ptrdiff_t(from.x()) * 4;
        for (int row = 0; row < to.height(); ++row, into += stride_, source += tile.bytesPerLine)
            std::memcpy(into, source, bytes);
    }

private:
    void writeInto(QImage &image, QPoint offset)
    {
        const bool format =
            image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
        // bits() on an image that shares its pixels would copy them away from the window.
        if (!format || image.devicePixelRatio() != 1.0 || !image.isDetached())
            return;
        bits_ = image.bits();
        stride_ = image.bytesPerLine();
        bounds_ = image.rect();
        offset_ = offset;
    }

    QPainter *painter_ = nullptr;
    uchar *bits_ = nullptr; // the backing store's pixels where they are written directly
    qsizetype stride_ = 0;
    QRect bounds_;
    QPoint offset_;
};

} // namespace

TTileRepainter::TTileRepainter(QWidget &window, const std::vector<TGraphicControl *> &controls,
                               std::function<void()> written)
    : window_(window), controls_(controls), written_(std::move(written))
{
}

TTileRepainter::~TTileRepainter() = default;

void TTileRepainter::invalidate(TGraphicControl *control)
{
    // The first box asks for the flush of the boxes collected until then. From Qt it asks for a
    // paint, and the flush runs just before that paint; where the boxes can go to the window
    // without Qt's painting, it asks for nothing from Qt and the flush runs once the program is
    // back in its event loop. (The form asks nothing while its window cannot be seen.)
    if (invalid_.empty()) {
        // Made once per native window: a window made anew (after the window system lost the
        // old one, say) gets a writer of its own.
        if (!windowWriterChecked_ || (windowWriter_ && windowWriter_->window() != window_.internalWinId())) {
            windowWriterChecked_ = true;
            windowWriter_ = platform().windowWriter(&window_);
        }
        if (windowWriter_)
            QMetaObject::invokeMethod(
                &window_, [this] { flush(); }, Qt::QueuedConnection);
        else
            window_.update(control->BoundsRect());
    }
    invalid_.push_back(control);
}

void TTileRepainter::flush()
{
    if (invalid_.empty())
        return;
    std::vector<QRect> boxes;
    boxes.reserve(invalid_.size());
    for (const TGraphicControl *control : invalid_)
        boxes.push_back(control->BoundsRect());
    const QRegion region = unionOfBoxes(std::move(boxes));
    if (tileControls_.empty() && writeToWindow(region)) {
        invalid_.clear();
        return;
    }
    // If the controls have tiles, a repaint of exactly this region is made of tiles alone; see
    // paint(). A second batch before the paint makes a larger region, painted layer by layer.
    tileRegion_ = tileControls_.empty() ? region : QRegion();
    tileControls_.insert(tileControls_.end(), invalid_.begin(), invalid_.end());
    invalid_.clear();
    window_.update(region);
}

void TTileRepainter::forget(const TGraphicControl *control)
{
    std::erase(invalid_, control);
    std::erase(tileControls_, control);
    tileRegion_ = QRegion(); // made with the control's box: no longer all tiles
    overlaps_.clear();
}

std::vector<TGraphicControl *> TTileRepainter::takeChanged()
{
    // The changed controls are painted layer by layer: a later paint of their region alone has
    // nothing left to copy, and must be painted as any other.
    tileRegion_ = QRegion();
    return std::exchange(tileControls_, {});
}

// The union of boxes in the form Qt keeps a region in: horizontal bands, each a sorted list of
// disjoint spans that do not touch, and no two touching bands with the same spans. Built in one
// sweep, where adding the boxes to a region one at a time costs a pass over the region each.
QRegion TTileRepainter::unionOfBoxes(std::vector<QRect> boxes)
{
    std::erase_if(boxes, [](const QRect &box) { return box.isEmpty(); });
    std::sort(boxes.begin(), boxes.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    std::vector<int> edges;
    edges.reserve(boxes.size() * 2);
    for (const QRect &box : boxes) {
        edges.push_back(box.top());
        edges.push_back(box.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<QRect> rects;
    std::vector<const QRect *> crossing; // the boxes that reach into the current band
    std::vector<std::pair<int, int>> spans;
    std::vector<std::pair<int, int>> previousSpans;
    std::size_t next = 0;
    std::size_t previousFirst = 0;
    int previousEnd = INT_MIN;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e];
        const int end = edges[e + 1];
        while (next < boxes.size() && boxes[next].top() <= top)
            crossing.push_back(&boxes[next++]);
        std::erase_if(crossing, [top](const QRect *box) { return box->bottom() < top; });
        spans.clear();
        for (const QRect *box : crossing)
            spans.emplace_back(box->left(), box->right());
        std::sort(spans.begin(), spans.end());
        std::size_t merged = 0;
        for (const auto &span : spans) {
            if (merged > 0 && span.first <= spans[merged - 1].second + 1)
                spans[merged - 1].second = std::max(spans[merged - 1].second, span.second);
            else
                spans[merged++] = span;
        }
        spans.resize(merged);
        if (spans.empty()) {
            previousEnd = INT_MIN;
        } else if (previousEnd == top && spans == previousSpans) {
            for (std::size_t k = previousFirst; k < rects.size(); ++k)
                rects[k].setBottom(end - 1);
            previousEnd = end;
        } else {
            previousFirst = rects.size();
            for (const auto &[left, right] : spans)
                rects.emplace_back(QPoint(left, top), QPoint(right, end - 1));
            previousSpans = spans;
            previousEnd = end;
        }
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

void TTileRepainter::findOverlaps()
{
    overlaps_.assign(controls_.size(), {});
    stackIndex_.clear();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        stackIndex_[controls_[i]] = i;
        for (std::size_t j = 0; j < controls_.size(); ++j) {
            if (j != i && controls_[i]->BoundsRect().intersects(controls_[j]->BoundsRect()))
                overlaps_[i].push_back(j);
        }
    }
}

// A region made of the boxes of controls with tiles (the lamps, when only lamps changed) is
// repainted by copying tiles, bottom to top: the whole tile of each control that changed, and
// of each other control the parts that lie in a changed box beneath it. A tile holds
// everything beneath its control, so the topmost control over a pixel writes it last and
// right, and the background, the photograph and lower lamps need no painting of their own. A
// control without a tile that lies above a tile is painted over it as usual; below every
// tile, it is in them. False where a changed control has no tile.
bool TTileRepainter::plan(const std::vector<TGraphicControl *> &changedControls, qreal ratio, std::vector<Step> &steps)
{
    if (overlaps_.size() != controls_.size())
        findOverlaps();
    std::vector<char> changed(controls_.size(), 0);
    std::vector<TTile> tiles(controls_.size());
    for (TGraphicControl *control : changedControls) {
        const auto index = stackIndex_.find(control);
        if (index == stackIndex_.end())
            return false;
        tiles[index->second] = control->tile(ratio);
        if (!tiles[index->second])
            return false;
        changed[index->second] = 1;
    }
    steps.clear();
    bool tileBelow = false;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        // A control that did not change matters only over a changed box beneath it: over one
        // above it, the tile of that control, copied later, already holds it.
        const bool overChange = std::any_of(overlaps_[i].begin(), overlaps_[i].end(),
                                            [&](std::size_t j) { return j < i && changed[j] != 0; });
        if (!changed[i] && !overChange)
            continue;
        TGraphicControl *control = controls_[i];
        const TTile tile = changed[i] ? tiles[i] : control->tile(ratio);
        if (!tile) {
            if (tileBelow)
                steps.push_back({control, {}, {}, {}});
            continue;
        }
        tileBelow = true;
        const QRect box = control->BoundsRect();
        if (changed[i]) {
            steps.push_back({nullptr, tile, box, box});
            continue;
        }
        for (std::size_t j : overlaps_[i]) {
            if (j < i && changed[j])
                steps.push_back({nullptr, tile, box, box & controls_[j]->BoundsRect()});
        }
    }
    return true;
}

bool TTileRepainter::paint(QPainter &painter, const QRegion &region)
{
    if (tileRegion_.isEmpty() || region != tileRegion_)
        return false;
    tileRegion_ = QRegion();
    std::vector<Step> steps;
    if (!plan(tileControls_, painter.device()->devicePixelRatioF(), steps))
        return false; // the caller paints layer by layer
    tileControls_.clear();
    TileWriter writer(painter);
    for (const Step &step : steps) {
        if (step.painted)
            step.painted->paint(painter, region);
        else
            writer.copy(step.tile, step.box, step.part);
    }
    return true;
}

// The same repaint done outside Qt's painting, where the platform can send pixels to the window itself: the tiles
// go into the backing store between Qt's calls that open and close a paint there, and from
// it to the window inline (see Platform::windowWriter). False, with nothing written, where the
// window cannot take it that way or the region is not tiles alone; it is then repainted
// through Qt as usual.
bool TTileRepainter::writeToWindow(const QRegion &region)
{
    QWindow *window = window_.windowHandle();
    QBackingStore *store = window_.backingStore();
    if (!windowWriter_ || windowWriter_->window() != window_.internalWinId() || !window || !window->isExposed() ||
        !window_.isVisible() || window_.isMinimized() || !store || window_.devicePixelRatioF() != 1.0)
        return false;
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto &image = *static_cast<QImage *>(device);
    std::vector<Step> steps;
    if (!image.rect().contains(window_.rect()) || !plan(invalid_, 1.0, steps) ||
        std::any_of(steps.begin(), steps.end(), [](const Step &step) { return step.painted != nullptr; }))
        return false;
    TileWriter writer(image);
    if (!writer.writesDirectly())
        return false;
    store->beginPaint(region);
    for (const Step &step : steps)
        writer.copy(step.tile, step.box, step.part);
    store->endPaint();
    windowWriter_->put(image, region);
    written_();
    return true;
}
