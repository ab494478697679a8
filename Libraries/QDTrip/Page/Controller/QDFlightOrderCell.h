// One flight order of the order list as a card: total and seller, the pay and cancel
// buttons (shown for unpaid orders, status 1, only), route, departure time, passenger
// count, airline and flight, order number and pay status, and below 185 points the detail
// text, which shows only while the row is expanded (300 high; collapsed rows are 200 and
// the cell clips). The width-dependent parts are placed at every layout. Main thread only.
#pragma once

#include <memory>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;

class QDFlightOrderCell : public UITableViewCell {
    QD_CLASS(QDFlightOrderCell, UITableViewCell)
public:
    static constexpr double kCollapsedHeight = 200;
    static constexpr double kExpandedHeight = 300;

    QDFlightOrderCell() : QDFlightOrderCell(UITableViewCellStyleDefault, "") {}
    // initWithStyle:reuseIdentifier:
    QDFlightOrderCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    void setOrderInfo(const Value& order);
    // The arrow at rest: no turn on a collapsed card, half a turn on an expanded one.
    void setExpanded(bool expanded);
    void layoutSubviews() override;

    // The detail text of an order.
    static std::string detailTextOfOrder(const Value& order);

    const std::shared_ptr<UIButton>& payBtn() const { return payBtn_; }
    void setPayBtn(std::shared_ptr<UIButton> button) { payBtn_ = std::move(button); }
    const std::shared_ptr<UIButton>& cancelBtn() const { return cancelBtn_; }
    void setCancelBtn(std::shared_ptr<UIButton> button) { cancelBtn_ = std::move(button); }
    const std::shared_ptr<UIImageView>& arrowImage() const { return arrowImage_; }
    void setArrowImage(std::shared_ptr<UIImageView> image) { arrowImage_ = std::move(image); }

    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& sellerLabel() const { return sellerLabel_; }
    const std::shared_ptr<UILabel>& cityLabel() const { return cityLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UILabel>& passcountLabel() const { return passcountLabel_; }
    const std::shared_ptr<UILabel>& airLineLabel() const { return airLineLabel_; }
    const std::shared_ptr<UILabel>& orderNoLabel() const { return orderNoLabel_; }
    const std::shared_ptr<UILabel>& orderStatusLabel() const { return orderStatusLabel_; }
    const std::shared_ptr<UILabel>& detailInfoLabel() const { return detailInfoLabel_; }

private:
    std::shared_ptr<UILabel> addLabel(const CGRect& frame, int colour);

    std::shared_ptr<UIView> cardView_, topSeparator_, bottomSeparator_;
    std::shared_ptr<UILabel> totalLabel_, priceLabel_, sellerLabel_, cityLabel_, timeLabel_, passcountLabel_;
    std::shared_ptr<UILabel> airLineLabel_, orderNoLabel_, orderTitleLabel_, orderStatusLabel_, detailLabel_;
    std::shared_ptr<UILabel> detailInfoLabel_;
    std::shared_ptr<UIButton> payBtn_, cancelBtn_;
    std::shared_ptr<UIImageView> arrowImage_;
};
