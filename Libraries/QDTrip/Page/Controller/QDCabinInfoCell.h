// The row of one cabin offered by one agent, under an open flight of the flight list:
// the agent's name (covered service icons or the flagship mark), the price with the
// discount, the cabin class and few-seats badges and the buy button, whose tag and
// target the list sets. setCabinInfo fills it. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;

class QDCabinInfoCell : public UITableViewCell {
    QD_CLASS(QDCabinInfoCell, UITableViewCell)
public:
    QDCabinInfoCell() : QDCabinInfoCell(UITableViewCellStyleDefault, "QDCabinInfoCell") {}
    QDCabinInfoCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setCabinInfo(const Value& cabinInfo);
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& agentNameLabel() const { return agentNameLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<UIButton>& cabinTypeLabel() const { return cabinTypeLabel_; }
    const std::shared_ptr<UIButton>& lessLabel() const { return lessLabel_; }
    const std::shared_ptr<UILabel>& qijianLabel() const { return qijianLabel_; }
    const std::shared_ptr<UIButton>& buyBtn() const { return buyBtn_; }

private:
    std::shared_ptr<UILabel> agentNameLabel_, priceLabel_, discountLabel_, qijianLabel_;
    std::shared_ptr<UIButton> cabinTypeLabel_, lessLabel_, buyBtn_;
    std::shared_ptr<UIView> lineView_;
};
