/*
 * Turns one item's fields into what its list row or grid tile shows: the price and struck-price
 * texts with the currency sign, and the picture address sized to a square side. It also adds or
 * removes the highlight cover through a pointer that the cell owns and passes in. Each function
 * works only from its arguments, so the row and the tile get the same results for the same item.
 */
#include "QDItemListCellSupport.h"

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIView.h"

namespace QDItemListCellSupport {

namespace {

constexpr const char* kItemListCurrencySign = "¥";

// Every price text passes through here, so each shown price starts with the sign.
std::string withCurrencySign(const QDText& text) { return kItemListCurrencySign + QDDataItem::textOrEmpty(text); }

}  // namespace

PriceTexts priceTextsOfItem(const QDWapItem& item, bool useReservePrice) {
    const QDText price = item.price();
    // The checks run in a fixed order, so priceWithRate wins over promotionPrice: price "100" with
    // priceWithRate "80" gives {"¥80", "¥100"}.
    if (!QDDataItem::isEmpty(item.priceWithRate()))
        return {withCurrencySign(item.priceWithRate()), withCurrencySign(price)};
    if (!QDDataItem::isEmpty(item.promotionPrice)) return {withCurrencySign(item.promotionPrice), withCurrencySign(price)};
    if (useReservePrice && !QDDataItem::isEmpty(item.reservePrice))
        return {withCurrencySign(price), item.reservePrice == price ? std::string() : withCurrencySign(item.reservePrice)};
    return {withCurrencySign(price), {}};
}

std::string pictureURLOfItem(const QDWapItem& item, uint32_t size) {
    const QDText url = item.pic_url();
    if (QDDataItem::isEmpty(url)) return {};
    // For example, size 160 appends "_160x160.jpg" to pic_url.
    return NSString::stringWithFormat("%@_%dx%d.jpg", *url, int64_t(size), int64_t(size));
}

void setHighlightCover(UIView& contentView, std::shared_ptr<UIView>& cover, bool highlighted) {
    // The cover is made once and kept while highlighted, so a repeated highlight does nothing. The
    // flexible width and height keep the cover matched to the content view.
    if (highlighted && !cover) {
        cover = std::make_shared<UIView>(contentView.bounds());
        cover->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kHighlightCoverAlpha));
        cover->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        contentView.addSubview(cover);
    } else if (!highlighted && cover) {
        cover->removeFromSuperview();
        // Resetting the caller's pointer lets the next highlight build a fresh cover.
        cover.reset();
    }
}

}  // namespace QDItemListCellSupport
