/*
 * When its view loads, the placeholder screen places three centred labels and a rounded button
 * around the vertical middle of the root view's bounds, all set to follow the root when it
 * resizes. The button's touch-up action raises the tap count and rewrites the status label with
 * it.
 */
#include "benchmarks/App/PlaceholderViewController.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(PlaceholderViewController)

namespace {

std::shared_ptr<UILabel> centredLabel(const std::string& text, std::shared_ptr<UIFont> font,
                                      std::shared_ptr<UIColor> colour, const CGRect& frame) {
    // A flexible width and flexible top and bottom margins keep the label spanning its parent and
    // at its share of the height; the clear background lets the root's colour show through.
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(UITextAlignmentCenter);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                               UIViewAutoresizingFlexibleBottomMargin);
    return label;
}

}  // namespace

void PlaceholderViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.93, 0.94, 0.96, 1));
    CGSize size = root->bounds().size;
    // For a root 768 points tall, middle is 384: title 244 to 300, subtitle 308 to 338, button 362
    // to 406, status 434 to 462, with no overlap.
    double middle = size.height / 2;

    titleLabel_ = centredLabel(kTitle, UIFont::boldSystemFontOfSize(40), UIColor::colorWithWhiteAlpha(0.15, 1),
                               CGRectMake(0, middle - 140, size.width, 56));
    subtitleLabel_ = centredLabel(kSubtitle, UIFont::systemFontOfSize(20), UIColor::grayColor(),
                                  CGRectMake(0, middle - 76, size.width, 30));
    statusLabel_ = centredLabel(kNotTappedText, UIFont::systemFontOfSize(18), UIColor::darkGrayColor(),
                                CGRectMake(0, middle + 50, size.width, 28));

    button_ = UIButton::buttonWithType(UIButtonTypeRoundedRect);
    // Centred across the width: for a width of 1024 the button starts at x 412.
    button_->setFrame(CGRectMake((size.width - 200) / 2, middle - 22, 200, 44));
    button_->setTitleForState(kButtonTitle, UIControlStateNormal);
    button_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
    button_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                 UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    // The action holds only a weak reference, so a tap that arrives after the controller is gone
    // does nothing.
    WeakRef<PlaceholderViewController> self(this);
    button_->addActionForControlEvents(
        [self](UIControl*, UIEvent*) {
            if (auto* controller = self.get()) controller->buttonTapped();
        },
        UIControlEventTouchUpInside);

    // Views added later are drawn above the ones added earlier.
    for (auto& v : std::initializer_list<std::shared_ptr<UIView>>{titleLabel_, subtitleLabel_, button_, statusLabel_})
        root->addSubview(v);
}

void PlaceholderViewController::buttonTapped() {
    // The count starts at 0, so the first tap shows 1.
    ++taps_;
    statusLabel_->setText("已点击 " + std::to_string(taps_) + " 次");
}
