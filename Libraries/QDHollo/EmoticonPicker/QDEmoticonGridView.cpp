/*
 * Lays one page of emoticons out in a grid and turns touches into choices. The constructor builds
 * one QDEmoticonView per emoticon inside an inset container and lays them out. It puts a tap
 * recognizer on the container and a long-press recognizer on the grid itself. Both map the
 * finger's point, in container coordinates, to an index through emoticonIndexAtPoint, which uses
 * the same cell size as layoutSubviews, so hit-testing matches layout. A choice reaches the
 * delegate through select; the preview is made on the first long press and reused after.
 */
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonGridView.h"

#include <cmath>

#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonPreviewView.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonView.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

QD_REGISTER_CLASS(QDEmoticonGridView, b) {
    b.selector("handleTap:", &QDEmoticonGridView::handleTap);
    b.selector("handleLongPress:", &QDEmoticonGridView::handleLongPress);
}

namespace {

constexpr const char* kEmoticonPreviewBackground = "emoticon_preview_background.png";
// Where the preview's centre stands from the centre of the emoticon it shows.
constexpr CGSize kEmoticonPreviewOffset{8, -36};

}  // namespace

QDEmoticonGridView::QDEmoticonGridView(QDEmoticonArray emoticons)
    : QDEmoticonGridView(std::move(emoticons), kDefaultRowCount, kDefaultColumnCount) {}

// Row and column counts are raised to at least 1, since cellSize and the index arithmetic divide
// by them.
QDEmoticonGridView::QDEmoticonGridView(QDEmoticonArray emoticons, int rowCount, int columnCount)
    : UIView(CGRectMake(0, 0, kWidth, kHeight)),
      rowCount_(std::max(1, rowCount)),
      columnCount_(std::max(1, columnCount)),
      emoticons_(std::move(emoticons)) {
    // With the default 320 x 180 frame and an 8-point inset, the container is 304 x 164 and keeps
    // its margins as the grid's width changes.
    containerView_ = std::make_shared<UIView>(
        CGRectMake(kContainerInset, kContainerInset, kWidth - 2 * kContainerInset, kHeight - 2 * kContainerInset));
    containerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin |
                                        UIViewAutoresizingFlexibleBottomMargin);
    addSubview(containerView_);
    for (const auto& emoticon : emoticons_) {
        auto view = std::make_shared<QDEmoticonView>(emoticon);
        emoticonViews_.push_back(view);
        containerView_->addSubview(view);
    }
    // The tap recognizer sits on the container and the long press on the grid, but both actions
    // read locations in the container, so they agree on cells.
    tapRecognizer_ = std::make_shared<UITapGestureRecognizer>(this, "handleTap:");
    containerView_->addGestureRecognizer(tapRecognizer_);
    longPressRecognizer_ = std::make_shared<UILongPressGestureRecognizer>(this, "handleLongPress:");
    addGestureRecognizer(longPressRecognizer_);
    layoutSubviews();
}

CGSize QDEmoticonGridView::cellSize() const {
    CGSize container = containerView_->bounds().size;
    // With the defaults each cell is 304 / 7 ≈ 43.4 by 164 / 3 ≈ 54.7 points; the emoticon views
    // are stretched to this size rather than kept at their own 40 x 60.
    return {container.width / columnCount_, container.height / rowCount_};
}

void QDEmoticonGridView::layoutSubviews() {
    CGSize cell = cellSize();
    for (size_t i = 0; i < emoticonViews_.size(); ++i) {
        // Views fill row by row: with 7 columns, index 9 lands in column 2 of row 1. Only the
        // origin is floored, so neighbouring cells can overlap by a fraction of a point.
        double column = double(i % size_t(columnCount_)), row = double(i / size_t(columnCount_));
        emoticonViews_[i]->setFrame(
            CGRectMake(std::floor(column * cell.width), std::floor(row * cell.height), cell.width, cell.height));
    }
}

std::optional<size_t> QDEmoticonGridView::emoticonIndexAtPoint(CGPoint p) const {
    CGSize cell = cellSize();
    // Points outside the container, and a container too small to give a cell any size, yield no
    // index rather than dividing by zero.
    if (!CGRectContainsPoint(containerView_->bounds(), p) || cell.width <= 0 || cell.height <= 0) return std::nullopt;
    // With the default cells, the point (100, 60) gives column trunc(2.30) = 2 and row trunc(1.10)
    // = 1, so index 2 + 7 × 1 = 9.
    size_t index = size_t(std::trunc(p.x / cell.width)) + size_t(columnCount_) * size_t(std::trunc(p.y / cell.height));
    // A last page with fewer emoticons than cells leaves its trailing cells empty; points there
    // give no index.
    if (index >= emoticons_.size()) return std::nullopt;
    return index;
}

std::shared_ptr<QDEmoticon> QDEmoticonGridView::emoticonUnderRecognizer(const UIGestureRecognizer& recognizer) const {
    auto index = emoticonIndexAtPoint(recognizer.locationInView(containerView_.get()));
    return index ? emoticons_[*index] : nullptr;
}

void QDEmoticonGridView::select(const std::shared_ptr<QDEmoticon>& emoticon) {
    if (!emoticon) return;
    // Holds a strong reference to the grid for the delegate call, so a delegate that lets go of
    // the grid does not destroy it mid-call.
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->emoticonGridViewDidSelectEmoticon(this, emoticon);
}

void QDEmoticonGridView::handleTap(const std::shared_ptr<UITapGestureRecognizer>& recognizer) {
    // Only a finished tap chooses; every other state is ignored.
    if (!recognizer || recognizer->state() != UIGestureRecognizerStateEnded) return;
    select(emoticonUnderRecognizer(*recognizer));
}

void QDEmoticonGridView::previewEmoticonAt(CGPoint containerPoint) {
    // The preview is added to the grid rather than the container, so with its upward offset it can
    // stand above the emoticon's cell.
    if (!previewView_) {
        previewView_ = std::make_shared<QDEmoticonPreviewView>(
            CGRectMake(0, 0, QDEmoticonPreviewView::kWidth, QDEmoticonPreviewView::kHeight));
        previewView_->setBackgroundImage(holloImage(kEmoticonPreviewBackground));
        addSubview(previewView_);
    }
    auto index = emoticonIndexAtPoint(containerPoint);
    // Over an empty cell or outside the container the preview is hidden but kept, so it shows
    // again once the finger returns to an emoticon.
    if (!index) {
        previewView_->setHidden(true);
        return;
    }
    // Brings the emoticon views' frames up to date before their centres are read.
    layoutIfNeeded();
    const auto& view = emoticonViews_[*index];
    previewView_->setEmoticonImage(view->emoticon()->image());
    CGPoint centre = view->center();
    // For the first cell with default sizes the centre is about (21.7, 27.3), so the preview is
    // centred at about (29.7, -8.7).
    previewView_->setCenter({centre.x + kEmoticonPreviewOffset.width, centre.y + kEmoticonPreviewOffset.height});
    previewView_->setHidden(false);
    bringSubviewToFront(previewView_);
}

void QDEmoticonGridView::handleLongPress(const std::shared_ptr<UILongPressGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    switch (recognizer->state()) {
        // Every state up to Changed moves the preview to follow the finger.
        case UIGestureRecognizerStatePossible:
        case UIGestureRecognizerStateBegan:
        case UIGestureRecognizerStateChanged:
            previewEmoticonAt(recognizer->locationInView(containerView_.get()));
            break;
        // Lifting the finger hides the preview and chooses the emoticon under the lift point,
        // which may differ from where the press began; nothing is chosen over an empty cell.
        case UIGestureRecognizerStateEnded:
            if (previewView_) previewView_->setHidden(true);
            select(emoticonUnderRecognizer(*recognizer));
            break;
        // Cancelled or failed presses only hide the preview.
        default:
            if (previewView_) previewView_->setHidden(true);
            break;
    }
}
