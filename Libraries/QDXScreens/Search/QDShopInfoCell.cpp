/*
 * Builds every subview of the shop card once in the constructor, then places and fills them in
 * layoutSubviews from the stored shop record. setObject only swaps the record and requests layout.
 * Layout picks the top of the text stack by whether the record has a picture, then splits on
 * isMall. Mall shops show the service text with the mall mark; others show credit icons after the
 * nick and a good-rating line. The row height is worked out separately from the item and must
 * follow the same picture test as layout.
 */
#include "QDShopInfoCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDShopInfoCell)

namespace {

constexpr CGRect kShopCardPictureFrame{{20, 15}, {70, 70}};
constexpr double kShopCardCreditWidth = 100;
constexpr double kShopCardServiceWidth = 70;
constexpr double kShopCardMarkSide = 16, kShopCardMarkDrop = 4;
constexpr double kShopCardCreditDrop = 4, kShopCardCreditHeight = 16;
constexpr const char* kShopCardPictureFormat = "%@_160x160.jpg";

std::shared_ptr<UILabel> shopCardLabel(UIView& content) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    content.addSubview(label);
    return label;
}

// The label sized to its text, 24 high, at its place.
void shopCardFitLabel(UILabel& label, double x, double y) {
    label.sizeToFit();
    label.setFrame(CGRectMake(x, y, label.frame().size.width, QDShopInfoCell::kLineHeight));
}

}  // namespace

QDShopInfoCell::QDShopInfoCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto* content = contentView().get();
    shopImageView_ = std::make_shared<RemoteImageView>(kShopCardPictureFrame);
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImageSmall(*shopImageView_);
    content->addSubview(shopImageView_);
    shopTitleLabel_ = shopCardLabel(*content);
    sellerNickLabel_ = shopCardLabel(*content);
    sellerCreditView_ = std::make_shared<QDUserCreditView>(CGRectZero);
    content->addSubview(sellerCreditView_);
    serviceInfoLabel_ = shopCardLabel(*content);
    serviceInfoLabel_->setText(kMallServiceText);
    mallMarkView_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kMallMarkURL));
    content->addSubview(mallMarkView_);
    locationLabel_ = shopCardLabel(*content);
    startTimeLabel_ = shopCardLabel(*content);
    // Placeholder with an empty opening time until the first layout fills it in.
    startTimeLabel_->setText(NSString::stringWithFormat(kOpeningFormat, std::string()));
}

std::string QDShopInfoCell::locationText(const QDKapiShopInfo& info) {
    std::string place = QDDataItem::textOrEmpty(info.prov) + QDDataItem::textOrEmpty(info.city);
    if (QDDataItem::isEmpty(info.prov) && QDDataItem::isEmpty(info.city)) place = kNoLocation;
    return NSString::stringWithFormat(kLocationFormat, place);
}

void QDShopInfoCell::setObject(std::shared_ptr<NSObject> object) {
    QDTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDShopInfoItem>(object);
    auto info = item ? item->shopInfo() : nullptr;
    if (info == shopInfo_) return;
    shopInfo_ = std::move(info);
    setNeedsLayout();
}

void QDShopInfoCell::layoutSubviews() {
    QDTableViewCell::layoutSubviews();
    const QDKapiShopInfo empty;
    const QDKapiShopInfo& info = shopInfo_ ? *shopInfo_ : empty;
    // Labels span the cell width less 20 on each side, so a 320-wide cell gives 280.
    const double width = bounds().size.width - 2 * kLeft;

    const bool hasPicture = !QDDataItem::isEmpty(info.picUrl);
    // The picture path gets the size suffix, for example "p/x" becomes "p/x_160x160.jpg"; without
    // a picture the path is cleared and the view hidden.
    shopImageView_->setUrlPath(hasPicture ? NSString::stringWithFormat(kShopCardPictureFormat, *info.picUrl)
                                          : std::string());
    shopImageView_->setHidden(!hasPicture);
    // Lines follow 24 apart. With a picture: title 103, nick 127, service 151, location 175,
    // opening 199. Without: 20, 44, 68, 92, 116.
    const double top = hasPicture ? kStackTop : kStackTopWithoutPicture;
    const double nickY = top + kLineHeight, serviceY = nickY + kLineHeight;
    const double locationY = serviceY + kLineHeight, openingY = locationY + kLineHeight;

    shopTitleLabel_->setFrame(CGRectMake(kLeft, top, width, kLineHeight));
    shopTitleLabel_->setText(QDDataItem::textOrEmpty(info.title));
    sellerNickLabel_->setText(NSString::stringWithFormat(kNickFormat, QDDataItem::textOrEmpty(info.nick)));
    locationLabel_->setText(locationText(info));
    startTimeLabel_->setText(NSString::stringWithFormat(kOpeningFormat, QDDataItem::textOrEmpty(info.starts)));
    startTimeLabel_->setFrame(CGRectMake(kLeft, openingY, width, kLineHeight));

    // Both branches set every visibility and the service text each time, because a reused cell may
    // have shown the other kind of shop.
    if (QDDataItem::isTrue(info.isMall)) {
        sellerNickLabel_->setFrame(CGRectMake(kLeft, nickY, width, kLineHeight));
        sellerCreditView_->setHidden(true);
        mallMarkView_->setHidden(false);
        serviceInfoLabel_->setText(kMallServiceText);
        serviceInfoLabel_->setFrame(CGRectMake(kLeft, serviceY, kShopCardServiceWidth, kLineHeight));
        mallMarkView_->setFrame(CGRectMake(kLeft + kShopCardServiceWidth, serviceY + kShopCardMarkDrop,
                                           kShopCardMarkSide, kShopCardMarkSide));
    } else {
        // Credit level example: rankType 2 and rankNum 3 give 2·5 + 3 − 5 = 8.
        sellerCreditView_->sellerCreditViewWithLevel(QDDataItem::intOf(info.rankType) * 5 +
                                                     QDDataItem::intOf(info.rankNum) - 5);
        sellerCreditView_->setHidden(false);
        mallMarkView_->setHidden(true);
        // The nick label is sized to its text so the credit view can start exactly at its right
        // edge.
        shopCardFitLabel(*sellerNickLabel_, kLeft, nickY);
        // Keeps the credit view's own width, makes it 16 high and drops it 4 below the line top.
        sellerCreditView_->setFrame(CGRectMake(CGRectGetMaxX(sellerNickLabel_->frame()), nickY + kShopCardCreditDrop,
                                               sellerCreditView_->frame().size.width, kShopCardCreditHeight));
        // A shop without a rating record shows an empty good-rating share.
        const QDText percent = info.shopDSRScore ? info.shopDSRScore->sellerGoodPercent : QDText();
        serviceInfoLabel_->setText(NSString::stringWithFormat(kGoodRateFormat, QDDataItem::textOrEmpty(percent)));
        shopCardFitLabel(*serviceInfoLabel_, kLeft, serviceY);
    }
    // Placed at the service label's bottom, which is serviceY + 24 in both branches because each
    // sets that label 24 high.
    locationLabel_->setFrame(CGRectMake(kLeft, CGRectGetMaxY(serviceInfoLabel_->frame()), width, kLineHeight));
}

// Must match the picture test in layoutSubviews: 236 with a picture, otherwise 156, also for
// objects that are not shop info items.
double QDShopInfoCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDShopInfoItem>(object);
    const bool hasPicture = item && item->shopInfo() && !QDDataItem::isEmpty(item->shopInfo()->picUrl);
    return hasPicture ? kRowHeight : kRowHeightWithoutPicture;
}
