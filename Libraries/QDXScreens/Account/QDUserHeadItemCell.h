// The head row of my information (101 high): the round avatar in its border picture,
// the nick, "买家信用:<n>" and "卖家信用:<n>" (small font, grey 136) with the buyer and
// seller credit icons right of the wider of the two, and the separator line. Setting
// the item it already shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class QDUserCreditView;
class RemoteImageView;
class UIImageView;
class UILabel;

class QDUserHeadItemCell : public TableTextItemCell {
    QD_CLASS(QDUserHeadItemCell, TableTextItemCell)
public:
    static constexpr double kRowHeight = 101;
    static constexpr CGSize kAvatarSize{60, 60};
    static constexpr CGPoint kAvatarCenter{52, 49};
    static constexpr double kAvatarCornerRadius = 32;
    static constexpr CGRect kBorderFrame{{18, 16}, {68, 68}};
    static constexpr CGRect kNickFrame{{105, 17}, {200, 20}};
    static constexpr CGRect kBuyerNumFrame{{105, 45}, {200, 15}};
    static constexpr CGRect kSellerNumFrame{{105, 65}, {200, 15}};
    static constexpr double kNumLabelHeight = 15;
    static constexpr double kLevelViewX = 120;
    static constexpr const char* kBorderImageName = "user_image_border";
    static constexpr const char* kBuyerNumFormat = "买家信用:%@";
    static constexpr const char* kSellerNumFormat = "卖家信用:%@";

    QDUserHeadItemCell();

    const std::shared_ptr<RemoteImageView>& imageView2() const { return imageView2_; }
    const std::shared_ptr<UILabel>& buyerNumLabel() const { return buyerNumLabel_; }
    const std::shared_ptr<UILabel>& sellerNumLabel() const { return sellerNumLabel_; }
    const std::shared_ptr<QDUserCreditView>& buyerLevelView() const { return buyerLevelView_; }
    const std::shared_ptr<QDUserCreditView>& sellerLevelView() const { return sellerLevelView_; }
    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<RemoteImageView> imageView2_;
    std::shared_ptr<UILabel> buyerNumLabel_, sellerNumLabel_;
    std::shared_ptr<QDUserCreditView> buyerLevelView_, sellerLevelView_;
    std::shared_ptr<UIImageView> separatorLineView_;
};
