/*
 * Builds a favourite's row lazily. Each subview getter creates its view on the first call and adds
 * it to the cell, so setObject creates only what it uses, and the credit view exists only once a
 * shop has been shown. setObject fills the picture, title, credit and second line from a
 * QDFavoriteItem, and branches on whether favoriteType is 1.
 */
#include "Libraries/QDXScreens/Search/QDXFavoriteCell.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/Models/QDFavoriteItem.h"
#include "Libraries/QDSDK/Classes/Models/QDShop.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXFavoriteCell)

namespace {

constexpr double kFavoritePriceRed = 255, kFavoritePriceGreen = 71, kFavoritePriceBlue = 4;

// Shared style of the title and second-line labels: left-aligned 14-point black text on a clear
// background.
std::shared_ptr<UILabel> favoriteCellLabel(const CGRect& frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(UITextAlignmentLeft);
    label->setFont(UIFont::systemFontOfSize(QDXFavoriteCell::kTextFontSize));
    label->setTextColor(UIColor::blackColor());
    return label;
}

}  // namespace

QDXFavoriteCell::QDXFavoriteCell() { setSelectionStyle(UITableViewCellSelectionStyleNone); }

std::shared_ptr<UIImageView> QDXFavoriteCell::seperator() {
    if (!seperator_) {
        auto image = UIImage::imageNamed(kSeparatorImageName);
        const double height = image ? image->size().height : 0;
        seperator_ = std::make_shared<UIImageView>(image);
        seperator_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        // The separator sits at the bottom of the row, using the image's own height, and is inset
        // 20 on each side; a cell 700 wide gives it width 660. If the image is missing, the height
        // is 0 and the view sits at y 160.
        seperator_->setFrame(CGRectMake(kSeparatorInset, kRowHeight - height, bounds().size.width - 2 * kSeparatorInset,
                                        height));
        addSubview(seperator_);
    }
    return seperator_;
}

std::shared_ptr<RemoteImageView> QDXFavoriteCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<RemoteImageView>(kPictureFrame);
        RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(*imageView_);
        contentView()->addSubview(imageView_);
    }
    return imageView_;
}

std::shared_ptr<UILabel> QDXFavoriteCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = favoriteCellLabel(kTitleFrame);
        contentView()->addSubview(titleLabel_);
    }
    return titleLabel_;
}

std::shared_ptr<UILabel> QDXFavoriteCell::moreLabel() {
    if (!moreLabel_) {
        moreLabel_ = favoriteCellLabel(kMoreFrame);
        contentView()->addSubview(moreLabel_);
    }
    return moreLabel_;
}

std::shared_ptr<QDUserCreditView> QDXFavoriteCell::shopCredit() {
    if (!shopCredit_) {
        // Asking for titleLabel here creates the title first if needed. The credit view starts at
        // y 39 with zero size, and setObject sets its x.
        shopCredit_ = std::make_shared<QDUserCreditView>(CGRectMake(0, titleLabel()->frame().origin.y + kCreditDrop, 0, 0));
        contentView()->addSubview(shopCredit_);
    }
    return shopCredit_;
}

std::shared_ptr<UIView> QDXFavoriteCell::maskView() {
    if (!maskView_) {
        // The mask covers the whole cell and ignores touches, so a highlighted row still takes its
        // tap.
        maskView_ = std::make_shared<UIView>(bounds());
        maskView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        maskView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kMaskAlpha));
        maskView_->setUserInteractionEnabled(false);
        maskView_->setHidden(true);
        addSubview(maskView_);
    }
    return maskView_;
}

void QDXFavoriteCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableViewCell::setObject(object);
    auto entry = std::dynamic_pointer_cast<QDFavoriteItem>(object);
    // The base keeps an object that is not a favourite, but the subviews keep their old contents.
    if (!entry) return;
    // This call only makes sure the separator exists.
    seperator();
    auto picture = imageView();
    const std::string pic = entry->pic_url().value_or("");
    const std::string url = NSString::stringWithFormat(kPictureSuffixFormat, pic);
    // An empty pic_url leaves the previous picture. The image is reset only when the URL changes,
    // so a reused cell showing the same picture does not reload it.
    if (!pic.empty() && url != picture->urlPath()) {
        picture->unsetImage();
        picture->setUrlPath(url);
    }

    // Type 1 is an item, and any other type is treated as a shop. A null shop gives an empty title
    // and grade 0.
    const bool item = entry->favoriteType() == 1;
    auto shop = item ? nullptr : entry->shopItem();
    auto title = titleLabel();
    title->setText(item ? entry->title().value_or("") : (shop ? shop->title.value_or("") : std::string()));
    CGRect titleFrame = title->frame();
    // The title fits its text up to 660: a text measuring 200 gives width 200, and one measuring
    // 900 gives 660.
    titleFrame.size.width = std::min(kTitleMaxWidth, title->sizeThatFits(CGSizeMake(kTitleMaxWidth, titleFrame.size.height)).width);
    title->setFrame(titleFrame);

    if (item) {
        // The credit view is hidden only if it was ever made, because an item row never creates
        // it.
        if (shopCredit_) shopCredit_->setHidden(true);
    } else {
        auto credit = shopCredit();
        credit->setHidden(false);
        CGRect frame = credit->frame();
        // Example: a title at x 130 that is 200 wide puts the credit view at x 345.
        frame.origin.x = titleFrame.origin.x + titleFrame.size.width + kCreditGap;
        credit->setFrame(frame);
        credit->sellerCreditViewWithLevel(shop ? shop->sellerGrade() : 0);
    }

    auto more = moreLabel();
    if (item) {
        more->setText(NSString::stringWithFormat(kPriceFormat, entry->price().value_or("")));
        more->setTextColor(UIColor::colorWithRedGreenBlueAlpha(kFavoritePriceRed / 255.0, kFavoritePriceGreen / 255.0,
                                                               kFavoritePriceBlue / 255.0, 1));
    } else {
        more->setText(entry->ownernick.value_or(""));
        more->setTextColor(UIColor::blackColor());
    }
}

void QDXFavoriteCell::setHighlightedAnimated(bool highlighted, bool animated) {
    TableViewCell::setHighlightedAnimated(highlighted, animated);
    maskView()->setHidden(!highlighted);
    // The mask is brought to the front each time, so it also covers views added after it, such as
    // the lazily made credit view.
    bringSubviewToFront(maskView());
}

double QDXFavoriteCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    // Every row is the same height, whatever the object.
    return kRowHeight;
}
