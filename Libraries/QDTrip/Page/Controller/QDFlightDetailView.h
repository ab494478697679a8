// The left-hand panel of the flight order form: a vertical scroll view showing the chosen
// flight and cabin from the flight information dictionary: cities, times, dates, airports
// with their terminals, the price with its parts, flight number, airline, aircraft, and
// below them the rows that may be missing (cabin class, shared flight, agent, the
// seller's special rules, the refund and change rules), each shown row pushing the next
// one down. setFlightInfo may be called again with an updated dictionary (the rules
// arrive later). Main thread only.
#pragma once

#include <memory>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIScrollView.h"

class UILabel;

class QDFlightDetailView : public UIScrollView {
    QD_CLASS(QDFlightDetailView, UIScrollView)
public:
    static constexpr double kRowWidth = 280;
    static constexpr double kRowGap = 20;

    QDFlightDetailView() : QDFlightDetailView(CGRectZero) {}
    // initWithFrame: the fixed part on a light grey ground.
    explicit QDFlightDetailView(const CGRect& frame);

    void setFlightInfo(const Value& flightInfo);

    // The labels, for the screen's tests.
    const std::shared_ptr<UILabel>& cityInfoLabel() const { return cityInfoLabel_; }
    const std::shared_ptr<UILabel>& arriveCityLabel() const { return arriveCityLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UILabel>& departairPortLable() const { return departairPortLable_; }
    const std::shared_ptr<UILabel>& arriveairPortLable() const { return arriveairPortLable_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& priceDetailLabel() const { return priceDetailLabel_; }
    const std::shared_ptr<UILabel>& cabinClassLabel() const { return cabinClassLabel_; }
    const std::shared_ptr<UILabel>& shareLabel() const { return shareLabel_; }
    const std::shared_ptr<UILabel>& agentLabel() const { return agentLabel_; }
    const std::shared_ptr<UILabel>& specialLabel() const { return specialLabel_; }
    const std::shared_ptr<UILabel>& tuigaiqianLabel() const { return tuigaiqianLabel_; }

private:
    std::shared_ptr<UILabel> addLabel(const CGRect& frame, double fontSize, bool grey = false);

    std::shared_ptr<UILabel> cityInfoLabel_, arriveCityLabel_, dateInfoLabel_, arriceDateLabel_, timeLabel_;
    std::shared_ptr<UILabel> arriveairPortLable_, departairPortLable_, priceLabel_, priceDetailLabel_;
    std::shared_ptr<UILabel> airLineLabel_, cabinClassLabel_, shareLabel_, companyLabel_, flightTypeLabel_;
    std::shared_ptr<UILabel> agentLabel_, specialLabel_, tuigaiqianLabel_;
};
