/*
 * Factory constructors that fill a QDAddressItem's text, subtitle and either its status or its
 * URLs, plus archiving of the subtitle alone. The status factory is the one the address data
 * source uses; the URL factories leave status empty, which the cell treats as not a one-character
 * status.
 */
#include "Libraries/QDXScreens/Account/QDAddressItem.h"

QD_REGISTER_CLASS(QDAddressItem, b) {
    b.property("subtitle", &QDAddressItem::subtitle, &QDAddressItem::setSubtitle);
    b.property("status", &QDAddressItem::status, &QDAddressItem::setStatus);
}

std::shared_ptr<QDAddressItem> QDAddressItem::itemWithTextSubtitleStatus(std::string text, std::string subtitle,
                                                                         std::string status) {
    auto item = std::make_shared<QDAddressItem>();
    item->setText(std::move(text));
    item->setSubtitle(std::move(subtitle));
    item->setStatus(std::move(status));
    return item;
}

std::shared_ptr<QDAddressItem> QDAddressItem::itemWithTextSubtitleURL(std::string text, std::string subtitle,
                                                                      std::string URL) {
    return itemWithTextSubtitleURLAccessoryURL(std::move(text), std::move(subtitle), std::move(URL), {});
}

std::shared_ptr<QDAddressItem> QDAddressItem::itemWithTextSubtitleURLAccessoryURL(std::string text,
                                                                                  std::string subtitle, std::string URL,
                                                                                  std::string accessoryURL) {
    auto item = std::make_shared<QDAddressItem>();
    item->setText(std::move(text));
    item->setSubtitle(std::move(subtitle));
    item->setURL(std::move(URL));
    item->setAccessoryURL(std::move(accessoryURL));
    return item;
}

void QDAddressItem::encodeWithCoder(NSCoder& coder) const { coder.encodeObjectForKey(Value(subtitle_), "subtitle"); }

bool QDAddressItem::initWithCoder(NSCoder& coder) {
    const Value subtitle = coder.decodeObjectForKey("subtitle");
    // A missing subtitle decodes as nil and is accepted; any other non-string value rejects the
    // archive with false, leaving subtitle_ untouched.
    if (!subtitle.isNil() && !subtitle.isString()) return false;
    subtitle_ = subtitle.stringValue();
    return true;
}
