// The entry screen of the flight module, made by the navigator from a "controller" URL
// naming this class (with init). Making it registers the flight modules
// (QDTripCore::getInstance) and makes its hot-price pane, which asks for the offers from
// "北京" at once. Every appearance records "Page_Flight".
//
// A search ("查 询") or a tapped offer opens "QDFlightSearchResultViewController" (by
// name) with "enter" {"depart_city_name", "arrive_city_name", "depart_dates"}; "我的机票订单"
// opens "QDFlightOrderViewController" (by name) behind the login gate. Each opens as the
// root of a new flight step navigation pushed on the main screen's portal stack with
// transition style 5; without that class or main screen nothing opens. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDTrip/Page/Controller/QDFlightSearchViewController.h"

class QDFlightHotPriceViewController;

class QDFlightHomeViewController : public QDFlightSearchViewController {
    QD_CLASS(QDFlightHomeViewController, QDFlightSearchViewController)
public:
    static constexpr const char* kResultClass = "QDFlightSearchResultViewController";
    static constexpr const char* kOrderListClass = "QDFlightOrderViewController";

    QDFlightHomeViewController();
    ~QDFlightHomeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void onSearchFlightDepartArriveDepartDate(const std::string& depart, const std::string& arrive,
                                              const std::string& departDate) override;
    void onShwoMyOrderView() override;
    void onQDFlightHotPriceSelectNotify(const Value& hotFlight);

    std::shared_ptr<QDFlightHotPriceViewController> hotPriceController() const;

private:
    // The screen of that class as the root of a new step navigation on the portal stack.
    void pushOnPortal(const std::string& className, const Value& enter);

    std::shared_ptr<NSObject> hotPriceObserver_;
};
