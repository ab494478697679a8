/*
 * Shows a count on a stretchable plate image and keeps it in step with a notification channel
 * named by notifyName. A badge observes its channel and reads the user info of each post. An
 * absolute "newCount" of 0 or more sets the number, possibly with the old badge floating away. A
 * nonzero "showCount" floats a signed bubble and, when "update" is set, adds that value to the
 * number. Each number set on a named badge is recorded per channel in a shared registry, so a
 * badge that later joins the same channel starts from the last count, and resetAllCountViews can
 * post a zero to each channel seen so far.
 */
#include "Libraries/QDUI/Views/QDNotificationCountView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDUI/Views/UIView+QDAdditions.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDNotificationCountView)

namespace {

constexpr UIEdgeInsets kBadgePlateCapInsets{6, 2, 7, 2};
constexpr double kBadgeLabelY = 1;

// Channel name -> the text of the number last shown there. Main thread only; entries
// are replaced, never removed.
std::map<std::string, std::string>& badgeCountRegistry() {
    static std::map<std::string, std::string> registry;
    return registry;
}

// A count as the badge keeps it: 0 up to the largest unsigned 32-bit number.
uint32_t clampedBadgeCount(int64_t value) {
    // For example, -2 gives 0 and 5000000000 gives 4294967295.
    return uint32_t(std::clamp<int64_t>(value, 0, int64_t(UINT32_MAX)));
}

std::shared_ptr<UILabel> makeBadgeLabel(const CGRect& frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(UITextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(QDXStyleSheet::globalFont("arialBold12Font"));
    return label;
}

// Moves a view up by its own height and fades it to 0.3 in 0.5 s, then takes it away.
void floatBadgeAway(const std::shared_ptr<UIView>& view) {
    UIView::animateWithDurationAnimationsCompletion(
        QDNotificationCountView::kFloatDuration,
        [view] {
            CGRect frame = view->frame();
            frame.origin.y -= frame.size.height;
            view->setFrame(frame);
            view->setAlpha(QDNotificationCountView::kFloatAlpha);
        },
        [view](bool) { view->removeFromSuperview(); });
}

}  // namespace

std::shared_ptr<UIImage> QDNotificationCountView::plateImage() {
    auto image = UIImage::imageNamed(kBackgroundImageName);
    // Returns null when the plate image cannot be loaded.
    return image ? UIImageResizable::qdResizableImageWithCapInsets(*image, kBadgePlateCapInsets) : nullptr;
}

QDNotificationCountView::QDNotificationCountView(uint32_t count) : UIImageView(plateImage()) {
    isShowCurrentNum_ = true;
    auto plain = UIImage::imageNamed(kBackgroundImageName);
    // The label is a square as high as the unstretched plate image, and setNum later gives the
    // badge that height.
    const double side = plain ? plain->size().height : 0;
    numLabel_ = makeBadgeLabel(CGRectMake(0, kBadgeLabelY, side, side));
    addSubview(numLabel_);
    // No channel name is set yet, so this first number is not written to the registry.
    updateNotifycationCountToBeAnimated(count, false);
}

// Setting the name after the zero count lets a count already recorded for the default channel
// replace it.
QDNotificationCountView::QDNotificationCountView() : QDNotificationCountView(0u) { setNotifyName(kDefaultNotifyName); }

// The frame is not used; the badge is sized by its number.
QDNotificationCountView::QDNotificationCountView(const CGRect&) : QDNotificationCountView() {}

// The given image is not used; the badge shows the plate image.
QDNotificationCountView::QDNotificationCountView(std::shared_ptr<UIImage>) : QDNotificationCountView() {}

QDNotificationCountView::~QDNotificationCountView() { stopObserving(); }

std::shared_ptr<QDNotificationCountView> QDNotificationCountView::initWithNotifycationCount(uint32_t count) {
    return std::make_shared<QDNotificationCountView>(count);
}

std::shared_ptr<QDNotificationCountView> QDNotificationCountView::initWithNotifyname(const std::string& name) {
    auto badge = std::make_shared<QDNotificationCountView>(0u);
    badge->setNotifyName(name);
    return badge;
}

// ---------------------------------------------------------------- user infos

Value QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(int32_t newNum, int32_t showCount,
                                                                      bool animated) {
    // Posts built here always ask for the count to be updated.
    return dictionarayWithNewNumAnimatedShowCountUpDateCount(newNum, animated, showCount, true);
}

Value QDNotificationCountView::dictionarayWithNewNumAnimatedShowCountUpDateCount(int32_t newNum, bool animated,
                                                                                 int32_t showCount, bool update) {
    // Each value is a decimal string, with booleans as 0 or 1, and updateForNotify reads them back
    // with intValue.
    return Value::dictionary({{"newCount", Value(std::to_string(newNum))},
                              {"showCount", Value(std::to_string(showCount))},
                              {"isAnimated", Value(std::to_string(int(animated)))},
                              {"update", Value(std::to_string(int(update)))}});
}

void QDNotificationCountView::resetAllCountViews() {
    std::vector<std::string> names;
    // The names are copied first so the registry is not iterated while observers of the posts
    // write to it.
    for (const auto& [name, text] : badgeCountRegistry()) names.push_back(name);
    auto center = NSNotificationCenter::defaultCenter();
    // Each post carries a newCount of 0, which sets every badge on those channels to zero and
    // hides it.
    for (const auto& name : names)
        center->postNotificationNameObjectUserInfo(name, Value(), dictionarayWithNewNumShowCountAnimated(0, 0, false));
}

std::string QDNotificationCountView::lastCountTextForName(const std::string& name) {
    auto& registry = badgeCountRegistry();
    auto it = registry.find(name);
    return it == registry.end() ? std::string() : it->second;
}

void QDNotificationCountView::forgetAllCountsForTesting() { badgeCountRegistry().clear(); }

// ---------------------------------------------------------------- the number

void QDNotificationCountView::setNum(uint32_t num) {
    // Written unsigned: a count past 2^31 keeps its digits instead of turning negative.
    numLabel_->setText(std::to_string(num));
    // Counts below 100 get the narrow width and larger ones the wide width, and the label is
    // centred rounding up; for example, a 25 wide label on a plate 30 wide sits at x 3.
    const double badgeWidth = num < 100 ? kNarrowWidth : kWideWidth;
    CGRect labelFrame = numLabel_->frame();
    labelFrame.origin.x = std::ceil((badgeWidth - labelFrame.size.width) * 0.5);
    numLabel_->setFrame(labelFrame);
    CGRect frame = this->frame();
    frame.size = CGSizeMake(badgeWidth, labelFrame.size.height);
    setFrame(frame);
    // The badge is hidden when the count is zero or when it is set not to show its number.
    setHidden(num == 0 || !isShowCurrentNum_);
    if (!notifyName_.empty()) badgeCountRegistry()[notifyName_] = numLabel_->text();
    // The superview is laid out at once so views placed around the badge follow its new width.
    if (auto superview = this->superview()) {
        superview->setNeedsLayout();
        superview->layoutIfNeeded();
    }
}

void QDNotificationCountView::updateNotifycationCountToBeAnimated(uint32_t count, bool animated) {
    // Without animation, or while the number is not shown, the count is set directly.
    if (!isShowCurrentNum_ || !animated) {
        setNum(count);
        return;
    }
    // A picture of the badge before the change is laid over it, and it floats away once the new
    // number is set beneath it.
    auto snapshot = std::make_shared<UIImageView>(UIViewQDAdditions::capturedImage(*this));
    snapshot->setFrame(frame());
    if (auto superview = this->superview()) superview->addSubview(snapshot);
    setNum(count);
    floatBadgeAway(snapshot);
}

void QDNotificationCountView::showUpdateNumUpdateCount(const std::string& text, bool updateCount) {
    auto bubble = std::make_shared<UIImageView>(plateImage());
    bubble->setFrame(frame());
    auto label = makeBadgeLabel(CGRectZero);
    label->setText(text);
    label->sizeToFit();
    // A narrower text is stretched to the bubble so it is centred; a wider one keeps its fitted
    // size from the bubble's left edge.
    if (label->frame().size.width < bubble->frame().size.width) label->setFrame(bubble->bounds());
    bubble->addSubview(label);
    if (auto superview = this->superview()) superview->addSubview(bubble);
    if (updateCount) {
        // In 64 bits: neither a huge count nor a huge change can wrap the number shown.
        const int64_t newNumber = Value(numLabel_->text()).longLongValue() + int64_t(Value(text).intValue());
        // A total below zero becomes 0, which also hides the badge.
        setNum(clampedBadgeCount(newNumber));
    }
    floatBadgeAway(bubble);
}

void QDNotificationCountView::updateForNotify(const std::shared_ptr<NSNotification>& notification) {
    if (!notification) return;
    const Value& info = notification->userInfo();
    const Dictionary* values = info.isDictionary() ? info.dictionaryPtr().get() : nullptr;
    auto entry = [values](const char* key) -> const Value* { return values ? values->find(key) : nullptr; };
    const Value* newCountValue = entry("newCount");
    const Value* showCountValue = entry("showCount");
    const Value* animatedValue = entry("isAnimated");
    const Value* updateValue = entry("update");

    // A value of -1 marks a post without an absolute count.
    const int32_t newCount = newCountValue ? newCountValue->intValue() : -1;
    const int32_t showCount = showCountValue ? showCountValue->intValue() : 0;
    // Animation is taken only for a new count of at least 1, so going to zero is never animated.
    const bool animated = animatedValue && newCount >= 1 ? animatedValue->intValue() != 0 : false;
    const bool update = updateValue ? updateValue->intValue() != 0 : false;
    if (newCount >= 0) {
        updateNotifycationCountToBeAnimated(uint32_t(newCount), animated);
        return;
    }
    if (showCount == 0) return;
    // showCountValue is present here because showCount is nonzero. A positive value such as 3
    // floats as "+3", while a negative one floats its description unchanged.
    const std::string shown = showCountValue->description();
    showUpdateNumUpdateCount(showCount >= 1 ? "+" + shown : shown, update);
}

uint32_t QDNotificationCountView::currentCount() const {
    // The count is kept only as the label's text, so it is parsed back in 64 bits and clamped.
    return clampedBadgeCount(Value(numLabel_->text()).longLongValue());
}

// ---------------------------------------------------------------- the channel

void QDNotificationCountView::setNotifyName(const std::string& name) {
    // An empty name stops observing, forgets the channel and hides the badge, leaving the number
    // as it was.
    if (name.empty()) {
        stopObserving();
        notifyName_.clear();
        setHidden(true);
        return;
    }
    stopObserving();
    notifyName_ = name;
    // The block holds only a weak reference, so posts that reach a destroyed badge do nothing.
    observerToken_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        name, Value(), [weak = WeakRef<QDNotificationCountView>(this)](const std::shared_ptr<NSNotification>& note) {
            if (auto* self = weak.get()) self->updateForNotify(note);
        });
    auto& registry = badgeCountRegistry();
    // A channel seen before restores its last recorded count straight away.
    if (auto it = registry.find(name); it != registry.end()) setNum(clampedBadgeCount(Value(it->second).longLongValue()));
}

void QDNotificationCountView::setShowCurrentNum(bool show) {
    isShowCurrentNum_ = show;
    // Hiding here leaves the number unchanged; the next setNum shows it again only if the number
    // is nonzero and still set to show.
    setHidden(!show);
}

void QDNotificationCountView::stopObserving() {
    if (observerToken_) NSNotificationCenter::defaultCenter()->removeObserver(observerToken_);
    // The token is cleared, so calling this again does nothing.
    observerToken_.reset();
}
