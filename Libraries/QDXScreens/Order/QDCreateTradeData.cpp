/*
 * Registers the order form's fields for reading from the answer and names the model class of each
 * nested key, so node lists, item summary, ext info and delivery choices arrive as typed objects.
 */
#include "QDCreateTradeData.h"

// The check code the buyer types is the client's own: readable by name only.
QD_REGISTER_CLASS(QDCreateTradeExtInfo, b) {
    b.property("ext", &QDCreateTradeExtInfo::ext);
    b.property("checkCode", &QDCreateTradeExtInfo::checkCode);
    b.readonlyProperty("checkCodeValue", &QDCreateTradeExtInfo::checkCodeValue);
}

QD_PROPERTIES(QDCreateTradeItemInfo, picUrl, price, promPrice, title, skuDesc, promUrl, quantity, sellerNick,
              itemInfo)

QD_REGISTER_CLASS(QDCreateTradeData, b) {
    b.property("needAddress", &QDCreateTradeData::needAddress);
    b.property("promInfo", &QDCreateTradeData::promInfo);
    b.property("virtualInfo", &QDCreateTradeData::virtualInfo);
    b.property("payInfo", &QDCreateTradeData::payInfo);
    // Reading goes through setHidden, so a value that is not a dictionary is dropped instead of
    // kept.
    b.property("hidden", &QDCreateTradeData::hidden, &QDCreateTradeData::setHidden);
    b.property("itemInfo", &QDCreateTradeData::itemInfo);
    b.property("extInfo", &QDCreateTradeData::extInfo);
    b.property("deliverList", &QDCreateTradeData::deliverList);
}

// Only the ext list is built as form nodes; checkCode stays a plain text.
Class QDCreateTradeExtInfo::classForKey(std::string_view name) const {
    return name == "ext" ? QDCreateTradeNodeType::staticClass() : nullptr;
}

double QDCreateTradeItemInfo::unitPrice() const {
    // Example: price "30.00" with quantity "3" gives 10; quantity "0" or a non-number gives 0, so
    // nothing is divided by zero.
    int32_t pieces = QDDataItem::intOf(quantity);
    return pieces > 0 ? QDDataItem::doubleOf(price) / pieces : 0;
}

Class QDCreateTradeData::classForKey(std::string_view name) const {
    // The three node groups share the base node type.
    if (name == "promInfo" || name == "virtualInfo" || name == "payInfo") return QDCreateTradeNodeType::staticClass();
    if (name == "itemInfo") return QDCreateTradeItemInfo::staticClass();
    if (name == "extInfo") return QDCreateTradeExtInfo::staticClass();
    if (name == "deliverList") return QDAddressAndPostageModel::staticClass();
    return nullptr;
}

// Example: an array or a string under "hidden" leaves hidden nil, so orderFields merges no hidden
// pairs.
void QDCreateTradeData::setHidden(const Value& hidden) { hidden_ = hidden.isDictionary() ? hidden : Value(); }
