/*
 * Builds a browsing-history tile from a record dictionary. The constructor lays out the remote
 * picture and the caption container once, and setInfoDictionary refreshes picture and caption for
 * each record, so a tile can be reused. Touch handlers toggle a lazily made dark mask over the
 * picture. A completed touch finds the owning screen through the responder chain and pushes a shop
 * or item screen created by class name at runtime. openInfo reads the record kept in
 * infoDictionary_, so it must be set before a tap.
 */
#include "Libraries/QDXScreens/Account/QDBrowsingHistoryItemView.h"

#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"

QD_IMPLEMENT_CLASS(QDBrowsingHistoryItemView)

namespace {

// A missing key or non-string value reads as an empty string, so callers test emptiness rather
// than presence.
std::string browsingTileText(const Value& info, const char* key) { return info[key].asString().value_or(""); }

}  // namespace

QDBrowsingHistoryItemView::QDBrowsingHistoryItemView(const Value& info)
    : QDViewsLayout(CGRectMake(0, 0, kTileWidth, kTileHeight)) {
    setUserInteractionEnabled(true);
    setMultableLinesEnabled(true);
    setLineSpace(0);
    setViewSpace(0);
    imageView_ = std::make_shared<RemoteImageView>(CGRectMake(0, 0, kPictureSide, kPictureSide));
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(*imageView_);
    addSubview(imageView_);
    infoView_ = std::make_shared<QDViewsLayout>(CGRectMake(0, kPictureSide, kTileWidth, kCaptionHeight));
    infoView_->setLineSpace(0);
    infoView_->setViewSpace(0);
    addSubview(infoView_);
    // Called last, after imageView_ and infoView_ exist, because setInfoDictionary writes into
    // both.
    setInfoDictionary(info);
}

void QDBrowsingHistoryItemView::setInfoDictionary(const Value& info) {
    infoDictionary_ = info;
    const std::string pic = browsingTileText(info, "pic");
    // Without a picture of its own the tile shows the placeholder, not its last record's.
    imageView_->unsetImage();
    // Example: pic "p/a.jpg" requests "p/a.jpg_160x160.jpg"; an empty pic leaves the placeholder.
    if (!pic.empty()) imageView_->setUrlPath(pic + kPictureSizeSuffix);
    const std::string type = browsingTileText(info, "type");
    if (type == QDXBrowsingHistoryHelper::kShopType) setShopWithDictionary(info);
    else if (type == QDXBrowsingHistoryHelper::kAuctionType) setAuctionWithDictionary(info);
    else for (const auto& view : std::vector(infoView_->subviews())) view->removeFromSuperview();
}

void QDBrowsingHistoryItemView::setShopWithDictionary(const Value& info) { setCaption(browsingTileText(info, "title")); }

void QDBrowsingHistoryItemView::setAuctionWithDictionary(const Value& info) {
    const std::string promotion = browsingTileText(info, "promotion");
    // Example: promotion "" and price "59.00" shows "59.00"; any non-empty promotion wins over the
    // price.
    setCaption(promotion.empty() ? browsingTileText(info, "price") : promotion);
}

void QDBrowsingHistoryItemView::setCaption(const std::string& text) {
    // Old captions are removed first so a reused tile holds one label, which captionLabel reads as
    // the first subview.
    for (const auto& view : std::vector(infoView_->subviews())) view->removeFromSuperview();
    auto label = std::make_shared<UILabel>(infoView_->bounds());
    label->setFont(UIFont::boldSystemFontOfSize(kCaptionFontSize));
    label->setTextAlignment(UITextAlignmentCenter);
    label->setTextColor(UIColor::colorWithWhiteAlpha(kCaptionWhite, 1));
    label->setText(text);
    infoView_->addSubview(label);
}

std::shared_ptr<UILabel> QDBrowsingHistoryItemView::captionLabel() const {
    const auto& views = infoView_->subviews();
    return views.empty() ? nullptr : std::dynamic_pointer_cast<UILabel>(views.front());
}

void QDBrowsingHistoryItemView::showMask(bool show) {
    if (!show) {
        if (mask_) mask_->removeFromSuperview();
        return;
    }
    // Made once and then re-added or removed, so repeated touches reuse the same mask rather than
    // making new ones.
    if (!mask_) {
        mask_ = std::make_shared<UIView>(imageView_->bounds());
        mask_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kMaskAlpha));
    }
    imageView_->addSubview(mask_);
}

void QDBrowsingHistoryItemView::touchesBegan(const UITouchSet&, UIEvent*) { showMask(true); }

// Cancellation only clears the highlight; nothing opens.
void QDBrowsingHistoryItemView::touchesCancelled(const UITouchSet&, UIEvent*) { showMask(false); }

void QDBrowsingHistoryItemView::touchesEnded(const UITouchSet&, UIEvent*) {
    showMask(false);
    // Only a completed touch opens the record.
    openInfo();
}

void QDBrowsingHistoryItemView::openInfo() {
    auto owner = FindUIViewController::firstAvailableUIViewController(*this);
    auto navigation = owner ? UIViewControllerQDNavigationController::qdNavigationController(*owner) : nullptr;
    // Without an owning screen or its navigation controller the tap does nothing.
    if (!navigation) return;
    const std::string type = browsingTileText(infoDictionary_, "type");
    std::shared_ptr<UIViewController> screen;
    if (type == QDXBrowsingHistoryHelper::kShopType) {
        auto shop = NSObjectCreateByName(kShopScreenClassName, UIViewController::staticClass());
        // When the class cannot be created the result is null and the tap is dropped.
        if (!shop) return;
        // The ids are passed exactly as stored in the record, whatever their value type.
        shop->performSelectorWithObject("setSellerId:", infoDictionary_["sellerId"]);
        shop->performSelectorWithObject("setShopId:", infoDictionary_["shopId"]);
        screen = std::static_pointer_cast<UIViewController>(shop);
    } else if (const std::string numId = browsingTileText(infoDictionary_, "numId"); !numId.empty()) {
        const Value itemId[] = {Value(numId)};
        auto home = NSObjectCreateByNameWithInitializer(kItemDetailHomeClassName, "initWithItemId:", itemId,
                                                        UIViewController::staticClass());
        if (!home) return;
        const Value wrapped[] = {Value(home)};
        // The class method wraps the detail screen, and its result, not home itself, is what gets
        // pushed.
        screen = performClassSelector(home->getClass(), "wrappedViewController:", wrapped).objectAs<UIViewController>();
    }
    if (screen) navigation->pushViewControllerWithTransitionStyle(screen, QDTransitionStyleSlideLeft);
}
