/*
 * Builds the SKU row cell: the constructor puts the tag picture at the back of the content view,
 * setObject styles the base's text label after the base fills it, and layoutSubviews places that
 * label again after the base layout.
 */
#include "QDXSkuCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXSkuCell)

QDXSkuCell::QDXSkuCell() {
    tagImageView_ = std::make_shared<UIImageView>(kTagFrame);
    tagImageView_->setBackgroundColor(UIColor::clearColor());
    tagImageView_->setContentMode(UIViewContentModeCenter);
    tagImageView_->setImage(URLImageResponse::cachedImageForURL(kTagImageURL));
    // Index 0 keeps the tag picture behind the text label.
    contentView()->insertSubviewAtIndex(tagImageView_, 0);
}

void QDXSkuCell::setObject(std::shared_ptr<NSObject> object) {
    TableTextItemCell::setObject(std::move(object));
    textLabel()->setTextAlignment(UITextAlignmentCenter);
    textLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    textLabel()->setTextColor(UIColor::whiteColor());
    textLabel()->setBackgroundColor(UIColor::clearColor());
}

void QDXSkuCell::layoutSubviews() {
    TableTextItemCell::layoutSubviews();
    CGRect frame = textLabel()->frame();
    frame.origin.x = kTextX;
    // With a 320-wide content view the label is 252 wide, starting at x 26.
    frame.size.width = contentView()->bounds().size.width - kTextWidthLoss;
    textLabel()->setFrame(frame);
}
