/*
 * Builds the picture, refresh button, prompt label and field once, in the constructor. setObject
 * points the picture at the item's check-code address. layoutSubviews places the group from the
 * content view's current width. Refresh reloads the picture at the same address, and the field's
 * editing events pass to the weak delegate.
 */
#include "QDXCreateOrderCheckCodeCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "QDXCreateOrderCheckCodeItem.h"

QD_REGISTER_CLASS(QDXCreateOrderCheckCodeCell, b) {
    // The registered name must match the action string given to the button below, or taps reach
    // nothing.
    b.selector("refreshButtonClicked:", &QDXCreateOrderCheckCodeCell::refreshButtonClicked);
}

QDXCreateOrderCheckCodeCell::QDXCreateOrderCheckCodeCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto content = contentView();
    checkCodeImage_ = std::make_shared<RemoteImageView>();
    checkCodeImage_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(checkCodeImage_);

    refreshButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    refreshButton_->setBackgroundColor(UIColor::clearColor());
    refreshButton_->setImageForState(URLImageResponse::cachedImageForURL(kRefreshImageURL), UIControlStateNormal);
    refreshButton_->addTargetActionForControlEvents(this, "refreshButtonClicked:", UIControlEventTouchUpInside);
    content->addSubview(refreshButton_);

    inputLabel_ = std::make_shared<UILabel>();
    inputLabel_->setText(kInputText);
    inputLabel_->setFont(QDXStyleSheet::globalFont("normalFont"));
    inputLabel_->setTextColor(UIColor::blackColor());
    inputLabel_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(inputLabel_);

    checkCodeTextField_ = std::make_shared<UITextField>();
    checkCodeTextField_->setBackground(URLImageResponse::cachedImageForURL(kFieldImageURL));
    checkCodeTextField_->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    // The cell is its own field delegate and only forwards begin and end to delegate_.
    checkCodeTextField_->setDelegate(WeakDelegate<UITextFieldDelegate>(this));
    content->addSubview(checkCodeTextField_);
}

void QDXCreateOrderCheckCodeCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDXCreateOrderCheckCodeItem>(object);
    // Any other object clears the address, which turns refresh into a no-op.
    checkCodeImage_->setUrlPath(item ? item->checkCodeUrl : std::string());
}

void QDXCreateOrderCheckCodeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Example: width 320 gives x0 35; picture 35 to 151, button 153 to 249; label from 35 at y 18
    // + 42 + 10 = 70, field 155 to 267.
    const double x0 = (contentView()->bounds().size.width - kColumnWidth) / 2;
    checkCodeImage_->setFrame(CGRect{{x0, kPictureTop}, kPictureSize});
    const CGRect picture = checkCodeImage_->frame();
    refreshButton_->setFrame(CGRect{{CGRectGetMaxX(picture) + kRefreshGap, picture.origin.y}, kRefreshSize});
    inputLabel_->setFrame(CGRect{{x0, CGRectGetMaxY(picture) + kLabelGap}, kLabelSize});
    const CGRect label = inputLabel_->frame();
    checkCodeTextField_->setFrame(CGRect{{CGRectGetMaxX(label), label.origin.y}, kFieldSize});
}

void QDXCreateOrderCheckCodeCell::refreshButtonClicked(const std::shared_ptr<NSObject>&) {
    const std::string url = checkCodeImage_->urlPath();
    // With no address there is nothing to reload.
    if (url.empty()) return;
    auto queue = URLRequestQueue::mainQueue();
    // Without a main queue or cache the removal is skipped, but the picture is still reloaded.
    if (auto cache = queue ? queue->cache() : nullptr) cache->removeURL(url, true);
    checkCodeImage_->reload();
}

void QDXCreateOrderCheckCodeCell::textFieldDidBeginEditing(UITextField* textField) {
    // No delegate, or one that is gone, drops the event.
    if (auto* d = delegate_.get()) d->checkCodeDidBeginEditing(textField);
}

void QDXCreateOrderCheckCodeCell::textFieldDidEndEditing(UITextField* textField) {
    if (auto* d = delegate_.get()) d->checkCodeDidEndEditing(textField);
}
