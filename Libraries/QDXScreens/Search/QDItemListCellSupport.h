// What the result lists' rows and tiles share: the price texts of an item, the
// address of its square picture and the cover of a highlighted row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QDWapItem;
class UIView;

namespace QDItemListCellSupport {

// The price shown and the former price shown struck through ("" for none), each "¥"
// before the item's text. A text counts when it is set and not empty:
//   priceWithRate → struck price, price priceWithRate;
//   else promotionPrice → struck price, price promotionPrice;
//   else, with useReservePrice (the grid tiles), reservePrice → struck reservePrice
//   unless it equals price, price price;
//   else price alone.
struct PriceTexts {
    std::string price;
    std::string struckPrice;
};
PriceTexts priceTextsOfItem(const QDWapItem& item, bool useReservePrice);

// The item's picture asked as a square of side size: pic_url + "_<size>x<size>.jpg";
// "" when the item has no picture (the view keeps its placeholder).
std::string pictureURLOfItem(const QDWapItem& item, uint32_t size);

// While highlighted, a black cover at alpha 0.1 lies over the whole content view (made
// on the first highlight); otherwise the cover is taken away.
inline constexpr double kHighlightCoverAlpha = 0.1;
void setHighlightCover(UIView& contentView, std::shared_ptr<UIView>& cover, bool highlighted);

}  // namespace QDItemListCellSupport
