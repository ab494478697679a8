/*
 * Registers the head item's fields by name, builds it through one factory that sets every field
 * except defaultImage and imageStyle, and archives it. Only the text and the avatar URL go through
 * encodeWithCoder and initWithCoder. The rating numbers, levels, default image and image style
 * keep their defaults after decoding.
 */
#include "Libraries/QDXScreens/Account/QDUserHeadItem.h"

QD_REGISTER_CLASS(QDUserHeadItem, b) {
    b.property("imageURL", &QDUserHeadItem::imageURL);
    b.property("buyerNum", &QDUserHeadItem::buyerNum);
    b.property("sellerNum", &QDUserHeadItem::sellerNum);
    b.property("buyerLevel", &QDUserHeadItem::buyerLevel);
    // The levels are registered as properties but are not archived.
    b.property("sellerLevel", &QDUserHeadItem::sellerLevel);
}

namespace {
constexpr const char* kUserHeadTextKey = "text";
constexpr const char* kUserHeadImageURLKey = "imageURL";
}  // namespace

std::shared_ptr<QDUserHeadItem> QDUserHeadItem::itemWithTextImageURLBuyerNumSellerNumBuyerLevelSellerLevel(
    std::string text, std::string imageURL, std::string buyerNum, std::string sellerNum, int32_t buyerLevel,
    int32_t sellerLevel) {
    auto item = std::make_shared<QDUserHeadItem>();
    item->setText(std::move(text));
    // The number strings are shown as given, after the "买家信用:" and "卖家信用:" captions in the cell.
    item->imageURL = std::move(imageURL);
    item->buyerNum = std::move(buyerNum);
    item->sellerNum = std::move(sellerNum);
    item->buyerLevel = buyerLevel;
    item->sellerLevel = sellerLevel;
    return item;
}

void QDUserHeadItem::encodeWithCoder(NSCoder& coder) const {
    coder.encodeObjectForKey(Value(text()), kUserHeadTextKey);
    // Only these two keys are written.
    coder.encodeObjectForKey(Value(imageURL), kUserHeadImageURLKey);
}

bool QDUserHeadItem::initWithCoder(NSCoder& coder) {
    const Value text = coder.decodeObjectForKey(kUserHeadTextKey);
    const Value url = coder.decodeObjectForKey(kUserHeadImageURLKey);
    // Decoding fails when either key holds something that is not a string. A missing key is
    // accepted, and its field is set from the nil value's stringValue.
    if ((!text.isNil() && !text.isString()) || (!url.isNil() && !url.isString())) return false;
    // Nothing is assigned unless both values passed the check above.
    setText(text.stringValue());
    imageURL = url.stringValue();
    return true;
}
