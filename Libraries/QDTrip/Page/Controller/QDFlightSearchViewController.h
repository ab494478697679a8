// The flight search screen: the search form (0, 0, 256, height) on the left and a content
// pane, which a subclass sets before the first layout, on the right. Tapping a city or the
// date opens a picker panel (256, 0, 320, height) beside the form: an overlay dims the form
// and the pane slides 320 points to the right ("ShowSelectCityView", 0.4 s); a tap on the
// overlay or a pick closes it ("HideSlideView", 0.4 s), after which the panel and the
// overlay are removed. The application's input is ignored while either animation runs. At
// most one picker is open; opening a second is a programming error. Search and the order
// list are the subclass's. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectCityView.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectDateView.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSerachView.h"

class QDFlightSearchViewController : public QDTripViewController,
                                     public QDFlightSerachViewDelegate,
                                     public QDFlightSelectCityViewDelegate,
                                     public QDFlightSelectDateViewDelegate {
    QD_CLASS(QDFlightSearchViewController, QDTripViewController)
public:
    static constexpr const char* kTrackPage = "Page_Flight";
    static constexpr const char* kShowAnimation = "ShowSelectCityView";
    static constexpr const char* kHideAnimation = "HideSlideView";
    static constexpr double kFormWidth = 256;
    static constexpr double kPickerWidth = 320;
    // What the open picker edits.
    static constexpr uint32_t kSlideArriveCity = 0;
    static constexpr uint32_t kSlideDepartCity = 1;
    static constexpr uint32_t kSlideDepartDate = 2;

    QDFlightSearchViewController() = default;

    // A view that lays the screen out again whenever its size changes (the window places
    // the screen after its first appearance, and rotations resize it).
    void loadView() override;
    // The form is made once, on the first appearance, with "北京", "杭州" and tomorrow.
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    // ---- the form's delegate
    void onShowSlideViewData(uint32_t type, const std::string& value) override;
    void onSearchFlightDepartArriveDepartDate(const std::string& depart, const std::string& arrive,
                                              const std::string& departDate) override {}
    void onShwoMyOrderView() override {}
    // ---- the pickers' delegates
    void onSelectCity(const Value& city) override;
    void onCancelSelectCity() override;
    void onSelectDate(const std::string& day) override;

    // Closes the open picker.
    void onTapCancelButton(const std::shared_ptr<NSObject>& sender);
    void animationDidStopFinishedContext(const std::string& animationID, bool finished, const Value& context);

    const std::shared_ptr<QDFlightSerachView>& searchView() const { return searchView_; }
    const std::shared_ptr<QDTripViewController>& contentController() const { return contentController_; }
    const std::shared_ptr<UIView>& cancelSlideView() const { return cancelSlideView_; }
    const std::shared_ptr<QDFlightSelectCityView>& selectCityView() const { return selectCityView_; }
    const std::shared_ptr<QDFlightSelectDateView>& selectDateView() const { return selectDateView_; }
    uint32_t slideViewType() const { return slideViewType_; }

protected:
    void setContentController(std::shared_ptr<QDTripViewController> controller) {
        contentController_ = std::move(controller);
    }

private:
    void animate(const char* animationID, const std::function<void()>& changes);

    std::shared_ptr<QDFlightSerachView> searchView_;
    std::shared_ptr<QDTripViewController> contentController_;
    std::shared_ptr<UIView> cancelSlideView_;
    std::shared_ptr<QDFlightSelectCityView> selectCityView_;
    std::shared_ptr<QDFlightSelectDateView> selectDateView_;
    uint32_t slideViewType_ = kSlideArriveCity;
};
