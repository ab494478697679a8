// The shop card: the shop picture (70 x 70 at (20, 15)) and, in lines 24 high from
// y 103 (from y 20 when the shop has no picture, which is then hidden) at x 20: the
// title; "掌　　柜　<nick>" with the seller's credit icons after it; for a mall shop
// "服务信息　" with the mall mark, else "好　　评　<good-rating share>"; "所在地区　
// <province><city>" ("暂无" when both are missing); "开店时间　<opening time>". White
// text in the small font, no selection highlight. Rows are 236 high, 156 without a
// picture. The seller's credit level is rankType × 5 + rankNum − 5.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTableViewCell.h"
#include "QDShopInfoItem.h"

class QDUserCreditView;
class RemoteImageView;
class UIImageView;
class UILabel;

class QDShopInfoCell : public QDTableViewCell {
    QD_CLASS(QDShopInfoCell, QDTableViewCell)
public:
    static constexpr double kRowHeight = 236, kRowHeightWithoutPicture = 156;
    static constexpr double kStackTop = 103, kStackTopWithoutPicture = 20;
    static constexpr double kLeft = 20, kLineHeight = 24;
    static constexpr const char* kNickFormat = "掌　　柜　%@";
    static constexpr const char* kMallServiceText = "服务信息　";
    static constexpr const char* kGoodRateFormat = "好　　评　%@";
    static constexpr const char* kLocationFormat = "所在地区　%@";
    static constexpr const char* kNoLocation = "暂无";
    static constexpr const char* kOpeningFormat = "开店时间　%@";
    static constexpr const char* kMallMarkURL = "bundle://regalo-icon_16.png";

    QDShopInfoCell();

    const std::shared_ptr<QDKapiShopInfo>& shopInfo() const { return shopInfo_; }
    const std::shared_ptr<RemoteImageView>& shopImageView() const { return shopImageView_; }
    const std::shared_ptr<UILabel>& shopTitleLabel() const { return shopTitleLabel_; }
    const std::shared_ptr<UILabel>& sellerNickLabel() const { return sellerNickLabel_; }
    const std::shared_ptr<QDUserCreditView>& sellerCreditView() const { return sellerCreditView_; }
    const std::shared_ptr<UILabel>& serviceInfoLabel() const { return serviceInfoLabel_; }
    const std::shared_ptr<UIImageView>& mallMarkView() const { return mallMarkView_; }
    const std::shared_ptr<UILabel>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<UILabel>& startTimeLabel() const { return startTimeLabel_; }

    // The location line of a shop.
    static std::string locationText(const QDKapiShopInfo& info);

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<QDKapiShopInfo> shopInfo_;
    std::shared_ptr<RemoteImageView> shopImageView_;
    std::shared_ptr<UILabel> shopTitleLabel_, sellerNickLabel_, serviceInfoLabel_, locationLabel_, startTimeLabel_;
    std::shared_ptr<QDUserCreditView> sellerCreditView_;
    std::shared_ptr<UIImageView> mallMarkView_;
};
