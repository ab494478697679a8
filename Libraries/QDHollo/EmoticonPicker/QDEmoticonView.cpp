/*
 * Builds one grid cell from its emoticon: a 32 × 32 picture centred at (20, 20) and a 12-point
 * centred title in the 40 × 20 strip below, inside a 40 × 60 frame. Nothing is refreshed later, so
 * a cell keeps showing the picture and title it was made with.
 */
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonView.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDEmoticonView)

namespace {

constexpr double kEmoticonImageSide = 32;
constexpr CGPoint kEmoticonImageCenter{20, 20};
constexpr CGRect kEmoticonTitleFrame{{0, 40}, {40, 20}};
constexpr double kEmoticonTitleFontSize = 12;

}  // namespace

QDEmoticonView::QDEmoticonView(std::shared_ptr<QDEmoticon> emoticon)
    : UIView(CGRectMake(0, 0, kWidth, kHeight)), emoticon_(std::move(emoticon)) {
    // The picture's frame works out to (4, 4, 32, 32).
    imageView_ = std::make_shared<UIImageView>(CGRectMake(kEmoticonImageCenter.x - kEmoticonImageSide / 2,
                                                          kEmoticonImageCenter.y - kEmoticonImageSide / 2,
                                                          kEmoticonImageSide, kEmoticonImageSide));
    // With every margin flexible and a fixed size, the picture stays 32 × 32 and shifts in
    // proportion when the grid stretches the cell, e.g. to about 43 × 55.
    imageView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                    UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    // A null emoticon leaves the cell with no picture and no title.
    if (emoticon_) imageView_->setImage(emoticon_->image());
    addSubview(imageView_);

    titleLabel_ = std::make_shared<UILabel>(kEmoticonTitleFrame);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setFont(UIFont::systemFontOfSize(kEmoticonTitleFontSize));
    titleLabel_->setTextAlignment(UITextAlignmentCenter);
    // The title widens with the cell and keeps its distance from the bottom, as the top margin
    // absorbs changes in height.
    titleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    if (emoticon_) titleLabel_->setText(emoticon_->title());
    addSubview(titleLabel_);
}
