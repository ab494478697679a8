/*
 * Implements a horizontal scroller that recycles its column views. reloadData and layoutSubviews
 * fill the cached column count, the content width and originPointList_, the left edge of each
 * column. layoutSubviews then calls addSubviewsOnScreen, which works out the visible index range,
 * moves views outside it into pools keyed by reuse identifier, and asks the data source for each
 * visible column that is still missing. selectedIndex_ is applied to views as they appear and on
 * taps. The delegate and data source are held weakly and locked for each call; when either is
 * gone, the defaults of 100 points and 0 columns apply.
 */
#include "QDXHorizontalScrollView.h"

#include <algorithm>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(QDXHorizontalScrollView)

QDXHorizontalScrollView::QDXHorizontalScrollView(const CGRect& frame) : UIScrollView(frame) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

double QDXHorizontalScrollView::columnWidthAtIndex(unsigned index) {
    // Without a delegate every column is 100 points wide.
    if (auto delegate = viewDelegate_.lock()) return delegate->horizontalScrollViewWidthForColumnAtIndex(this, index);
    return QDXHorizontalScrollViewDelegate::kDefaultColumnWidth;
}

unsigned QDXHorizontalScrollView::numberOfColumns() {
    auto source = viewDataSource_.lock();
    return source ? source->numberOfColumnsInHorizontalScrollView(this) : 0;
}

double QDXHorizontalScrollView::contentSizeWidth() {
    // Also refreshes numberOfColumns_, which calculateAllItemsOrigin reads, so this call has to
    // come first.
    numberOfColumns_ = numberOfColumns();
    double width = 0;
    for (unsigned i = 0; i < numberOfColumns_; ++i) width += columnWidthAtIndex(i);
    return width;
}

void QDXHorizontalScrollView::calculateAllItemsOrigin() {
    originPointList_.clear();
    double x = 0;
    // Example: widths 100, 120 and 80 give origins 0, 100 and 220.
    for (unsigned i = 0; i < numberOfColumns_; ++i) {
        originPointList_.push_back(x);
        x += columnWidthAtIndex(i);
    }
}

void QDXHorizontalScrollView::reloadData() {
    // Emptying the pools too means no view from before the reload is handed out again.
    for (auto& [index, view] : onScreenViewDic_) view->removeFromSuperview();
    onScreenViewDic_.clear();
    offScreenViewDic_.clear();
    const double width = contentSizeWidth();
    // The content is exactly as high as the view, so there is no vertical scrolling.
    setContentSize(CGSizeMake(width, bounds().size.height));
    calculateAllItemsOrigin();
    setNeedsLayout();
}

void QDXHorizontalScrollView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    // If reloadData was never called, the first layout fetches the count itself.
    if (numberOfColumns_ == 0) numberOfColumns_ = numberOfColumns();
    if (contentSize().width == 0) {
        // Setting an unchanged size would ask for another layout.
        const CGSize size = CGSizeMake(contentSizeWidth(), bounds().size.height);
        if (size != contentSize()) setContentSize(size);
    }
    // The origins are also computed lazily on that first layout.
    if (originPointList_.empty() && numberOfColumns_ > 0) calculateAllItemsOrigin();
    addSubviewsOnScreen();
}

// startIndex_ is the last column starting at or before the left edge; endIndex_ is the last column
// starting before the right edge. Example: origins 0, 100 and 220 with content 300, offset 150 and
// width 100 give left 150 and right 250, so columns 1 to 2.
void QDXHorizontalScrollView::calculateItemIndexRange() {
    const double offset = contentOffset().x;
    const double left = std::max(0.0, offset);
    const double right = std::min(offset + bounds().size.width, contentSize().width);
    // With no origins the range stays 0..0; the fill loop's bound on the origin count then adds
    // nothing.
    startIndex_ = endIndex_ = 0;
    for (unsigned i = 0; i < originPointList_.size(); ++i) {
        if (originPointList_[i] <= left) startIndex_ = i;
        if (originPointList_[i] < right) endIndex_ = i;
    }
}

void QDXHorizontalScrollView::addSubviewsOnScreen() {
    calculateItemIndexRange();
    // The range is empty when the right edge does not reach past the left edge.
    if (endIndex_ < startIndex_) return;
    for (auto it = onScreenViewDic_.begin(); it != onScreenViewDic_.end();) {
        if (it->first >= startIndex_ && it->first <= endIndex_) {
            ++it;
            continue;
        }
        auto view = it->second;
        // The view stays in its identifier's pool until the data source dequeues it or the next
        // reload empties the pools.
        offScreenViewDic_[view->reuseIdentifier()].push_back(view);
        it = onScreenViewDic_.erase(it);
        view->removeFromSuperview();
    }
    auto source = viewDataSource_.lock();
    if (!source) return;
    const size_t known = originPointList_.size();
    // Bounded by both the cached count and the origin count, since either may be out of step with
    // the other.
    for (unsigned i = startIndex_; i <= endIndex_ && i < numberOfColumns_ && i < known; ++i) {
        if (onScreenViewDic_.count(i)) continue;
        auto view = source->horizontalScrollViewViewForColumnAtIndex(this, i);
        if (!view) continue;
        // Reused views still carry their old selected state, so it is set from selectedIndex_ each
        // time.
        view->setSelected(int(i) == selectedIndex_);
        onScreenViewDic_[i] = view;
        view->setFrame(CGRectMake(originPointList_[i], 0, columnWidthAtIndex(i), bounds().size.height));
        addSubview(view);
    }
}

std::shared_ptr<UITableViewCell> QDXHorizontalScrollView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = offScreenViewDic_.find(identifier);
    if (it == offScreenViewDic_.end() || it->second.empty()) return nullptr;
    // The pool works last in, first out.
    auto view = it->second.back();
    it->second.pop_back();
    return view;
}

std::vector<std::shared_ptr<UITableViewCell>> QDXHorizontalScrollView::offScreenViewsWithIdentifier(
    const std::string& identifier) const {
    auto it = offScreenViewDic_.find(identifier);
    return it == offScreenViewDic_.end() ? std::vector<std::shared_ptr<UITableViewCell>>{} : it->second;
}

std::shared_ptr<UITableViewCell> QDXHorizontalScrollView::cellAtIndex(int index) const {
    // Covers the initial selectedIndex_ of -1.
    if (index < 0) return nullptr;
    auto it = onScreenViewDic_.find(unsigned(index));
    return it == onScreenViewDic_.end() ? nullptr : it->second;
}

void QDXHorizontalScrollView::selectCellAtIndex(int index) {
    // Changes only the on-screen views; the delegate is not told.
    if (auto old = cellAtIndex(selectedIndex_)) old->setSelected(false);
    if (auto now = cellAtIndex(index)) now->setSelected(true);
    // Stored even when the column is off screen; addSubviewsOnScreen applies it once the column
    // appears.
    selectedIndex_ = index;
}

void QDXHorizontalScrollView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // A tap on a column that reached the scroller (a drag cancels the column's touch).
    auto delegate = viewDelegate_.lock();
    // No delegate, no first touch, a touch that has not ended, or a touch on a control in a column
    // all go to the normal scroll-view handling.
    if (!delegate || touches.empty() || !touches.front() || touches.front()->phase() != UITouchPhaseEnded ||
        dynamic_cast<UIControl*>(touches.front()->view().get())) {
        UIScrollView::touchesEnded(touches, event);
        return;
    }
    const double x = touches.front()->locationInView(this).x;
    for (unsigned i = 0; i < originPointList_.size(); ++i) {
        const double origin = originPointList_[i];
        // Both bounds are strict, so a touch exactly on a column edge selects nothing.
        if (!(origin < x && x < origin + columnWidthAtIndex(i))) continue;
        // Holds the scroller alive while the delegate runs.
        auto keep = shared_from_this();
        // The delegate hears of the selection before the views change and before selectedIndex_ is
        // updated.
        delegate->horizontalScrollViewDidSelectColumnAtIndex(this, i);
        if (auto old = cellAtIndex(selectedIndex_)) old->setSelectedAnimated(false, true);
        if (auto now = cellAtIndex(int(i))) now->setSelectedAnimated(true, true);
        selectedIndex_ = int(i);
        return;
    }
}
