/*
 * Builds and drives the flight search form. The constructor lays out every control at fixed
 * coordinates and subscribes to the search-condition notification. Tap actions hand the current
 * label texts to the weak delegate, and the update methods change one label and post the change.
 * The three value labels are the form's only state, and the getters read their text back. A city
 * equal to the other row's value starts the swap animation. Input stays blocked from that tap
 * until the stop callback exchanges the texts and posts both cities, so begin and end of ignoring
 * input pair up through that callback.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSerachView.h"

#include <algorithm>

#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// Registers the selectors by name, so that the action strings given to the buttons and to the
// animation delegate reach these member functions. Any string passed to
// addTargetActionForControlEvents or setAnimationDidStopSelector must be listed here.
QD_REGISTER_CLASS(QDFlightSerachView, b) {
    using T = QDFlightSerachView;
    b.selector("onTapDepartButton:", &T::onTapDepartButton);
    b.selector("onTapArriveButton:", &T::onTapArriveButton);
    b.selector("onTapDepartDateButton:", &T::onTapDepartDateButton);
    b.selector("onTapSearchButton:", &T::onTapSearchButton);
    b.selector("onTapOrderButton:", &T::onTapOrderButton);
    b.selector("onTapSwitchButton:", &T::onTapSwitchButton);
    // If this name no longer matched the stop selector set in onTapSwitchButton, the swap would
    // never finish and endIgnoringInteractionEvents would never run.
    b.selector("animationDidStop:finished:context:", &T::animationDidStopFinishedContext);
}

namespace {

// The arrival row starts at 48 + 1 = 49 inside a box of height 2 * 48 + 1 = 97. The 1-point gap
// shows the box's grey(38) background as a divider between the rows.
constexpr double kFormRowHeight = 48;
constexpr double kFormBoxWidth = 190;
constexpr double kFormAnimationSeconds = 0.4;
// There are eight promises, so the rows run from y 435 down to 435 + 8 * 30 = 675.
constexpr double kFormPromiseTop = 435;
constexpr double kFormPromiseStep = 30;

struct FormPromise {
    const char* icon;
    const char* text;
};
// Each entry is an image name and a caption. The constructor makes one icon and one label per
// entry, top to bottom in this order.
constexpr FormPromise kFormPromises[] = {
    {"tripgou", "支付后100％出票"},         {"tripgou", "支付后无任何附加费用"},
    {"tripgou", "机票真实有效"},            {"tripgou", "24小时极速退款"},
    {"xiehuirenzheng", "中国航空运输协会认证"}, {"xiaobaofuwu", "已加入消费者保障服务"},
    {"shandiangoupiao", "已加入闪电购票"},     {"24xiaoshi", "已加入24小时极速退款"},
};

std::shared_ptr<UIColor> formRowColor(double alpha) {
    return UIColor::colorWithRedGreenBlueAlpha(64 / 255.0, 65 / 255.0, 66 / 255.0, alpha);
}

// Value and caption labels take no touches, so a tap on one reaches the row button beneath it,
// which owns the action.
std::shared_ptr<UILabel> formLabel(const CGRect& frame, double size, std::shared_ptr<UIColor> colour,
                                   UITextAlignment alignment = UITextAlignmentLeft) {
    auto label = QDFlightListStyle::label(frame, QDFont::fzltFontOfSize(size), std::move(colour));
    label->setTextAlignment(alignment);
    label->setUserInteractionEnabled(false);
    return label;
}

// Gives a 1-point grey(38) border with the given corner radius. The city box and the switch button
// use it.
void formBorder(UIView& view, double radius) {
    view.layer()->setCornerRadius(radius);
    view.layer()->setBorderWidth(1);
    view.layer()->setBorderColor(QDFlightListStyle::grey(38)->CGColor());
}

// A null label reads as empty text, so a getter never dereferences a missing label.
std::string formText(const std::shared_ptr<UILabel>& label) { return label ? label->text() : std::string(); }

}  // namespace

QDFlightSerachView::QDFlightSerachView(const CGRect& frame) : UIView(frame) {
    using QDFlightListStyle::grey;
    const double width = frame.size.width;
    setBackgroundColor(grey(44));

    // Only full-width controls follow the frame width. The city box (190 wide) and the switch
    // button (x 215) are fixed, so the layout assumes a width near kWidth.
    titleLabel_ = formLabel(CGRectMake(10, 20, width - 20, 30), 24, grey(136));
    titleLabel_->setText("机票查询");
    addSubview(titleLabel_);

    // Masking to bounds clips the two rows and the value labels to the box's rounded corners.
    cityBox_ = std::make_shared<UIView>(CGRectMake(10, 64, kFormBoxWidth, 2 * kFormRowHeight + 1));
    cityBox_->setBackgroundColor(grey(38));
    formBorder(*cityBox_, 2);
    cityBox_->layer()->setMasksToBounds(true);
    addSubview(cityBox_);
    // The rows sit at y 0 and y 49, and the value labels below use the same y values. The swap
    // exchanges the label frames exactly because of this.
    departButton_ = makeRow(CGRectMake(0, 0, kFormBoxWidth, kFormRowHeight), "出发城市", "onTapDepartButton:");
    arriveButton_ = makeRow(CGRectMake(0, kFormRowHeight + 1, kFormBoxWidth, kFormRowHeight), "到达城市",
                            "onTapArriveButton:");
    cityBox_->addSubview(departButton_);
    cityBox_->addSubview(arriveButton_);
    // The values lie over the rows, in the box, so that a switch can move one onto the other.
    departLabel_ = formLabel(CGRectMake(90, 0, 90, kFormRowHeight), 14, grey(252), UITextAlignmentRight);
    arriveLabel_ = formLabel(CGRectMake(90, kFormRowHeight + 1, 90, kFormRowHeight), 14, grey(252),
                             UITextAlignmentRight);
    cityBox_->addSubview(departLabel_);
    cityBox_->addSubview(arriveLabel_);

    // Placed beside the city box: the button spans y 90 to 120, inside the box's y range of 64 to
    // 161.
    switchButton_ = std::make_shared<UIButton>(CGRectMake(215, 90, 30, 30));
    switchButton_->setImageForState(UIImage::imageNamed("switch_city.png"), UIControlStateNormal);
    formBorder(*switchButton_, 2);
    switchButton_->addTargetActionForControlEvents(this, "onTapSwitchButton:", UIControlEventTouchUpInside);
    addSubview(switchButton_);

    // The date label belongs to the date row and not to the city box, so the swap never moves it.
    departDateButton_ = makeRow(CGRectMake(10, 180, width - 20, kFormRowHeight), "出发日期", "onTapDepartDateButton:");
    departDateButton_->layer()->setCornerRadius(4);
    departDateLabel_ = formLabel(CGRectMake(90, 0, 140, kFormRowHeight), 14, UIColor::whiteColor(), UITextAlignmentRight);
    departDateButton_->addSubview(departDateLabel_);
    addSubview(departDateButton_);

    searchButton_ = std::make_shared<UIButton>(CGRectMake(10, 250, width - 20, 45));
    // Without the image the button keeps its default background. The stretch keeps a 5-point left
    // cap and stretches the rest across the 45-point-high button.
    if (auto blue = UIImage::imageNamed("trip_blue_button.png"))
        searchButton_->setBackgroundImageForState(blue->stretchableImageWithLeftCapWidthTopCapHeight(5, 0),
                                                  UIControlStateNormal);
    searchButton_->setTitleForState("查 询", UIControlStateNormal);
    searchButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    searchButton_->titleLabel()->setFont(QDFont::fzltFontOfSize(16));
    searchButton_->addTargetActionForControlEvents(this, "onTapSearchButton:", UIControlEventTouchUpInside);
    addSubview(searchButton_);

    myOrderButton_ = std::make_shared<QDColorButton>(CGRectMake(10, 315, width - 20, kFormRowHeight), formRowColor(1),
                                                     formRowColor(0.2));
    myOrderButton_->layer()->setCornerRadius(4);
    myOrderButton_->setTitleForState("我的机票订单", UIControlStateNormal);
    myOrderButton_->setTitleColorForState(grey(177), UIControlStateNormal);
    myOrderButton_->titleLabel()->setFont(QDFont::fzltFontOfSize(14));
    myOrderButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    myOrderButton_->setContentEdgeInsets(UIEdgeInsetsMake(0, 10, 0, 0));
    myOrderButton_->addTargetActionForControlEvents(this, "onTapOrderButton:", UIControlEventTouchUpInside);
    addSubview(myOrderButton_);

    baozhangTitle_ = formLabel(CGRectMake(10, 385, width - 20, 30), 20, grey(136));
    baozhangTitle_->setText("趣达100％订票保障");
    addSubview(baozhangTitle_);
    // y advances 30 per promise. Each icon is 20 high and sits 5 points down inside its 30-point
    // row, which centres it against the label.
    double y = kFormPromiseTop;
    for (const auto& promise : kFormPromises) {
        auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(promise.icon));
        icon->setFrame(CGRectMake(10, y + 5, 20, 20));
        addSubview(icon);
        auto text = formLabel(CGRectMake(40, y, width - 50, kFormPromiseStep), 14, grey(136));
        text->setText(promise.text);
        addSubview(text);
        y += kFormPromiseStep;
    }

    // The block captures only a weak reference, so the notification centre does not keep the form
    // alive. A post that arrives after the form is gone does nothing.
    WeakRef<QDFlightSerachView> weak(this);
    conditionObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kConditionChangedNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->onQDTripFlightSearchConditionChanged(note->object(), note->userInfo());
        });
}

QDFlightSerachView::~QDFlightSerachView() {
    // Removes the block observer that the constructor registered, so no further posts reach it
    // once the form is destroyed.
    if (conditionObserver_) NSNotificationCenter::defaultCenter()->removeObserver(conditionObserver_);
}

// Builds one tappable row: a QDColorButton with an 80-wide caption at x 10, wired to the named
// action. The caller adds the value label at x 90, just right of the caption.
std::shared_ptr<QDColorButton> QDFlightSerachView::makeRow(const CGRect& frame, const std::string& caption,
                                                           const char* action) {
    auto row = std::make_shared<QDColorButton>(frame, formRowColor(1), formRowColor(0.2));
    auto captionLabel = formLabel(CGRectMake(10, 0, 80, frame.size.height), 14, QDFlightListStyle::grey(177));
    captionLabel->setText(caption);
    row->addSubview(captionLabel);
    row->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
    return row;
}

// ---------------------------------------------------------------- values

void QDFlightSerachView::fillDepartCityArriveCityDepartDate(const std::string& depart, const std::string& arrive,
                                                            const std::string& departDate) {
    departLabel_->setText(depart);
    arriveLabel_->setText(arrive);
    departDateLabel_->setText(departDate);
}

std::string QDFlightSerachView::getDepartCity() const { return formText(departLabel_); }
std::string QDFlightSerachView::getArriveCity() const { return formText(arriveLabel_); }
std::string QDFlightSerachView::getDepartDate() const { return formText(departDateLabel_); }

// The form itself is the notification's object. onQDTripFlightSearchConditionChanged compares
// against it to recognise and skip the form's own posts.
void QDFlightSerachView::postConditionChange(Value userInfo) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kConditionChangedNotification, Value(self<NSObject>()), std::move(userInfo));
}

void QDFlightSerachView::updateDepartCity(const std::string& city) {
    // Picking the city already shown as the arrival swaps the two instead of showing the same city
    // twice. Example: depart A, arrive B, updateDepartCity(B) animates the swap and ends with
    // depart B, arrive A. The post below still goes out at once with depart_city only, and the
    // swap posts both cities when it ends.
    if (city == getArriveCity())
        onTapSwitchButton(nullptr);
    else
        departLabel_->setText(city);
    postConditionChange(Value::dictionary({{"depart_city", city}}));
}

void QDFlightSerachView::updateArriveCity(const std::string& city) {
    // Mirror of updateDepartCity: an arrival equal to the departure swaps the rows, and
    // arrive_city is still posted immediately.
    if (city == getDepartCity())
        onTapSwitchButton(nullptr);
    else
        arriveLabel_->setText(city);
    postConditionChange(Value::dictionary({{"arrive_city", city}}));
}

// The date is never compared or checked: it is shown and posted exactly as given.
void QDFlightSerachView::updateDepartDate(const std::string& day) {
    departDateLabel_->setText(day);
    postConditionChange(Value::dictionary({{"depart_dates", day}}));
}

void QDFlightSerachView::onQDTripFlightSearchConditionChanged(const Value& object, const Value& userInfo) {
    // Only posts whose object is this form are skipped. Any other sender, or a post with no
    // object, is applied.
    if (object.isObject() && object.object().get() == this) return;
    // Each key is optional, and only string values change a label. A post naming one city leaves
    // the other city and the date as they are.
    if (const Value city = userInfo["depart_city"]; city.isString()) departLabel_->setText(city.stringValue());
    if (const Value city = userInfo["arrive_city"]; city.isString()) arriveLabel_->setText(city.stringValue());
    if (const Value day = userInfo["depart_dates"]; day.isString()) departDateLabel_->setText(day.stringValue());
}

// ---------------------------------------------------------------- controls

void QDFlightSerachView::onTapDepartButton(const std::shared_ptr<NSObject>&) {
    // Nothing happens while no delegate is set or the delegate has gone. The current text lets the
    // picker start on the value shown.
    if (auto target = delegate_.get()) target->onShowSlideViewData(1, getDepartCity());
}

void QDFlightSerachView::onTapArriveButton(const std::shared_ptr<NSObject>&) {
    if (auto target = delegate_.get()) target->onShowSlideViewData(0, getArriveCity());
}

void QDFlightSerachView::onTapDepartDateButton(const std::shared_ptr<NSObject>&) {
    if (auto target = delegate_.get()) target->onShowSlideViewData(2, getDepartDate());
}

void QDFlightSerachView::onTapSearchButton(const std::shared_ptr<NSObject>&) {
    // The three texts go out as shown, empty ones included. Nothing is validated here.
    if (auto target = delegate_.get())
        target->onSearchFlightDepartArriveDepartDate(getDepartCity(), getArriveCity(), getDepartDate());
}

void QDFlightSerachView::onTapOrderButton(const std::shared_ptr<NSObject>&) {
    if (auto target = delegate_.get()) target->onShwoMyOrderView();
}

// Application-wide input is blocked from here until animationDidStopFinishedContext, so a second
// tap cannot start a swap during the first one. Only the frames animate; the texts are exchanged
// after the animation stops.
void QDFlightSerachView::onTapSwitchButton(const std::shared_ptr<NSObject>&) {
    UIApplication::sharedApplication()->beginIgnoringInteractionEvents();
    const CGRect departFrame = departLabel_->frame(), arriveFrame = arriveLabel_->frame();
    UIView::beginAnimationsContext(kSwitchAnimation);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseInOut);
    UIView::setAnimationDuration(kFormAnimationSeconds);
    // The form is the animation delegate. The stop selector named here is the one registered in
    // QD_REGISTER_CLASS.
    UIView::setAnimationDelegate(self<NSObject>());
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    departLabel_->setFrame(arriveFrame);
    arriveLabel_->setFrame(departFrame);
    UIView::commitAnimations();
}

void QDFlightSerachView::animationDidStopFinishedContext(const std::string& animationID, bool, const Value&) {
    // Stops of other animations are ignored. The finished flag is not read, so a swap that was cut
    // short still exchanges the texts and restores input.
    if (animationID != kSwitchAnimation) return;
    // Each label goes back to its own place with the other's text.
    const CGRect departFrame = arriveLabel_->frame(), arriveFrame = departLabel_->frame();
    // Example: before the tap, departLabel_ sits at y 0 showing A and arriveLabel_ at y 49 showing
    // B. After the animation they stand at 49 and 0. Here each returns to its own row,
    // departLabel_ to 0 showing B and arriveLabel_ to 49 showing A.
    departLabel_->setFrame(departFrame);
    arriveLabel_->setFrame(arriveFrame);
    const std::string depart = getArriveCity(), arrive = getDepartCity();
    departLabel_->setText(depart);
    arriveLabel_->setText(arrive);
    // Pairs with beginIgnoringInteractionEvents in onTapSwitchButton.
    UIApplication::sharedApplication()->endIgnoringInteractionEvents();
    // Both cities go out in one post, so observers see the swapped pair as a single change.
    postConditionChange(Value::dictionary({{"depart_city", depart}, {"arrive_city", arrive}}));
}
