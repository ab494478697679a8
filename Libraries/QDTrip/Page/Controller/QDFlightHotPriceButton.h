// A tile of the hot-price pane: one on-sale offer (its route, price and date) on a colour
// button. Highlighted, the three texts turn white; released or cancelled, they get their
// resting colours back. Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDTrip/Page/Controller/QDColorButton.h"
#include "Platform/Runtime/Value.h"

class UILabel;

class QDFlightHotPriceButton : public QDColorButton {
    QD_CLASS(QDFlightHotPriceButton, QDColorButton)
public:
    QDFlightHotPriceButton() = default;
    // initWithFrame:NormalColor:SelectColor:
    QDFlightHotPriceButton(const CGRect& frame, std::shared_ptr<UIColor> normalColor,
                           std::shared_ptr<UIColor> selectColor);

    // Keeps the offer and shows "depart-arrive", "¥price" and the date as "MM-dd".
    void setHotFlightInfo(const Value& info);
    const Value& getHotFlightInfo() const { return hotFlightInfo_; }

    void setHighlighted(bool highlighted) override;
    // A cancelled touch: the resting background and text colours.
    void onTouchCancel(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<UILabel>& cityLabel() const { return cityLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }

private:
    std::shared_ptr<UILabel> cityLabel_;
    std::shared_ptr<UILabel> priceLabel_;
    std::shared_ptr<UILabel> dateLabel_;
    Value hotFlightInfo_;
};
