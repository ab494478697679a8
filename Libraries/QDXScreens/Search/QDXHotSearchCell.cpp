/*
 * Draws one hot word row. The constructor adds the rank icon view and builds the highlight
 * picture. setObject keeps the object as a QDXHotSearchItem, and both setObject and a highlight
 * change end in showRank, which picks the title colour and the rank icon from the item's tag and
 * the highlight state.
 */
#include "QDXHotSearchCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDSearchKeywordHighlight.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXHotSearchCell)

namespace {

constexpr const char* kHotSearchRankIconFormat = "bundle://hot_search_small_%d.png";
constexpr const char* kHotSearchSelectedRankIconFormat = "bundle://hot_search_small_selected_%d.png";

}  // namespace

QDXHotSearchCell::QDXHotSearchCell() {
    titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    // The icon sits at the fixed rank frame in the content view, and the item's indentation keeps
    // the title clear of it.
    leftIconImageView_ = std::make_shared<UIImageView>(kRankIconFrame);
    contentView()->addSubview(leftIconImageView_);
    highlightView_ = QDSearchKeywordHighlight::makeHighlightView();
}

void QDXHotSearchCell::setObject(std::shared_ptr<NSObject> object) {
    QDTitleTableViewCell::setObject(object);
    // This is null when the object is not a hot search item. showRank then uses rank 0 for the
    // colour and sets no icon.
    hotSearchItem_ = std::dynamic_pointer_cast<QDXHotSearchItem>(object);
    showRank(isHighlighted());
}

void QDXHotSearchCell::setHighlightedAnimated(bool highlighted, bool animated) {
    QDTitleTableViewCell::setHighlightedAnimated(highlighted, animated);
    QDSearchKeywordHighlight::showHighlightView(*this, highlightView_, highlighted);
    showRank(highlighted);
}

void QDXHotSearchCell::showRank(bool highlighted) {
    const int32_t rank = hotSearchItem_ ? hotSearchItem_->tag() : 0;
    if (highlighted) titleLabel()->setTextColor(UIColor::whiteColor());
    else titleLabel()->setTextColor(QDXStyleSheet::globalColor(rank < kOrangeRanks ? "oriangeColor" : "light136GrayColor"));
    // Ranks count from 0 but the icon files from 1, so rank 0 loads hot_search_small_1.png, or
    // hot_search_small_selected_1.png while highlighted.
    const char* format = highlighted ? kHotSearchSelectedRankIconFormat : kHotSearchRankIconFormat;
    leftIconImageView_->setImage(
        hotSearchItem_ ? URLImageResponse::cachedImageForURL(NSString::stringWithFormat(format, int64_t(rank) + 1)) : nullptr);
}

double QDXHotSearchCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return QDSearchKeywordHighlight::kSearchListRowHeight;
}
