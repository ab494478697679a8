// A hot word under the search field (a QDXHotSearchItem): the rank's 14 x 14 icon at
// (10, 8) ("bundle://hot_search_small_<rank + 1>.png") and the word in the small font,
// orange for the first three ranks (0 to 2) and grey 136 from rank 3 on. While
// highlighted the word is white on the highlight picture and the icon is
// "bundle://hot_search_small_selected_<rank + 1>.png". Rows are 30 points high.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "QDXHotSearchItem.h"

class UIImageView;

class QDXHotSearchCell : public QDTitleTableViewCell {
    QD_CLASS(QDXHotSearchCell, QDTitleTableViewCell)
public:
    static constexpr CGRect kRankIconFrame{{10, 8}, {14, 14}};
    // Ranks below this one have the orange title.
    static constexpr int32_t kOrangeRanks = 3;

    QDXHotSearchCell();

    const std::shared_ptr<QDXHotSearchItem>& hotSearchItem() const { return hotSearchItem_; }
    const std::shared_ptr<UIImageView>& leftIconImageView() const { return leftIconImageView_; }
    const std::shared_ptr<UIImageView>& highlightView() const { return highlightView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    // The title colour and icon of the rank, highlighted or not.
    void showRank(bool highlighted);

    std::shared_ptr<QDXHotSearchItem> hotSearchItem_;
    std::shared_ptr<UIImageView> leftIconImageView_, highlightView_;
};
