/*
 * Lays out one grid row of item tiles, each covered by an invisible button with the same frame
 * that reports taps. setObject takes the row's QDItemListTableItem and passes its items to
 * setAuctions. refresh rebuilds tiles and buttons only when the item count changes, then fills
 * each tile. layoutSubviews spreads the tiles using the row item's numberOfItems. itemViews_ and
 * buttons_ are built, cleared and indexed together, and the tap handler relies on that.
 */
#include "QDXMultiItemViewCell.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "QDXItemView.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIViewController.h"

QD_REGISTER_CLASS(QDXMultiItemViewCell, b) {
    b.selector("auctionButtonClicked:", &QDXMultiItemViewCell::auctionButtonClicked);
}

namespace {

constexpr double kMultiItemSideMargin = 20;
constexpr double kMultiItemSingleSpacing = 20;
// The least room between two tiles, which keeps their titles apart.
constexpr double kMultiItemMinimumSpacing = 10;

}  // namespace

// n tiles need n·160 + (n - 1)·10 points, so the minimum spacing is added back to the room before
// dividing by 170. Example: row width 768 gives room 738 and floor(738 / 170) = 4. A room too
// small for one tile gives 0, which is raised to 1.
uint32_t QDXMultiItemViewCell::tilesFittingRowWidth(double rowWidth, uint32_t wanted) {
    const double room = rowWidth - 2 * kMultiItemSideMargin + kMultiItemMinimumSpacing;
    const double fitting = std::floor(room / (kTileImageViewSize + kMultiItemMinimumSpacing));
    return std::max<uint32_t>(1, std::min<uint32_t>(wanted, fitting > 0 ? uint32_t(fitting) : 0));
}

QDXMultiItemViewCell::QDXMultiItemViewCell() { setSelectionStyle(UITableViewCellSelectionStyleNone); }

void QDXMultiItemViewCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableViewCell::setObject(object);
    listItem_ = std::dynamic_pointer_cast<QDItemListTableItem>(object);
    setAuctions(listItem_ ? listItem_->items() : QDItemListTableItem::Items{});
}

void QDXMultiItemViewCell::setAuctions(QDItemListTableItem::Items auctions) {
    auctions_ = std::move(auctions);
    refresh();
}

void QDXMultiItemViewCell::refresh() {
    // When the count matches, the existing tiles are kept and only refilled. Each button is added
    // after its tile, so it lies on top and takes the taps.
    if (itemViews_.size() != auctions_.size()) {
        for (const auto& view : itemViews_) view->removeFromSuperview();
        for (const auto& button : buttons_) button->removeFromSuperview();
        itemViews_.clear();
        buttons_.clear();
        for (size_t i = 0; i < auctions_.size(); ++i) {
            auto tile = std::make_shared<QDXItemView>(CGRectZero);
            tile->setImageViewSize(kTileImageViewSize);
            auto button = UIButton::buttonWithType(UIButtonTypeCustom);
            button->addTargetActionForControlEvents(this, "auctionButtonClicked:", UIControlEventTouchUpInside);
            contentView()->addSubview(tile);
            contentView()->addSubview(button);
            itemViews_.push_back(std::move(tile));
            buttons_.push_back(std::move(button));
        }
    }
    for (size_t i = 0; i < itemViews_.size(); ++i) {
        const auto& tile = itemViews_[i];
        // A null item hides its tile but keeps its place and its button; auctionButtonClicked
        // ignores that index.
        if (!auctions_[i]) {
            tile->setHidden(true);
            continue;
        }
        // The picture size is set before refreshDisplay because the tile uses it when it builds
        // the picture URL.
        if (listItem_) tile->setImageSize(listItem_->imageSize());
        tile->setAuction(auctions_[i]);
        tile->refreshDisplay();
        tile->setHidden(false);
    }
    setNeedsLayout();
}

void QDXMultiItemViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (itemViews_.empty()) return;
    const double width = bounds().size.width - 2 * kMultiItemSideMargin;
    const double side = itemViews_.front()->imageViewSize();
    // n comes from the row item, not from the tile count, so a short last row uses the same
    // spacing as full rows. Example: bounds 768 give width 728; with side 160 and n 4, spacing is
    // (728 - 640) / 3 ≈ 29.3, so tile 3 starts at 20 + 3 × 189.3 = 588 and ends at 748.
    const double n = listItem_ ? listItem_->numberOfItems() : double(itemViews_.size());
    const double spacing = n < 2 ? kMultiItemSingleSpacing : (width - side * n) / (n - 1);
    for (size_t i = 0; i < itemViews_.size(); ++i) {
        const CGRect frame = CGRectMake(kMultiItemSideMargin + double(i) * (spacing + side), 0, side, bounds().size.height);
        itemViews_[i]->setFrame(frame);
        buttons_[i]->setFrame(frame);
    }
}

void QDXMultiItemViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Pictures are unset so the old row's images are not seen while the next row's pictures load.
    for (const auto& tile : itemViews_) tile->imageView()->unsetImage();
    // The row shown next fills the tiles again, even when it is the row shown before.
    TableViewCell::setObject(nullptr);
    listItem_.reset();
}

double QDXMultiItemViewCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}

void QDXMultiItemViewCell::auctionButtonClicked(const std::shared_ptr<NSObject>& sender) {
    // The sender is compared by pointer with each button; its position gives the tile and item
    // index.
    auto found = std::find(buttons_.begin(), buttons_.end(), sender);
    if (found == buttons_.end()) return;
    const size_t index = size_t(found - buttons_.begin());
    if (index >= auctions_.size() || !auctions_[index]) return;
    auto controller = FindUIViewController::firstAvailableUIViewController(*this);
    if (controller && controller->respondsToSelector(kAuctionDidSelectedSelector))
        controller->performSelectorWithObject(kAuctionDidSelectedSelector, Value(auctions_[index]));
}
