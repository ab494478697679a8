/*
 * Lays out a view holding an optional image button and an optional title label as one row. The
 * factory builds whichever parts are given. layoutSubviews sizes the label to its text each time,
 * then centres button, gap and label across the width, with the button's top at the voz margin and
 * the label centred on the button's height.
 */
#include "Libraries/QDUI/Views/QDLeftImageErrorView.h"

#include <cmath>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDLeftImageErrorView)

std::shared_ptr<QDLeftImageErrorView> QDLeftImageErrorView::initWithTitleImageSelectedImageTargetSelectorVozMargin(
    const std::string& title, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> selectedImage, NSObject* target,
    const std::string& selector, int vozMargin) {
    auto view = std::make_shared<QDLeftImageErrorView>();
    view->vozMargin_ = vozMargin;
    if (image) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setBackgroundColor(UIColor::clearColor());
        // The size is read before the image is moved into the button, and it becomes the button's
        // frame until layout moves it.
        const CGSize size = image->size();
        button->setImageForState(std::move(image), UIControlStateNormal);
        button->setImageForState(std::move(selectedImage), UIControlStateSelected);
        button->setFrame(CGRectMake(0, 0, size.width, size.height));
        // A touch action is wired only when both a target and a non-empty selector are given.
        if (target && !selector.empty()) button->addTargetActionForControlEvents(target, selector, UIControlEventTouchUpInside);
        view->leftImageButton_ = button;
        view->addSubview(button);
    }
    if (!title.empty()) {
        auto label = std::make_shared<UILabel>(CGRectZero);
        label->setBackgroundColor(UIColor::clearColor());
        label->setText(title);
        view->titleLabel_ = label;
        view->addSubview(label);
    }
    return view;
}

void QDLeftImageErrorView::layoutSubviews() {
    const double W = bounds().size.width, H = bounds().size.height;
    // For example, a height of 100 gives a margin of 33, which then stays even if the height
    // changes.
    if (vozMargin_ == 0) vozMargin_ = int(std::floor(H / 3));
    if (titleLabel_) titleLabel_->sizeToFit();

    const CGSize button = leftImageButton_ ? leftImageButton_->frame().size : CGSizeZero;
    const CGSize title = titleLabel_ ? titleLabel_->frame().size : CGSizeZero;
    const bool buttonHasWidth = button.width > 0;
    // For example, a 40 wide button and a 100 wide title give 150, so in a 320 wide view x is 85
    // and the title starts at 135.
    const double contentWidth = std::trunc(buttonHasWidth ? title.width + button.width + kImageTitleGap : title.width);
    const double x = std::trunc((W - contentWidth) * 0.5);

    if (leftImageButton_) leftImageButton_->setFrame(CGRectMake(x, vozMargin_, button.width, button.height));
    if (titleLabel_) {
        // For example, a margin of 33, a 40 high button and a 20 high title put the title at y 43;
        // without a button height the title's top is at the margin.
        const double y = button.height > 0 ? std::trunc(vozMargin_ + (button.height - title.height) * 0.5) : vozMargin_;
        titleLabel_->setFrame(CGRectMake(buttonHasWidth ? x + button.width + kImageTitleGap : x, y, title.width, title.height));
    }
}
