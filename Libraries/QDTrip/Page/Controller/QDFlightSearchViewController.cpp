/*
 * Drives the flight search screen: a form on the left, kFormWidth wide, and a pane supplied by a
 * subclass to its right. A city or date request from the form places a picker in the strip just
 * right of the form, under the pane. It then slides the pane kPickerWidth to the right while a
 * tap-catching overlay over the form darkens to half black. A cancel, a chosen city or a chosen
 * date reverses the slide. Touches are ignored from the start of each slide until its stop
 * callback, and the end of a hide removes the picker and the overlay so the next request can show
 * another. The screen's own root view reruns the layout when its size changes.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSearchViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/EasyCore/EasyCoreAssert.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

QD_REGISTER_CLASS(QDFlightSearchViewController, b) {
    using T = QDFlightSearchViewController;
    b.selector("onTapCancelButton:", &T::onTapCancelButton);
    // The animation stop callback is found by this name, which animate sets.
    b.selector("animationDidStop:finished:context:", &T::animationDidStopFinishedContext);
}

namespace {

constexpr double kSearchAnimationSeconds = 0.4;
constexpr double kSearchOverlayAlpha = 0.5;
// One day in seconds, used for the default departure of tomorrow.
constexpr double kSearchOneDay = 86400;

// The screen's view: a change of size runs the screen's layout.
class QDFlightSearchRootView : public UIView {
public:
    QDFlightSearchRootView(const CGRect& frame, QDFlightSearchViewController* screen)
        : UIView(frame), screen_(screen), laidOutSize_(frame.size) {}
    void layoutSubviews() override {
        UIView::layoutSubviews();
        // Only a real change of size reflows; repeated layout passes at the same size return here.
        if (bounds().size == laidOutSize_) return;
        laidOutSize_ = bounds().size;
        // The screen is held weakly, and the layout is skipped until the pane exists, since
        // updateLayout requires it.
        if (auto screen = screen_.lock(); screen && screen->contentController())
            screen->updateLayout(screen->getUIInterfaceOrientation());
    }

private:
    WeakRef<QDFlightSearchViewController> screen_;
    CGSize laidOutSize_;
};

}  // namespace

void QDFlightSearchViewController::loadView() {
    auto root = std::make_shared<QDFlightSearchRootView>(UIScreen::mainScreen()->applicationFrame(), this);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
}

void QDFlightSearchViewController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    // The form is built once, on the first appearance, prefilled with two cities and tomorrow's
    // date.
    if (!searchView_) {
        searchView_ = std::make_shared<QDFlightSerachView>(CGRectMake(0, 0, kFormWidth, view()->bounds().size.height));
        searchView_->setDelegate(this);
        view()->addSubview(searchView_);
        // Tomorrow is now plus 86400 seconds.
        const Date tomorrow{NSDateNow().timeIntervalSince1970 + kSearchOneDay};
        searchView_->fillDepartCityArriveCityDepartDate("北京", "杭州", CommonUtility::dateToString(tomorrow));
    }
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightSearchViewController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    const CGRect formFrame = CGRectMake(0, 0, kFormWidth, size.height);
    if (searchView_) searchView_->setFrame(formFrame);
    // The layout needs its pane: a subclass sets it before the first layout.
    EASY_CORE_ASSERT(contentController_ != nullptr, "contentController != nil");
    auto pane = contentController_->view();
    // UIKit defines a view's frame only under the identity transform, so the slide is cleared
    // before the pane is placed and put back after it while a picker is open.
    pane->setTransform(CGAffineTransformIdentity);
    pane->setFrame(CGRectMake(kFormWidth, 0, std::max(0.0, size.width - kFormWidth), size.height));
    // An open picker keeps its overlay over the form and the pane slid kPickerWidth aside, so a
    // relayout during it keeps the picker uncovered.
    if (cancelSlideView_) {
        cancelSlideView_->setFrame(formFrame);
        pane->setTransform(CGAffineTransformMakeTranslation(kPickerWidth, 0));
    }
    // Pickers sit in the strip starting at the form's right edge, the part the slid pane uncovers.
    const CGRect pickerFrame = CGRectMake(kFormWidth, 0, kPickerWidth, size.height);
    if (selectCityView_) selectCityView_->setFrame(pickerFrame);
    if (selectDateView_) selectDateView_->setFrame(pickerFrame);
    QDTripViewController::updateLayout(orientation);
}

// ---------------------------------------------------------------- the pickers

void QDFlightSearchViewController::animate(const char* animationID, const std::function<void()>& changes) {
    // Touches stay off until animationDidStopFinishedContext turns them back on, so every animate
    // call must reach that callback.
    UIApplication::sharedApplication()->beginIgnoringInteractionEvents();
    UIView::beginAnimationsContext(animationID);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseInOut);
    UIView::setAnimationDuration(kSearchAnimationSeconds);
    UIView::setAnimationDelegate(self<NSObject>());
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    changes();
    UIView::commitAnimations();
}

void QDFlightSearchViewController::onShowSlideViewData(uint32_t type, const std::string&) {
    // Each show requires that the previous picker was torn down by a finished hide animation.
    EASY_CORE_ASSERT(!cancelSlideView_ && !selectCityView_ && !selectDateView_, "one picker at a time");
    const CGSize size = view()->bounds().size;
    cancelSlideView_ = std::make_shared<UIView>(searchView_->frame());
    cancelSlideView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0));
    cancelSlideView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(this, "onTapCancelButton:"));
    view()->addSubview(cancelSlideView_);
    slideViewType_ = type;

    const CGRect pickerFrame = CGRectMake(kFormWidth, 0, kPickerWidth, size.height);
    std::shared_ptr<UIView> picker;
    // Types above kSlideDepartCity open the date picker; kSlideDepartCity and below open a city
    // picker.
    if (type > kSlideDepartCity) {
        selectDateView_ = std::make_shared<QDFlightSelectDateView>(pickerFrame);
        selectDateView_->setDelegate(this);
        // The date picker starts on the form's current departure date.
        selectDateView_->setSelectDate(searchView_->getDepartDate());
        picker = selectDateView_;
    } else {
        selectCityView_ = std::make_shared<QDFlightSelectCityView>(pickerFrame);
        selectCityView_->setDelegate(this);
        if (type == kSlideDepartCity) {
            // Only the departure-city picker is tracked.
            QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Button_Flight_FromCity");
            selectCityView_->setSelectCityTitleName("出发城市");
        } else {
            selectCityView_->setSelectCityTitleName("到达城市");
        }
        picker = selectCityView_;
    }
    view()->addSubview(picker);
    // The pane covers the picker until it slides aside.
    view()->bringSubviewToFront(contentController_->view());
    animate(kShowAnimation, [&] {
        cancelSlideView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kSearchOverlayAlpha));
        contentController_->view()->setTransform(CGAffineTransformMakeTranslation(kPickerWidth, 0));
    });
}

// With no overlay no picker is open, so a stray cancel starts no animation and blocks no touches.
void QDFlightSearchViewController::onTapCancelButton(const std::shared_ptr<NSObject>&) {
    if (!cancelSlideView_) return;
    animate(kHideAnimation, [&] {
        cancelSlideView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0));
        contentController_->view()->setTransform(CGAffineTransformIdentity);
    });
}

void QDFlightSearchViewController::animationDidStopFinishedContext(const std::string& animationID, bool,
                                                                   const Value&) {
    UIApplication::sharedApplication()->endIgnoringInteractionEvents();
    // A show animation only re-enables touches; the picker stays until a hide finishes.
    if (animationID != kHideAnimation) return;
    if (selectCityView_) selectCityView_->removeFromSuperview();
    if (selectDateView_) selectDateView_->removeFromSuperview();
    if (cancelSlideView_) cancelSlideView_->removeFromSuperview();
    // Clearing the members lets the next show pass its one-picker check.
    selectCityView_.reset();
    selectDateView_.reset();
    cancelSlideView_.reset();
}

void QDFlightSearchViewController::onSelectCity(const Value& city) {
    onTapCancelButton(nullptr);
    // A city without "city_name" fills in an empty name.
    const std::string name = city["city_name"].asString().value_or("");
    // Any slide type other than kSlideArriveCity writes the departure city.
    if (slideViewType_ != kSlideArriveCity)
        searchView_->updateDepartCity(name);
    else
        searchView_->updateArriveCity(name);
}

void QDFlightSearchViewController::onCancelSelectCity() { onTapCancelButton(nullptr); }

void QDFlightSearchViewController::onSelectDate(const std::string& day) {
    // The picker starts sliding away first; the date is written to the form at once, before the
    // hide ends.
    onTapCancelButton(nullptr);
    searchView_->updateDepartDate(day);
}
