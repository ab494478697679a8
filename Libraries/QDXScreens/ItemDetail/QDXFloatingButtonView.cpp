/*
 * Builds a vertical panel of 50-point buttons on a translucent dark plate, creates its own
 * more-items and history buttons on first use, and reports their taps by notification. Both
 * factories hand their buttons to setUpWithButtons, which sizes the panel, adds the plate and
 * stacks the buttons 51 points apart with a 1-point separator image in each gap.
 * floatingButtonAction matches the sender against the two buttons this panel made, so buttons
 * passed in from elsewhere post nothing.
 */
#include "QDXFloatingButtonView.h"

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"

QD_REGISTER_CLASS(QDXFloatingButtonView, b) {
    b.selector("floatingButtonAction:", &QDXFloatingButtonView::floatingButtonAction);
}

namespace {
constexpr double kFloatingPlateAlpha = 0.6;
constexpr double kFloatingPlateRadius = 3;
constexpr double kFloatingSeparatorInset = 3;
constexpr double kFloatingSeparatorWidth = 44;
constexpr const char* kFloatingSeparatorURL = "bundle://floating_button_separator.png";
constexpr const char* kFloatingButtonAction = "floatingButtonAction:";
}  // namespace

// More-items always comes before history, whatever order the bits were combined in.
std::shared_ptr<QDXFloatingButtonView> QDXFloatingButtonView::initWithButtonType(unsigned type) {
    auto panel = std::make_shared<QDXFloatingButtonView>();
    std::vector<std::shared_ptr<UIButton>> buttons;
    if (type & kMoreItemButton) buttons.push_back(panel->moreItemButton());
    if (type & kHistoryButton) buttons.push_back(panel->historyButton());
    // With no known bit set, the new panel is discarded and nullptr is returned.
    if (buttons.empty()) return nullptr;
    panel->setUpWithButtons(buttons);
    return panel;
}

std::shared_ptr<QDXFloatingButtonView> QDXFloatingButtonView::initWithButtons(
    const std::vector<std::shared_ptr<UIButton>>& buttons) {
    if (buttons.empty()) return nullptr;
    auto panel = std::make_shared<QDXFloatingButtonView>();
    panel->setUpWithButtons(buttons);
    return panel;
}

void QDXFloatingButtonView::setUpWithButtons(const std::vector<std::shared_ptr<UIButton>>& buttons) {
    const double count = double(buttons.size());
    // The height is n × 50 plus one point per gap: two buttons give 50 × 2 + 1 = 101.
    const CGRect whole = CGRectMake(0, 0, kButtonSide, count * kButtonSide + (count - 1));
    setFrame(whole);
    // The plate is a sibling of the buttons, so its 0.6 alpha darkens only the backdrop and leaves
    // the buttons opaque.
    auto plate = std::make_shared<UIView>(whole);
    plate->setBackgroundColor(UIColor::blackColor());
    plate->setAlpha(kFloatingPlateAlpha);
    plate->layer()->setCornerRadius(kFloatingPlateRadius);
    plate->setClipsToBounds(true);
    addSubview(plate);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto& button = buttons[i];
        // A null entry is skipped but keeps its slot, so it leaves an empty 51-point space.
        if (!button) continue;
        button->setFrame(CGRectMake(0, double(i) * kButtonStep, kButtonSide, kButtonSide));
        addSubview(button);
        // There is no separator above the first button.
        if (i == 0) continue;
        auto separator = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kFloatingSeparatorURL));
        // Placed at i × 51 − 1, which is the one-point gap just above button i (y = 50 for i = 1);
        // with the 3-point inset and 44-point width it stops 3 points short of each edge.
        separator->setFrame(CGRectMake(kFloatingSeparatorInset, double(i) * kButtonStep - 1, kFloatingSeparatorWidth, 1));
        addSubview(separator);
    }
}

const std::shared_ptr<UIButton>& QDXFloatingButtonView::moreItemButton() {
    // Created only once; later calls return the same button.
    if (!moreItemButton_) {
        moreItemButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        moreItemButton_->setImageForState(URLImageResponse::cachedImageForURL("bundle://floating_button_more_item.png"),
                                          UIControlStateNormal);
        moreItemButton_->setImageForState(
            URLImageResponse::cachedImageForURL("bundle://floating_button_more_item_selected.png"), UIControlStateSelected);
        // The panel itself is the target, so taps reach floatingButtonAction below.
        moreItemButton_->addTargetActionForControlEvents(this, kFloatingButtonAction, UIControlEventTouchUpInside);
    }
    return moreItemButton_;
}

const std::shared_ptr<UIButton>& QDXFloatingButtonView::historyButton() {
    if (!historyButton_) {
        historyButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        historyButton_->setImageForState(URLImageResponse::cachedImageForURL("bundle://floating_button_history.png"),
                                         UIControlStateNormal);
        historyButton_->addTargetActionForControlEvents(this, kFloatingButtonAction, UIControlEventTouchUpInside);
    }
    return historyButton_;
}

void QDXFloatingButtonView::floatingButtonAction(const std::shared_ptr<NSObject>& sender) {
    // shared_from_this needs the panel to be owned by a shared_ptr, as both factories arrange. The
    // panel is the notification's object.
    auto self = std::static_pointer_cast<QDXFloatingButtonView>(shared_from_this());
    if (sender && sender == moreItemButton_) {
        // The selected look is toggled before posting, so observers already see the new state.
        moreItemButton_->setSelected(!moreItemButton_->isSelected());
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMoreItemActionNotification, Value(self));
    } else if (sender && sender == historyButton_) {
        // The history button has no selected image and does not toggle.
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kHistoryActionNotification, Value(self));
    }
}
