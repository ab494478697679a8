// A column of the item-detail home's strip: the item's 80-point thumbnail over its
// price ("¥%@"). Selected, a frame picture lies over the thumbnail. The strip reuses
// it under the identifier "Cell".
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class QDWapItem;
class RemoteImageView;
class UIImageView;
class UILabel;

class QDXMoreItemListCell : public UITableViewCell {
    QD_CLASS(QDXMoreItemListCell, UITableViewCell)
public:
    static constexpr const char* kSelectedIndicatorURL = "bundle://detail_item_selected_indicator.png";
    static constexpr double kThumbnailSide = 80;

    // initWithStyle:reuseIdentifier:
    QDXMoreItemListCell(UITableViewCellStyle style, std::string reuseIdentifier);
    QDXMoreItemListCell() : QDXMoreItemListCell(UITableViewCellStyleDefault, std::string()) {}

    const std::shared_ptr<QDWapItem>& wapItem() const { return wapItem_; }
    // A different item loads its "_80x80.jpg" picture (the address without its size
    // suffix) and shows its price.
    void setWapItem(std::shared_ptr<QDWapItem> item);

    const std::shared_ptr<RemoteImageView>& itemImageView() const { return itemImageView_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    // Made on the first selection.
    const std::shared_ptr<UIImageView>& selectedIndicator() const { return selectedIndicator_; }

    void setSelectedAnimated(bool selected, bool animated) override;

    // The thumbnail address of a picture address: its size suffix replaced by "_80x80.jpg".
    static std::string thumbnailURL(const std::string& picURL);

private:
    std::shared_ptr<QDWapItem> wapItem_;
    std::shared_ptr<RemoteImageView> itemImageView_;
    std::shared_ptr<UILabel> priceLabel_;
    std::shared_ptr<UIImageView> selectedIndicator_;
};
