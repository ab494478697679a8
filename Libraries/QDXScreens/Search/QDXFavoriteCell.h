// A favourite's row (160 high): the picture ("<pic_url>_100x100.jpg") at (20, 40), the
// title at (130, 36) as wide as its text (at most 660), and a second line at (130, 60):
// "￥<price>" in orange for an item, the owner's nick in black for a shop, whose
// seller credit icons follow its title 15 points to the right. A faint mask covers the
// row while it is highlighted. Setting the entry it already shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDUserCreditView;
class RemoteImageView;
class UIImageView;
class UILabel;

class QDXFavoriteCell : public TableViewCell {
    QD_CLASS(QDXFavoriteCell, TableViewCell)
public:
    static constexpr double kRowHeight = 160;
    static constexpr CGRect kPictureFrame{{20, 40}, {80, 80}};
    static constexpr CGRect kTitleFrame{{130, 36}, {450, 22}};
    static constexpr CGRect kMoreFrame{{130, 60}, {400, 20}};
    static constexpr double kTitleMaxWidth = 660;
    static constexpr double kCreditGap = 15, kCreditDrop = 3;
    static constexpr double kSeparatorInset = 20;
    static constexpr double kTextFontSize = 14;
    static constexpr double kMaskAlpha = 0.1;
    static constexpr const char* kSeparatorImageName = "common_tableview_seperator";
    static constexpr const char* kPictureSuffixFormat = "%@_100x100.jpg";
    static constexpr const char* kPriceFormat = "￥%@";

    QDXFavoriteCell();

    std::shared_ptr<RemoteImageView> imageView();
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UILabel> moreLabel();
    std::shared_ptr<UIImageView> seperator();
    std::shared_ptr<QDUserCreditView> shopCredit();
    std::shared_ptr<UIView> maskView();

    void setObject(std::shared_ptr<NSObject> object) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<RemoteImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_, moreLabel_;
    std::shared_ptr<UIImageView> seperator_;
    std::shared_ptr<QDUserCreditView> shopCredit_;
    std::shared_ptr<UIView> maskView_;
};
