// One day of the flight list's price calendar (95 x 45 in the strip): the day with its
// weekday above the lowest price of the day. Its tag is the day as the integer yyyyMMdd
// (the list finds the selected day by it) and infoIndex is 10000 + the day's index in
// the list's calendar. Both labels take the title colour of the button's state: grey
// 136 normally, grey 252 when highlighted or selected. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIButton.h"

class UILabel;

class QDPriceButton : public UIButton {
    QD_CLASS(QDPriceButton, UIButton)
public:
    QDPriceButton() : QDPriceButton(CGRectZero) {}
    explicit QDPriceButton(const CGRect& frame);

    // A day record: "depart_date" ("yyyy-MM-dd") and "price".
    void fillPriceInfo(const Value& priceInfo);

    int64_t infoIndex() const { return infoIndex_; }
    void setInfoIndex(int64_t index) { infoIndex_ = index; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }

protected:
    void stateDidChange() override;

private:
    int64_t infoIndex_ = 0;
    std::shared_ptr<UILabel> dateLabel_, priceLabel_;
};
