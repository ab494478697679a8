// The row of one flight in the flight list, used as the header of its section: a
// control, so that a tap sends touch-up-inside to the list. It shows the airline with
// its logo and the shared-flight note, the two times and airports, the price with the
// discount, the few-seats and stop badges and the arrow the list turns when the
// flight opens. setFlightInfo fills it; the frames that depend on the row's size are
// set again whenever its size changes. Main thread only.
#pragma once

#include <memory>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIControl.h"

class UIButton;
class UIImageView;
class UILabel;

class QDFlightCell : public UIControl {
    QD_CLASS(QDFlightCell, UIControl)
public:
    QDFlightCell() : QDFlightCell(CGRectZero) {}
    explicit QDFlightCell(const CGRect& frame);

    void setFlightInfo(const Value& flightInfo);
    const Value& flightInfo() const { return flightInfo_; }

    // Grey 235 while the finger is down, else grey 252.
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& logoImage() const { return logoImage_; }
    const std::shared_ptr<UILabel>& airLineLable() const { return airLineLable_; }
    const std::shared_ptr<UILabel>& gongxiangLabel() const { return gongxiangLabel_; }
    const std::shared_ptr<UILabel>& departTimeLabel() const { return departTimeLabel_; }
    const std::shared_ptr<UILabel>& arriveTimeLabel() const { return arriveTimeLabel_; }
    const std::shared_ptr<UILabel>& departAirportLabel() const { return departAirportLabel_; }
    const std::shared_ptr<UILabel>& arriveAirportLabel() const { return arriveAirportLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<UIButton>& lessLable() const { return lessLable_; }
    const std::shared_ptr<UIButton>& jingtingLabel() const { return jingtingLabel_; }
    const std::shared_ptr<UIImageView>& arrorImage() const { return arrorImage_; }
    const std::shared_ptr<UIImageView>& arrowDown() const { return arrowDown_; }

private:
    Value flightInfo_;
    std::shared_ptr<UIImageView> logoImage_;
    std::shared_ptr<UILabel> airLineLable_, gongxiangLabel_;
    std::shared_ptr<UILabel> departTimeLabel_, arriveTimeLabel_, departAirportLabel_, arriveAirportLabel_;
    std::shared_ptr<UILabel> priceLabel_, discountLabel_;
    std::shared_ptr<UIButton> lessLable_, jingtingLabel_;
    std::shared_ptr<UIImageView> arrorImage_, arrowDown_;
    std::shared_ptr<UIView> lineView_;
};
