/*
 * Shows an order's pictures in a horizontal scroll view inside the content view. setObject
 * discards the previous picture views and builds one per URL, while layoutSubviews keeps the
 * scroll view's width in step with the cell. Row height depends only on the item's needBorder.
 */
#include "QDTraceMultipleOrdersCell.h"

#include "QDTraceCellParts.h"
#include "QDTraceMultipleOrdersItem.h"
#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScrollView.h"

QD_IMPLEMENT_CLASS(QDTraceMultipleOrdersCell)

namespace {
constexpr double kMultipleOrdersInsetX = 12, kMultipleOrdersFramedTop = 12;
}  // namespace

QDTraceMultipleOrdersCell::QDTraceMultipleOrdersCell() {
    // What the row does not draw shows the table's background.
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    // The base cell's own image view stays hidden so only the strip shows.
    remoteImageView()->setHidden(true);
    scrollView_ = std::make_shared<UIScrollView>(
        CGRectMake(kMultipleOrdersInsetX, 0, bounds().size.width - 2 * kMultipleOrdersInsetX, kRowHeight));
    scrollView_->setScrollEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    contentView()->addSubview(scrollView_);
}

void QDTraceMultipleOrdersCell::setObject(std::shared_ptr<NSObject> object) {
    // The same object is never rebuilt, so changing needBorder or the images on the shown item has
    // no effect until a different object is set.
    if (object == this->object()) return;
    // The base subtitle cell would load a picture into its own image view.
    TableLinkedItemCell::setObject(object);
    // Cells are reused, so old pictures are removed first; otherwise new ones would stack on them.
    for (const auto& view : pictureViews_) view->removeFromSuperview();
    pictureViews_.clear();
    scrollView_->setContentSize(CGSizeZero);
    auto item = std::dynamic_pointer_cast<QDTraceMultipleOrdersItem>(object);
    // An object of another class is drawn unframed with an empty strip.
    const bool framed = item && item->needBorder();
    QDTraceCellParts::setFramed(*contentView(), framed);
    if (!item) return;
    const double top = framed ? kMultipleOrdersFramedTop : 0;
    for (size_t k = 0; k < item->imagesArray().size(); ++k) {
        // Pictures sit 58 apart: the third is at x = 116, and the content width then becomes 116 +
        // 46 = 162.
        const double x = double(k) * kPictureStep;
        auto picture = QDTraceCellParts::orderPictureView(CGPointMake(x, top), item->imagesArray()[k]);
        scrollView_->addSubview(picture);
        pictureViews_.push_back(picture);
        // Updated on each pass so it ends covering the last picture; with no URLs it stays zero.
        scrollView_->setContentSize(CGSizeMake(x + QDTraceCellParts::kOrderPictureSide, QDTraceCellParts::kOrderPictureSide));
    }
}

void QDTraceMultipleOrdersCell::layoutSubviews() {
    TableSubtitleItemCell::layoutSubviews();
    // Recomputed because the width known in the constructor can differ from the laid-out width.
    scrollView_->setFrame(CGRectMake(kMultipleOrdersInsetX, 0, bounds().size.width - 2 * kMultipleOrdersInsetX, kRowHeight));
}

double QDTraceMultipleOrdersCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDTraceMultipleOrdersItem>(object);
    return item && item->needBorder() ? kFramedRowHeight : kRowHeight;
}
