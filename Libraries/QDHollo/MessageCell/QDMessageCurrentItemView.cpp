/*
 * Builds the item card: a background image view holds the picture, the three labels and the send
 * button, so their frames are relative to that view. setItem fills everything from a QDWapItem and
 * stores the detail link. The button's touch-up reaches sendItemLink through the registered
 * "sendItemLink:" selector, which passes that link to the weak delegate.
 */
#include "Libraries/QDHollo/MessageCell/QDMessageCurrentItemView.h"

#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

// Registers the selector name so the string target-action set on the button in the constructor
// resolves to sendItemLink.
QD_REGISTER_CLASS(QDMessageCurrentItemView, b) {
    b.selector("sendItemLink:", &QDMessageCurrentItemView::sendItemLink);
}

namespace {

// The background's frame is in the card's 320 x 158 space; the others are in the background view's
// space. For example, the button at x 88 spans 88 to 228 of the background's 306 width.
constexpr CGRect kItemCardBackgroundFrame{{7, 8}, {306, 142}};
constexpr CGRect kItemCardPictureFrame{{9, 8}, {80, 80}};
constexpr CGRect kItemCardTitleFrame{{100, 8}, {200, 40}};
constexpr CGRect kItemCardPriceFrame{{100, 50}, {200, 14}};
constexpr CGRect kItemCardSoldFrame{{100, 70}, {200, 14}};
constexpr CGRect kItemCardButtonFrame{{88, 102}, {140, 32}};
constexpr UIEdgeInsets kItemCardButtonCapInsets{0, 15, 0, 15};
constexpr double kItemCardFontSize = 14;
constexpr double kItemCardButtonFontSize = 16;

// A grey with level/255 in each channel: 102 gives 0.4 and 244 gives about 0.957.
std::shared_ptr<UIColor> itemCardGrey(double level) {
    return UIColor::colorWithRedGreenBlueAlpha(level / 255.0, level / 255.0, level / 255.0, 1);
}

std::shared_ptr<UILabel> makeItemCardLabel(const CGRect& frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(kItemCardFontSize));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

QDMessageCurrentItemView::QDMessageCurrentItemView() : UIView(CGRectMake(0, 0, kWidth, kHeight)) {
    backgroundImageView_ = std::make_shared<UIImageView>(kItemCardBackgroundFrame);
    backgroundImageView_->setImage(holloImage("qdmessage_item_bkg.png"));
    // Enabled so that touches reach the send button, which is a subview of this image view.
    backgroundImageView_->setUserInteractionEnabled(true);
    addSubview(backgroundImageView_);

    itemImageView_ = std::make_shared<RemoteImageView>(kItemCardPictureFrame);
    itemImageView_->setDefaultImage(holloImage("picture_holder_80x80.png"));
    backgroundImageView_->addSubview(itemImageView_);

    titleLabel_ = makeItemCardLabel(kItemCardTitleFrame);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextColor(itemCardGrey(102));
    backgroundImageView_->addSubview(titleLabel_);

    priceLabel_ = makeItemCardLabel(kItemCardPriceFrame);
    backgroundImageView_->addSubview(priceLabel_);

    soldLabel_ = makeItemCardLabel(kItemCardSoldFrame);
    soldLabel_->setTextColor(itemCardGrey(102));
    backgroundImageView_->addSubview(soldLabel_);

    sendButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    sendButton_->setFrame(kItemCardButtonFrame);
    // Without the image the button has no background. The cap insets keep the 15-point left and
    // right ends unstretched while the image widens to 140.
    if (auto background = holloImage("qdmessage_item_button_bkg.png"))
        sendButton_->setBackgroundImageForState(
            UIImageResizable::qdResizableImageWithCapInsets(*background, kItemCardButtonCapInsets), UIControlStateNormal);
    sendButton_->setTitleForState(kSendButtonTitle, UIControlStateNormal);
    sendButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kItemCardButtonFontSize));
    sendButton_->setTitleColorForState(itemCardGrey(102), UIControlStateNormal);
    sendButton_->setTitleColorForState(itemCardGrey(244), UIControlStateHighlighted);
    sendButton_->addTargetActionForControlEvents(this, "sendItemLink:", UIControlEventTouchUpInside);
    backgroundImageView_->addSubview(sendButton_);
}

void QDMessageCurrentItemView::setItemImageURLPath(const std::optional<std::string>& path) {
    // An absent path is passed as empty text.
    itemImageView_->setUrlPath(path.value_or(""));
}

void QDMessageCurrentItemView::setItemTitle(const std::optional<std::string>& title) {
    titleLabel_->setText(title.value_or(""));
}

void QDMessageCurrentItemView::setItemPrice(const std::optional<std::string>& price) {
    // An absent price still rewrites the label, with an empty Value in the price's place.
    priceLabel_->setText(NSString::stringWithFormat("￥%@", price ? Value(*price) : Value()));
}

void QDMessageCurrentItemView::setItemSoldOut(const std::optional<std::string>& sold) {
    soldLabel_->setText(NSString::stringWithFormat("最近售出:%@", sold ? Value(*sold) : Value()));
}

void QDMessageCurrentItemView::setItem(const QDWapItem& item) {
    setItemImageURLPath(item.pic_url());
    setItemTitle(item.title());
    setItemPrice(item.price());
    setItemSoldOut(item.sold);
    // The detail link is only stored here; it is what the button later sends.
    setDetailURLPath(item.detail_url);
}

void QDMessageCurrentItemView::sendItemLink(const std::shared_ptr<NSObject>&) {
    // Without a link, or without a delegate, the tap does nothing.
    if (!detailURLPath_) return;
    if (auto* d = delegate_.get()) d->itemViewItemLinkToSend(this, *detailURLPath_);
}
