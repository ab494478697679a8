// The right-hand pane of the flight home: under "特价机票", a grid of on-sale offers
// (action 300003) leaving from the departure city of the search form, which it follows
// through "QDTripFlightSearchConditionChanged" (only "depart_city" matters; none yet
// means "北京"). Tiles are 122 x 122, 121 apart, so neighbours share their border.
//
// A tap on a tile posts "QDTripFlightSearchConditionChanged" {"depart_dates": the offer's
// date} from the tile, then "QDFlightHotPriceSelectNotify" with the offer from the pane.
// An empty answer is asked again 2 s later with only "depart_city_code", at most
// kRepeatLimit times in a row for one city; then the grid empties and the network-error
// view shows. A server error shows its alert over an empty grid; any other failure (no
// answer, an unreadable one) the network-error view. Its reload asks for the last
// departure city received. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"

class ActivityLabel;
class EasyAction;
class NSTimer;
class QDFlightHotPriceButton;
class UILabel;
class UIScrollView;

class QDFlightHotPriceViewController : public QDTripViewController {
    QD_CLASS(QDFlightHotPriceViewController, QDTripViewController)
public:
    static constexpr const char* kSelectNotification = "QDFlightHotPriceSelectNotify";
    static constexpr const char* kConditionChangedNotification = "QDTripFlightSearchConditionChanged";
    static constexpr int kRepeatLimit = 3;
    static constexpr double kRepeatDelay = 2.0;

    QDFlightHotPriceViewController() = default;
    ~QDFlightHotPriceViewController() override;

    // Builds the pane, asks for the offers from "北京" and follows the search form.
    void initWithFrame(const CGRect& frame) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    // Cancels the request in flight (and a pending repeat) and asks for the city's offers.
    void getHotPriceInfoArrayByCity(const std::optional<std::string>& city);
    void onGetHotTicketFinish(const std::shared_ptr<EasyAction>& action);
    void onGetHotTicketFailed(const std::shared_ptr<EasyAction>& action);
    // The network-error view's button: hides it and asks again for the last city.
    void reload();
    void onQDTripFlightSearchConditionChanged(const Value& userInfo);
    void onTapHotPriceButton(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ActivityLabel>& loadingView() const { return loadingView_; }
    std::vector<std::shared_ptr<QDFlightHotPriceButton>> hotPriceButtons() const;
    const std::optional<std::string>& departCity() const { return departCity_; }
    bool isLoading() const { return action_ != nullptr || repeatTimer_ != nullptr; }
    // An empty answer came in and the request waits for its repeat.
    bool isRepeatPending() const { return repeatTimer_ != nullptr; }

private:
    void showLoadingView(bool show);
    void cancelAction();
    void cancelRepeat();
    void pushAction(const std::string& cityCode);
    void layoutTiles();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<ActivityLabel> loadingView_;
    std::optional<std::string> departCity_;
    std::shared_ptr<EasyAction> action_;
    std::shared_ptr<NSTimer> repeatTimer_;
    int emptyAnswers_ = 0;
    std::shared_ptr<NSObject> conditionObserver_;
};
