// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// How a form repaints: the boxes its controls ask to have repainted, collected into one
// region, and the paint of a region, layer by layer or from the controls' tiles.
#include "TForm.h"
#include "TGraphicControl.h"
#include "TScale.h"
#include "X11WindowWriter.h"

#include <QBackingStore>

#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// The memory the window's first paint goes into is fresh: on X11 the 3 MB that Qt shares with
// the X server, which the paint writes page by page. In a virtual machine each first write to a
// page is a fault of some microseconds (750 of them, some 8 to 10 ms of CPU time, measured
// here). One request to the kernel makes them all present and writable at once: measured on a
// 3 MB shared buffer, 0.8 ms for the request and 3.3 ms for the first writes that remain (the
// machine's own cost of a page first used). A kernel older than 5.14 refuses the request, and
// the paint faults the pages in as before.
void prepareFreshPaintDevice(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto *image = static_cast<const QImage *>(device);
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const uchar *first = image->constBits();
    const std::uintptr_t intoPage = reinterpret_cast<std::uintptr_t>(first) % page;
    (void)madvise(const_cast<uchar *>(first - intoPage), intoPage + static_cast<std::uintptr_t>(image->sizeInBytes()),
                  MADV_POPULATE_WRITE); // advice only
}

// The union of boxes in the form Qt keeps a region in: horizontal bands, each a sorted list of
// disjoint spans that do not touch, and no two touching bands with the same spans. Built in one
// sweep, where adding the boxes to a region one at a time costs a pass over the region each.
QRegion unionOfBoxes(std::vector<QRect> boxes)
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

// Runs a form's flush of the boxes it has collected when Qt is about to handle its request to
// paint, before the form itself sees that request.
class FlushBeforePaint : public QObject {
public:
    FlushBeforePaint(QObject *form, std::function<void()> flush) : QObject(form), flush_(std::move(flush)) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            flush_();
        return false;
    }

private:
    std::function<void()> flush_;
};

} // namespace

void TForm::invalidateControl(TGraphicControl *control)
{
    // Until the window's first paint nothing of it is on the screen, and that paint paints it
    // all; a hidden window is painted whole when it is shown again.
    if (!painted_ || !isVisible())
        return;
    if (!flushFilter_) {
        flushFilter_ = new FlushBeforePaint(this, [this] { flushInvalidations(); });
        installEventFilter(flushFilter_);
    }
    // The first box asks for the flush of the boxes collected until then. From Qt it asks for a
    // paint, and the flush runs just before that paint; where the boxes can go to the window
    // without Qt's painting, it asks for nothing from Qt and the flush runs once the program is
    // back in its event loop. (A window that is not painted, minimised say, is still asked:
    // the list cannot grow without end.)
    if (invalid_.empty()) {
        // Made once per native window: a window made anew (after the window system lost the
        // old one, say) gets a writer of its own.
        if (!windowWriterChecked_ || (windowWriter_ && windowWriter_->window() != internalWinId())) {
            windowWriterChecked_ = true;
            windowWriter_ = X11WindowWriter::create(this);
        }
        if (windowWriter_)
            QMetaObject::invokeMethod(this, &TForm::flushInvalidations, Qt::QueuedConnection);
        else
            update(control->BoundsRect());
    }
    invalid_.push_back(control);
}

void TForm::flushInvalidations()
{
    if (invalid_.empty())
        return;
    std::vector<QRect> boxes;
    boxes.reserve(invalid_.size());
    for (const TGraphicControl *control : invalid_)
        boxes.push_back(control->BoundsRect());
    const QRegion region = unionOfBoxes(std::move(boxes));
    if (tileControls_.empty() && writeTilesToWindow(region)) {
        invalid_.clear();
        return;
    }
    // If the controls have tiles, a repaint of exactly this region is made of tiles alone; see
    // paintTiles(). A second batch before the paint makes a larger region, painted layer by layer.
    tileRegion_ = tileControls_.empty() ? region : QRegion();
    tileControls_.insert(tileControls_.end(), invalid_.begin(), invalid_.end());
    invalid_.clear();
    update(region);
}

void TForm::forgetRepaints(const TGraphicControl *control)
{
    std::erase(invalid_, control);
    std::erase(tileControls_, control);
    tileRegion_ = QRegion(); // made with the control's box: no longer all tiles
    overlaps_.clear();
    ++paintGeneration_; // tiles may hold the control, and shapes their lists of what lies beneath
}

void TForm::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    scalePainterDown(painter);
    if (!painted_)
        prepareFreshPaintDevice(painter);
    const QRegion &region = event->region();
    if (!paintTiles(painter, region)) {
        // What a changed control without tiles shows may lie in other controls' tiles.
        const qreal ratio = painter.device()->devicePixelRatioF();
        for (TGraphicControl *control : std::exchange(tileControls_, {})) {
            if (!control->tile(ratio))
                ++paintGeneration_;
        }
        paintControls(painter, region);
    }
    painted_ = true;
    emit repainted();
}

void TForm::changeEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange)
        ++paintGeneration_;
    QWidget::changeEvent(event);
}

void TForm::paintControls(QPainter &painter, const QRegion &region)
{
    // The background shows only where no control paints opaque pixels (the photograph covers
    // the whole window): filling it under them would be a pass over every pixel for nothing.
    QRegion background = region;
    for (const TGraphicControl *control : controls_) {
        const QRect opaque = control->opaqueRect();
        if (!opaque.isEmpty() && background.intersects(opaque))
            background -= opaque;
    }
    const QColor colour = toQColor(Color, palette());
    for (const QRect &rect : background)
        painter.fillRect(rect, colour);
    for (TGraphicControl *control : controls_) {
        if (region.intersects(control->BoundsRect()))
            control->paint(painter, region);
    }
}

void TForm::findOverlaps()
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
bool TForm::planTiles(const std::vector<TGraphicControl *> &changedControls, qreal ratio, std::vector<TileStep> &steps)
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

bool TForm::paintTiles(QPainter &painter, const QRegion &region)
{
    if (tileRegion_.isEmpty() || region != tileRegion_)
        return false;
    tileRegion_ = QRegion();
    std::vector<TileStep> steps;
    if (!planTiles(tileControls_, painter.device()->devicePixelRatioF(), steps))
        return false; // paintEvent() paints layer by layer
    tileControls_.clear();
    TileWriter writer(painter);
    for (const TileStep &step : steps) {
        if (step.painted)
            step.painted->paint(painter, region);
        else
            writer.copy(step.tile, step.box, step.part);
    }
    return true;
}

// The same repaint done outside Qt's painting, where the window is on an X server: the tiles
// go into the backing store between Qt's calls that open and close a paint there, and from
// it to the window inline (see X11WindowWriter). False, with nothing written, where the
// window cannot take it that way or the region is not tiles alone; it is then repainted
// through Qt as usual.
bool TForm::writeTilesToWindow(const QRegion &region)
{
    QWindow *window = windowHandle();
    QBackingStore *store = backingStore();
    if (!windowWriter_ || windowWriter_->window() != internalWinId() || !window || !window->isExposed() ||
        !isVisible() || isMinimized() || !store || devicePixelRatioF() != 1.0)
        return false;
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto &image = *static_cast<QImage *>(device);
    std::vector<TileStep> steps;
    if (!image.rect().contains(rect()) || !planTiles(invalid_, 1.0, steps) ||
        std::any_of(steps.begin(), steps.end(), [](const TileStep &step) { return step.painted != nullptr; }))
        return false;
    TileWriter writer(image);
    if (!writer.writesDirectly())
        return false;
    store->beginPaint(region);
    for (const TileStep &step : steps)
        writer.copy(step.tile, step.box, step.part);
    store->endPaint();
    windowWriter_->put(image, region);
    emit repainted();
    return true;
}
