/*
 * Lays out one scroll view per component side by side, under the selection band, and builds them
 * lazily: the first layout or query loads components from the data source. Each wheel pads its
 * content so any row can sit in the middle, keeps row views only for rows in sight and pools the
 * rest, and when a drag, deceleration or tap animation ends it snaps to the nearest row and tells
 * the picker, which tells the delegate. Setting the data source or delegate marks the picker
 * unloaded so the next layout rebuilds.
 */
#include "Platform/UIKit/UIPickerView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(UIPickerView)

double UIPickerViewDelegate::pickerViewWidthForComponent(UIPickerView* pickerView, int64_t component) {
    return pickerView->defaultWidthForComponent(component);
}

double UIPickerViewDelegate::pickerViewRowHeightForComponent(UIPickerView*, int64_t) {
    return UIPickerView::kDefaultRowHeight;
}

// One wheel: a scroll view whose rows pass the band across the middle.
class UIPickerComponentView : public UIScrollView, public UIScrollViewDelegate {
public:
    // The wheel is its own scroll delegate, so it hears when drags, decelerations and animations
    // end; the picker is held weakly.
    UIPickerComponentView(UIPickerView* picker, int64_t component) : picker_(picker), component_(component) {
        setDelegate(this);
        setShowsVerticalScrollIndicator(false);
        setShowsHorizontalScrollIndicator(false);
        setAlwaysBounceVertical(true);
        setBackgroundColor(UIColor::whiteColor());
    }

    int64_t rows() const { return rows_; }
    // selected_ itself stays clamped to at least 0, so -1 is produced only here for a wheel with
    // no rows.
    int64_t selected() const { return rows_ > 0 ? selected_ : -1; }
    double rowHeight() const { return rowHeight_; }

    void reload() {
        auto* picker = picker_.get();
        if (!picker) return;
        auto* ds = picker->dataSource();
        auto* dl = picker->delegate();
        // A negative row count counts as zero, and no data source means no rows.
        rows_ = ds ? std::max<int64_t>(0, ds->pickerViewNumberOfRowsInComponent(picker, component_)) : 0;
        double h = dl ? dl->pickerViewRowHeightForComponent(picker, component_) : UIPickerView::kDefaultRowHeight;
        // A non-finite or non-positive row height falls back to 44, so the divisions by rowHeight_
        // elsewhere never see zero.
        rowHeight_ = std::isfinite(h) && h > 0 ? h : UIPickerView::kDefaultRowHeight;
        // Every row view goes back to the pool, since the rows may have changed; layoutSubviews
        // makes those in sight again.
        for (auto& [row, view] : rowViews_) {
            view->removeFromSuperview();
            reusable_.push_back(view);
        }
        rowViews_.clear();
        // Keeps the selection within the new rows, e.g. row 7 becomes 4 when five rows remain, and
        // 0 when none do.
        selected_ = std::clamp<int64_t>(selected_, 0, std::max<int64_t>(0, rows_ - 1));
        place();
        setNeedsLayout();
    }

    // Size, insets and offset for the height of the wheel.
    void place() {
        // The padding centres a row: a 216-point wheel with 44-point rows gets 86 above and below,
        // so offset -86 shows row 0 in the middle.
        double pad = std::max(0.0, (bounds().size.height - rowHeight_) / 2);
        setContentInset(UIEdgeInsetsMake(pad, 0, pad, 0));
        setContentSize({bounds().size.width, double(rows_) * rowHeight_});
        stopScrolling();
        setContentOffset({0, offsetForRow(selected_)});
    }

    double offsetForRow(int64_t row) const { return double(row) * rowHeight_ - contentInset().top; }

    int64_t rowAtOffset() const {
        if (rows_ == 0) return 0;
        // Rounds to the nearest row: with 44-point rows and an 86 inset, offset -60 gives 26 / 44
        // ≈ 0.59, which rounds to row 1.
        auto r = int64_t(std::lround((contentOffset().y + contentInset().top) / rowHeight_));
        return std::clamp<int64_t>(r, 0, rows_ - 1);
    }

    void select(int64_t row, bool animated) {
        if (rows_ == 0) return;
        selected_ = std::clamp<int64_t>(row, 0, rows_ - 1);
        // A move from code clears userMove_, so the end of its animation reports nothing to the
        // delegate.
        userMove_ = false;
        setContentOffsetAnimated({0, offsetForRow(selected_)}, animated);
    }

    std::shared_ptr<UIView> viewForRow(int64_t row) {
        // Lays out first so the rows now in sight have views.
        layoutIfNeeded();
        auto it = rowViews_.find(row);
        return it == rowViews_.end() ? nullptr : it->second;
    }

    void layoutSubviews() override {
        auto* picker = picker_.get();
        if (!picker) return;
        CGRect visible = bounds();
        // The rows whose extent meets the visible bounds; with no rows last is -1 and the loop
        // below makes nothing.
        int64_t first = std::max<int64_t>(0, int64_t(std::floor(visible.origin.y / rowHeight_)));
        int64_t last = std::min<int64_t>(rows_ - 1, int64_t(std::floor(CGRectGetMaxY(visible) / rowHeight_)));
        // Row views that left sight are removed and pooled for reuse.
        for (auto it = rowViews_.begin(); it != rowViews_.end();) {
            if (it->first >= first && it->first <= last) {
                ++it;
                continue;
            }
            it->second->removeFromSuperview();
            reusable_.push_back(it->second);
            it = rowViews_.erase(it);
        }
        auto* dl = picker->delegate();
        for (int64_t r = first; r <= last; ++r) {
            if (rowViews_.count(r)) continue;
            std::shared_ptr<UIView> reuse;
            // The most recently pooled view is offered for this row.
            if (!reusable_.empty()) {
                reuse = reusable_.back();
                reusable_.pop_back();
            }
            std::shared_ptr<UIView> view = dl ? dl->pickerViewViewForRowForComponentReusingView(picker, r, component_, reuse) : nullptr;
            // With no delegate view the row becomes a centred bold label, reusing the pooled view
            // when it is a label; no title shows as empty text.
            if (!view) {
                auto label = std::dynamic_pointer_cast<UILabel>(reuse);
                if (!label) label = std::make_shared<UILabel>(CGRectZero);
                label->setTextAlignment(UITextAlignmentCenter);
                label->setBackgroundColor(UIColor::clearColor());
                label->setFont(UIFont::boldSystemFontOfSize(20));
                label->setUserInteractionEnabled(false);
                auto title = dl ? dl->pickerViewTitleForRowForComponent(picker, r, component_) : std::nullopt;
                label->setText(title.value_or(""));
                view = label;
            }
            // Rows stack from y 0 in the wheel's content, each one row high across the wheel's
            // width.
            view->setFrame(CGRectMake(0, double(r) * rowHeight_, bounds().size.width, rowHeight_));
            addSubview(view);
            rowViews_[r] = view;
        }
    }

    // ---- the wheel comes to rest on a row
    void scrollViewDidEndDraggingWillDecelerate(UIScrollView*, bool decelerate) override {
        // A drag released without momentum settles now; otherwise settling waits for the
        // deceleration to end.
        if (!decelerate) settle();
    }
    void scrollViewDidEndDecelerating(UIScrollView*) override { settle(); }
    void scrollViewDidEndScrollingAnimation(UIScrollView*) override {
        // Only animations started by a user's move (settle or tap) report a selection; those from
        // select do not.
        if (userMove_) finish();
    }

    void touchesEnded(const UITouchSet& touches, UIEvent*) override {
        if (touches.empty() || rows_ == 0) return;
        // The touch is in the same space as the row frames, so dividing by the row height gives
        // the tapped row.
        auto r = int64_t(std::floor(touches.front()->locationInView(this).y / rowHeight_));
        // Taps below or above the rows, or on the selected row, do nothing.
        if (r < 0 || r >= rows_ || r == selected_) return;
        userMove_ = true;
        setContentOffsetAnimated({0, offsetForRow(r)}, true);
    }

private:
    void settle() {
        if (rows_ == 0) return;
        userMove_ = true;
        double target = offsetForRow(rowAtOffset());
        // Within half a point of the row it finishes at once; otherwise it animates there, and
        // userMove_ makes the end of that animation finish.
        if (std::fabs(contentOffset().y - target) > 0.5) setContentOffsetAnimated({0, target}, true);
        else finish();
    }
    void finish() {
        userMove_ = false;
        selected_ = rowAtOffset();
        // The selection is read from where the wheel came to rest and then reported through the
        // picker.
        if (auto* picker = picker_.get()) picker->wheelDidSettle(component_, selected_);
    }

    WeakRef<UIPickerView> picker_;
    int64_t component_;
    int64_t rows_ = 0, selected_ = 0;
    double rowHeight_ = UIPickerView::kDefaultRowHeight;
    bool userMove_ = false;
    std::map<int64_t, std::shared_ptr<UIView>> rowViews_;
    // Views of rows that left sight, waiting to be handed to the delegate or reused as labels.
    std::vector<std::shared_ptr<UIView>> reusable_;
};

// The selection band: a tinted glass bar one row high across the middle of the wheels,
// edged above and below by a darker line; touches pass through it to the wheels.
class UIPickerSelectionBand : public UIView {
public:
    UIPickerSelectionBand() : UIView(CGRectZero) {
        setUserInteractionEnabled(false);
        setOpaque(false);
        setBackgroundColor(UIColor::clearColor());
    }

    // Fills the band with the translucent tint, then draws a one-point edge line along its top and
    // bottom.
    void drawRect(const CGRect&) override {
        CGContext* context = UIGraphicsGetCurrentContext();
        if (!context) return;
        const CGRect b = bounds();
        UIColor::colorWithRedGreenBlueAlpha(UIPickerView::kBandRed, UIPickerView::kBandGreen, UIPickerView::kBandBlue,
                                            UIPickerView::kBandAlpha)
            ->setFill();
        context->fillRect(b);
        UIColor::colorWithRedGreenBlueAlpha(UIPickerView::kBandEdgeRed, UIPickerView::kBandEdgeGreen,
                                            UIPickerView::kBandEdgeBlue, 1)
            ->setFill();
        context->fillRect(CGRectMake(0, 0, b.size.width, 1));
        context->fillRect(CGRectMake(0, b.size.height - 1, b.size.width, 1));
    }
};

UIPickerView::UIPickerView() : UIPickerView(CGRectMake(0, 0, 320, kDefaultHeight)) {}

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithWhiteAlpha(0.3, 1));
    // Clipping keeps wheel content scrolled past the top or bottom from drawing outside the
    // picker.
    setClipsToBounds(true);
    band_ = std::make_shared<UIPickerSelectionBand>();
    // Hidden until showsSelectionIndicator is turned on; wheels are inserted below it so it stays
    // on top.
    band_->setHidden(true);
    addSubview(band_);
}

void UIPickerView::setShowsSelectionIndicator(bool s) {
    showsSelectionIndicator_ = s;
    band_->setHidden(!s);
    setNeedsLayout();
}

std::shared_ptr<UIView> UIPickerView::selectionBand() const { return band_; }

void UIPickerView::setDataSource(WeakDelegate<UIPickerViewDataSource> d) {
    dataSource_ = std::move(d);
    // Clearing loaded_ defers the rebuild to the next layout, so setting both data source and
    // delegate costs one rebuild.
    loaded_ = false;
    setNeedsLayout();
}

void UIPickerView::setDelegate(WeakDelegate<UIPickerViewDelegate> d) {
    delegate_ = std::move(d);
    loaded_ = false;
    setNeedsLayout();
}

void UIPickerView::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    rebuild();
}

void UIPickerView::rebuild() {
    // Holds a strong reference while the data source is called, so a callback that drops the
    // picker does not destroy it mid-rebuild.
    auto keep = weak_from_this().lock();
    auto* ds = dataSource_.get();
    int64_t count = ds ? std::max<int64_t>(0, ds->numberOfComponentsInPickerView(this)) : 0;
    // Surplus wheels are dropped from the end; new ones are appended with their component index
    // below the band.
    while (int64_t(wheels_.size()) > count) {
        wheels_.back()->removeFromSuperview();
        wheels_.pop_back();
    }
    while (int64_t(wheels_.size()) < count) {
        auto w = std::make_shared<UIPickerComponentView>(this, int64_t(wheels_.size()));
        insertSubviewBelowSubview(w, band_);
        wheels_.push_back(w);
    }
    // Frames the wheels before reloading them, so each wheel's padding uses its real height.
    layoutSubviews();
    for (auto& w : wheels_) w->reload();
    placeBand();
}

int64_t UIPickerView::numberOfComponents() {
    ensureLoaded();
    return int64_t(wheels_.size());
}

UIPickerComponentView* UIPickerView::wheel(int64_t c) {
    ensureLoaded();
    // Every query loads first; an out-of-range component gives null, which the callers turn into
    // 0, -1 or null.
    return c >= 0 && c < int64_t(wheels_.size()) ? wheels_[size_t(c)].get() : nullptr;
}

int64_t UIPickerView::numberOfRowsInComponent(int64_t c) {
    auto* w = wheel(c);
    return w ? w->rows() : 0;
}

double UIPickerView::defaultWidthForComponent(int64_t) {
    auto* ds = dataSource_.get();
    // Shares what is left after a 4-point gap at each side and between wheels, e.g. 320 points and
    // 3 components give (320 - 16) / 3 ≈ 101.3; fewer than one component counts as one.
    int64_t count = ds ? std::max<int64_t>(1, ds->numberOfComponentsInPickerView(this)) : 1;
    return std::max(0.0, (bounds().size.width - kComponentGap * double(count + 1)) / double(count));
}

CGSize UIPickerView::rowSizeForComponent(int64_t c) {
    auto* w = wheel(c);
    return w ? CGSize{w->bounds().size.width, w->rowHeight()} : CGSizeZero;
}

int64_t UIPickerView::selectedRowInComponent(int64_t c) {
    auto* w = wheel(c);
    return w ? w->selected() : -1;
}

void UIPickerView::selectRowInComponentAnimated(int64_t row, int64_t c, bool animated) {
    if (auto* w = wheel(c)) w->select(row, animated);
}

void UIPickerView::reloadAllComponents() {
    // Rebuilds at once and marks the picker loaded, so the next layout does not rebuild again.
    loaded_ = true;
    rebuild();
}

void UIPickerView::reloadComponent(int64_t c) {
    if (auto* w = wheel(c)) w->reload();
    // A reload can change the row height, so the band is placed again for the tallest wheel.
    placeBand();
}

std::shared_ptr<UIView> UIPickerView::viewForRowForComponent(int64_t row, int64_t c) {
    auto* w = wheel(c);
    return w ? w->viewForRow(row) : nullptr;
}

// wheel loads and checks the range, so the index is valid whenever it is used.
std::shared_ptr<UIView> UIPickerView::componentView(int64_t c) { return wheel(c) ? wheels_[size_t(c)] : nullptr; }

void UIPickerView::layoutSubviews() {
    // The first layout only loads; rebuild lays the wheels out itself.
    if (!loaded_) {
        ensureLoaded();
        return;
    }
    CGRect b = bounds();
    auto* dl = delegate_.get();
    double x = kComponentGap;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        double w = dl ? dl->pickerViewWidthForComponent(this, int64_t(i)) : defaultWidthForComponent(int64_t(i));
        // Non-finite or negative widths become 0; wheels run left to right with a 4-point gap
        // before each.
        if (!std::isfinite(w) || w < 0) w = 0;
        CGRect f = CGRectMake(x, 0, w, b.size.height);
        // Only a changed frame places a wheel again, since place stops scrolling and jumps to the
        // selected row.
        if (wheels_[i]->frame() != f) {
            wheels_[i]->setFrame(f);
            wheels_[i]->place();
        }
        x += w + kComponentGap;
    }
    placeBand();
}

void UIPickerView::placeBand() {
    // One row high (the tallest wheel's) across the middle; the wheels lie below it.
    double row = 0;
    for (auto& wheel : wheels_) row = std::max(row, wheel->rowHeight());
    if (row <= 0) row = kDefaultRowHeight;
    CGRect b = bounds();
    // Centred vertically and rounded to whole points, e.g. a 216-point picker with 44-point rows
    // puts the band at y 86.
    const CGRect frame = CGRectMake(0, std::round((b.size.height - row) / 2), b.size.width, row);
    if (band_->frame() != frame) band_->setFrame(frame);
}

void UIPickerView::wheelDidSettle(int64_t component, int64_t row) {
    // Keeps the picker alive while the delegate runs.
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->pickerViewDidSelectRowInComponent(this, row, component);
}
