/*
 * Draws a column of service badges for one item, one row for each service it offers. Each badge is
 * a bundle icon plus a grey title, stacked kBadgeHeight apart. Cash on delivery comes first,
 * followed by the promoted services in the bit order of promotedService. setItem rebuilds the
 * whole column when the item changes and sets the view's height to fit the badges.
 */
#include "QDItemServiceView.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDItemServiceView, b) { b.property("item", &QDItemServiceView::item, &QDItemServiceView::setItem); }

namespace {

constexpr const char* kServiceCodImageURL = "bundle://auction_icon_cod.png";
constexpr const char* kServiceCodTitle = "货到付款";
constexpr const char* kServiceImageNameFormat = "auction_icon_%@";
constexpr const char* kServiceImageURLFormat = "bundle://%@.png";

struct PromotedServiceBadge {
    const char* name;
    const char* title;
};
// Bit j of promotedService is entry j.
constexpr PromotedServiceBadge kPromotedServiceBadges[] = {
    {"fact", "如实描述"},
    {"jia1pei3", "假一赔三"},
    {"sevendays_return", "7 天无条件退款"},
    {"thunder_delivery", "闪电发货"},
    {"30days_repair", "数码30天维修"},
};

}  // namespace

std::shared_ptr<QDItemServiceView> QDItemServiceView::initWithItem(std::shared_ptr<QDWapItem> item) {
    // The view starts as a kInitialSide square. setItem then sets the height from the badge count
    // and leaves the width as it is.
    auto view = std::make_shared<QDItemServiceView>(CGRectMake(0, 0, kInitialSide, kInitialSide));
    view->setItem(std::move(item));
    return view;
}

void QDItemServiceView::setItem(std::shared_ptr<QDWapItem> item) {
    // Setting the same pointer again keeps the badges already built.
    if (item == item_) return;
    item_ = std::move(item);
    // The old badges are removed before the null check, so a null item leaves the view empty.
    for (const auto& badge : badgeViews_) badge->removeFromSuperview();
    badgeViews_.clear();
    if (!item_) return;

    auto addBadge = [this](const std::string& imageURL, const std::string& title) {
        auto badge = serviceViewForImageAndTitle(imageURL, title);
        CGRect frame = badge->frame();
        // Each badge goes under the ones before it, so the third lands at y 2 × kBadgeHeight.
        frame.origin.y = double(badgeViews_.size()) * kBadgeHeight;
        badge->setFrame(frame);
        addSubview(badge);
        badgeViews_.push_back(std::move(badge));
    };
    // Because the list was just cleared, the cash-on-delivery badge, when present, is always
    // first.
    if (QDDataItem::equals(item_->isCod, "1")) addBadge(kServiceCodImageURL, kServiceCodTitle);
    const int32_t services = QDDataItem::intOf(item_->promotedService());
    for (size_t bit = 0; bit < std::size(kPromotedServiceBadges); ++bit) {
        // For example, promotedService 5 (binary 101) adds the fact and sevendays_return badges;
        // bits above bit 4 are ignored.
        if (!(services & (1 << bit))) continue;
        const auto& badge = kPromotedServiceBadges[bit];
        const std::string name = NSString::stringWithFormat(kServiceImageNameFormat, badge.name);
        addBadge(NSString::stringWithFormat(kServiceImageURLFormat, name), badge.title);
    }
    // With no badges, the frame keeps its old height.
    if (!badgeViews_.empty()) {
        CGRect frame = this->frame();
        frame.size.height = double(badgeViews_.size()) * kBadgeHeight;
        setFrame(frame);
    }
}

std::shared_ptr<UIView> QDItemServiceView::serviceViewForImageAndTitle(const std::string& imageURL,
                                                                      const std::string& title) const {
    // The badge width follows the view's current width and stretches with it.
    auto badge = std::make_shared<UIView>(CGRectMake(0, 0, bounds().size.width, kBadgeHeight));
    badge->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    badge->setBackgroundColor(UIColor::clearColor());
    auto image = URLImageResponse::cachedImageForURL(imageURL);
    // A missing image gives a zero size, so the title then starts at kBadgeTitleGap.
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    auto imageView = std::make_shared<UIImageView>(image);
    // The icon is centred vertically, with the offset floored to a whole point.
    imageView->setFrame(CGRectMake(0, std::floor((kBadgeHeight - imageSize.height) / 2), imageSize.width,
                                   imageSize.height));
    badge->addSubview(imageView);
    auto label = std::make_shared<UILabel>(
        CGRectMake(imageSize.width + kBadgeTitleGap, 0, kBadgeTitleWidth, kBadgeHeight));
    label->setText(title);
    label->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    label->setBackgroundColor(UIColor::clearColor());
    badge->addSubview(label);
    return badge;
}
