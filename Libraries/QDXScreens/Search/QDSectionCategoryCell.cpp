#include "QDSectionCategoryCell.h"

#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDSectionCategoryCell)

namespace {

constexpr int kSectionCategoryTitleRed = 166, kSectionCategoryTitleGreen = 171, kSectionCategoryTitleBlue = 181;

}  // namespace

QDSectionCategoryCell::QDSectionCategoryCell() {
    setBackgroundColor(UIColor::darkGrayColor());
    auto background = std::make_shared<UIImageView>(bounds());
    if (auto image = URLImageResponse::cachedImageForURL(kBackgroundImageURL))
        background->setImage(UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsMake(0, 0, 0, 0)));
    background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setBackgroundView(background);
    leftArrowImage_ = std::make_shared<UIImageView>(CGRectMake(0, 0, kArrowWidth, contentView()->bounds().size.height));
    leftArrowImage_->setContentMode(UIViewContentModeCenter);
    leftArrowImage_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    contentView()->addSubview(leftArrowImage_);
    titleLabel()->setTextColor(UIColor::colorWithRedGreenBlueAlpha(
        kSectionCategoryTitleRed / 255.0, kSectionCategoryTitleGreen / 255.0, kSectionCategoryTitleBlue / 255.0, 1));
}

void QDSectionCategoryCell::setObject(std::shared_ptr<NSObject> object) {
    QDTitleTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDCategoryTableItem>(object);
    if (item == catItem_) return;
    catItem_ = std::move(item);
    leftArrowImage_->setImage(URLImageResponse::cachedImageForURL(
        catItem_ && catItem_->isExpanded() ? kExpandedArrowImageURL : kFoldedArrowImageURL));
}

void QDSectionCategoryCell::layoutSubviews() {
    QDTitleTableViewCell::layoutSubviews();
    leftArrowImage_->setFrame(CGRectMake(0, 0, kArrowWidth, contentView()->bounds().size.height));
}
