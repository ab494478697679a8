// The flight search form (256 points wide): the departure and arrival rows with the
// button that switches them, the departure date row, "查 询", "我的机票订单" and the
// service promises. Its state is the text of its three value labels: the two city names
// and the date as "yyyy-MM-dd".
//
// update…: sets one value and posts "QDTripFlightSearchConditionChanged" (object: the
// form) with it; a city equal to the other row's switches the two instead (animated,
// "SwicthDepartWithArrive", 0.4 s with the application's input ignored), which posts both
// cities when it ends. A change posted by anyone else is shown without posting; the
// form's own posts are not applied twice. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDTrip/Page/Controller/QDColorButton.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIButton;
class UILabel;

class QDFlightSerachViewDelegate {
public:
    virtual ~QDFlightSerachViewDelegate() = default;
    // Type 1 departure city, 0 arrival city, 2 date; the control's current value text.
    virtual void onShowSlideViewData(uint32_t type, const std::string& value) = 0;
    virtual void onSearchFlightDepartArriveDepartDate(const std::string& depart, const std::string& arrive,
                                                      const std::string& departDate) = 0;
    virtual void onShwoMyOrderView() = 0;
};

class QDFlightSerachView : public UIView {
    QD_CLASS(QDFlightSerachView, UIView)
public:
    static constexpr const char* kConditionChangedNotification = "QDTripFlightSearchConditionChanged";
    static constexpr const char* kSwitchAnimation = "SwicthDepartWithArrive";
    static constexpr double kWidth = 256;

    QDFlightSerachView() : QDFlightSerachView(CGRectZero) {}
    // Builds the form and follows the search condition posted by others.
    explicit QDFlightSerachView(const CGRect& frame);
    ~QDFlightSerachView() override;

    // Sets the three texts; posts nothing.
    void fillDepartCityArriveCityDepartDate(const std::string& depart, const std::string& arrive,
                                            const std::string& departDate);
    void updateDepartCity(const std::string& city);
    void updateArriveCity(const std::string& city);
    void updateDepartDate(const std::string& day);
    std::string getDepartCity() const;
    std::string getArriveCity() const;
    std::string getDepartDate() const;

    const WeakDelegate<QDFlightSerachViewDelegate>& delegate() const { return delegate_; }
    void setDelegate(WeakDelegate<QDFlightSerachViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- control actions
    void onTapDepartButton(const std::shared_ptr<NSObject>& sender);
    void onTapArriveButton(const std::shared_ptr<NSObject>& sender);
    void onTapDepartDateButton(const std::shared_ptr<NSObject>& sender);
    void onTapSearchButton(const std::shared_ptr<NSObject>& sender);
    void onTapOrderButton(const std::shared_ptr<NSObject>& sender);
    void onTapSwitchButton(const std::shared_ptr<NSObject>& sender);
    void animationDidStopFinishedContext(const std::string& animationID, bool finished, const Value& context);
    void onQDTripFlightSearchConditionChanged(const Value& object, const Value& userInfo);

    // ---- parts, for the screen and tests
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<QDColorButton>& departButton() const { return departButton_; }
    const std::shared_ptr<QDColorButton>& arriveButton() const { return arriveButton_; }
    const std::shared_ptr<QDColorButton>& departDateButton() const { return departDateButton_; }
    const std::shared_ptr<QDColorButton>& myOrderButton() const { return myOrderButton_; }
    const std::shared_ptr<UIButton>& switchButton() const { return switchButton_; }
    const std::shared_ptr<UIButton>& searchButton() const { return searchButton_; }
    const std::shared_ptr<UILabel>& departLabel() const { return departLabel_; }
    const std::shared_ptr<UILabel>& arriveLabel() const { return arriveLabel_; }
    const std::shared_ptr<UILabel>& departDateLabel() const { return departDateLabel_; }
    const std::shared_ptr<UILabel>& baozhangTitle() const { return baozhangTitle_; }

private:
    void postConditionChange(Value userInfo);
    std::shared_ptr<QDColorButton> makeRow(const CGRect& frame, const std::string& caption, const char* action);

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> cityBox_;
    std::shared_ptr<QDColorButton> departButton_, arriveButton_, departDateButton_, myOrderButton_;
    std::shared_ptr<UILabel> departLabel_, arriveLabel_, departDateLabel_;
    std::shared_ptr<UIButton> switchButton_, searchButton_;
    std::shared_ptr<UILabel> baozhangTitle_;
    WeakDelegate<QDFlightSerachViewDelegate> delegate_;
    std::shared_ptr<NSObject> conditionObserver_;
};
