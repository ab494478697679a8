/*
 * Builds the rates filter header from four custom buttons placed by index, a separator along the
 * bottom and a selection indicator, and keeps the chosen filter in selectedType_. Each button's
 * touch-up first runs the header's own selectRateType:, which maps the sender to a button and kind
 * and animates the indicator under it; addTargetAction lets a controller add its own action to all
 * four. Count labels are made on demand and found again by tag, so setting a count twice replaces
 * the old label rather than stacking a second one.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListHeaderView.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

// Actions are dispatched by name, so this registration and kRateHeaderSelectAction must spell the
// same selector.
QD_REGISTER_CLASS(QDXItemRateListHeaderView, b) {
    b.selector("selectRateType:", &QDXItemRateListHeaderView::selectRateType);
}

namespace {

constexpr const char* kRateHeaderSelectAction = "selectRateType:";

}  // namespace

QDXItemRateListHeaderView::QDXItemRateListHeaderView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithWhiteAlpha(kBackgroundWhite, 1));
    // The buttons come first because the indicator's starting x is read from the all button's
    // frame (0); indexes 1 to 3 put the others at x 100, 200 and 300.
    allRateButton_ = makeButton("全  部", 0);
    goodRateButton_ = makeButton("好  评", 1);
    mediumRateButton_ = makeButton("中  评", 2);
    badRateButton_ = makeButton("差  评", 3);

    const CGSize size = frame.size;
    // With the default zero frame this starts at y −2 and width 0; its autoresizing mask carries
    // it to y 52 and full width once the header is 54 high.
    separator_ = std::make_shared<UIView>(CGRectMake(0, size.height - kSeparatorHeight, size.width, kSeparatorHeight));
    separator_->setBackgroundColor(QDXStyleSheet::globalColor("gray230Color"));
    separator_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    addSubview(separator_);

    selectionIndicator_ = std::make_shared<UIView>(CGRectMake(allRateButton_->frame().origin.x,
                                                             size.height - kIndicatorHeight, kIndicatorWidth,
                                                             kIndicatorHeight));
    selectionIndicator_->setBackgroundColor(QDXStyleSheet::globalColor("oriangeColor"));
    selectionIndicator_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    // This first selection puts the indicator into the view and sets selectedType_ to all before
    // anything is tapped.
    selectRateType(allRateButton_);
}

std::shared_ptr<UIButton> QDXItemRateListHeaderView::makeButton(const char* title, int index) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(kButtonStep * index, kButtonTop, kButtonWidth, kButtonHeight));
    button->setTitleForState(title, UIControlStateNormal);
    button->setTitleColorForState(UIColor::colorWithWhiteAlpha(kTitleWhite, 1), UIControlStateNormal);
    button->titleLabel()->setFont(QDXStyleSheet::globalFont("size14Font"));
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    button->setContentEdgeInsets(UIEdgeInsetsMake(0, kButtonTitleInset, 0, 0));
    button->addTargetActionForControlEvents(this, kRateHeaderSelectAction, UIControlEventTouchUpInside);
    addSubview(button);
    return button;
}

void QDXItemRateListHeaderView::addTargetAction(NSObject* target, const std::string& action) {
    for (const auto& button : {allRateButton_, goodRateButton_, mediumRateButton_, badRateButton_})
        button->addTargetActionForControlEvents(target, action, UIControlEventTouchUpInside);
}

void QDXItemRateListHeaderView::selectRateType(const std::shared_ptr<NSObject>& sender) {
    // The indicator is added on the first call only; later calls find it already in the view.
    if (!selectionIndicator_->superview()) addSubview(selectionIndicator_);
    // Starting from the bad button and kind lets an unmatched sender, as well as the bad button
    // itself, end on kind 3.
    std::shared_ptr<UIButton> button = badRateButton_;
    selectedType_ = kBadRates;
    if (sender == allRateButton_) button = allRateButton_, selectedType_ = kAllRates;
    else if (sender == goodRateButton_) button = goodRateButton_, selectedType_ = kGoodRates;
    else if (sender == mediumRateButton_) button = mediumRateButton_, selectedType_ = kMediumRates;
    const double x = button->frame().origin.x;
    auto indicator = selectionIndicator_;
    // Also runs while the header is being made, so it is held by its lifetime token.
    WeakRef<UIView> weakHeader(this);
    // Only x is captured; y is read from the header's height when the block runs, so in a 54-high
    // header the 6-high indicator lands at y 48.
    UIView::animateWithDurationAnimations(kIndicatorDuration, [indicator, weakHeader, x] {
        auto* header = weakHeader.get();
        if (!header) return;
        CGRect frame = indicator->frame();
        frame.origin = CGPointMake(x, header->frame().size.height - frame.size.height);
        indicator->setFrame(frame);
    });
}

std::string QDXItemRateListHeaderView::countText(int32_t count) {
    return count < kCountLimit ? "(" + std::to_string(count) + ")" : std::string("(99+)");
}

void QDXItemRateListHeaderView::setCountLabel(int32_t count, int64_t tag, double x) {
    // A count of 0 or less returns early and leaves any label from an earlier call in place.
    if (count < 1) return;
    // The tag finds the label an earlier call made for this kind, so it is replaced rather than
    // doubled.
    if (auto old = viewWithTag(tag)) old->removeFromSuperview();
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(QDXStyleSheet::globalFont("arialBold13Font"));
    label->setTextColor(UIColor::colorWithWhiteAlpha(kTitleWhite, 1));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTag(tag);
    label->setText(countText(count));
    // The label sizes itself to its text; only its origin is set, at y 18 and the kind's fixed x.
    label->sizeToFit();
    CGRect frame = label->frame();
    frame.origin = CGPointMake(x, kCountY);
    label->setFrame(frame);
    addSubview(label);
}

// Each kind has its own tag and x: good 211 at 146, neutral 212 at 246, bad 213 at 346, each 46
// right of its button's left edge.
void QDXItemRateListHeaderView::setGoodRateNumber(int32_t count) { setCountLabel(count, kGoodCountTag, kGoodCountX); }
void QDXItemRateListHeaderView::setMediumRateNumber(int32_t count) {
    setCountLabel(count, kMediumCountTag, kMediumCountX);
}
void QDXItemRateListHeaderView::setBadRateNumber(int32_t count) { setCountLabel(count, kBadCountTag, kBadCountX); }
