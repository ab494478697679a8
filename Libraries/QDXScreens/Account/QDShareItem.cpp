/*
 * Fills a share-accounts row item from its caption, the two icon names, the two selector names and
 * the delegate. It registers the caption and icon names as properties and archives the caption
 * alone under "text".
 */
#include "Libraries/QDXScreens/Account/QDShareItem.h"

QD_REGISTER_CLASS(QDShareItem, b) {
    b.property("text", &QDShareItem::text);
    b.property("sinaIconName", &QDShareItem::sinaIconName);
    b.property("doubanIconName", &QDShareItem::doubanIconName);
}

std::shared_ptr<QDShareItem> QDShareItem::itemWithTextSinaIconNameDoubanIconNameSinaSELDoubanSELDelegate(
    std::string text, std::string sinaIconName, std::string doubanIconName, std::string sinaSEL, std::string doubanSEL,
    const std::shared_ptr<NSObject>& delegate) {
    auto item = std::make_shared<QDShareItem>();
    item->text = std::move(text);
    item->sinaIconName = std::move(sinaIconName);
    item->doubanIconName = std::move(doubanIconName);
    item->sinaSEL = std::move(sinaSEL);
    item->doubanSEL = std::move(doubanSEL);
    item->setShareDelegate(delegate);
    return item;
}

void QDShareItem::encodeWithCoder(NSCoder& coder) const { coder.encodeObjectForKey(Value(text), "text"); }

bool QDShareItem::initWithCoder(NSCoder& coder) {
    const Value value = coder.decodeObjectForKey("text");
    // A stored value that is neither nil nor a string fails decoding and leaves text as it was.
    if (!value.isNil() && !value.isString()) return false;
    text = value.stringValue();
    return true;
}
