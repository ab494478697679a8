/*
 * Builds and sends the gateway request that turns built cart orders into orders, then reads back
 * the order numbers. The create call fills the request in a fixed order: shared attributes,
 * address id, each order's attributes with its post key rewritten, each entry's attributes, then
 * cart type, and finally sends it. On load, two comma-separated lists under "orderIds" are split
 * into the two id vectors before the base class is told.
 */
#include "QDCreateCartOrderModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDCreateCartOrderModel, coinwellOrderIds, bizOrderIds)

namespace {

void copyInto(KAPIRequest& request, const Value& attributes) {
    if (auto& entries = attributes.dictionaryPtr())
        for (auto& [key, value] : *entries) request.addParam(value, key);
}

// True only when the last four characters are "post". A key shorter than four never matches, so
// "post" matches but "pos" does not.
bool endsWithPost(const std::string& key) { return key.size() >= 4 && key.compare(key.size() - 4, 4, "post") == 0; }

}  // namespace

void QDCreateCartOrderModel::createOrderWithCartTypeCartItemsAddressIdOrderHiddenAttributes(
    const QDText& cartType, const std::vector<std::shared_ptr<NewCartOrderItem>>& orders, const QDText& addressId,
    const Value& allOrderAttributes) {
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, "2.0");
    copyInto(*request_, allOrderAttributes);
    request_->addParam(Value(QDDataItem::textOrEmpty(addressId)), "addressId");
    for (auto& order : orders) {
        if (!order) continue;
        Value attributes = order->cartOrderLevelPart["cartOrderHiddenData"]["attributes"];
        auto mode = order->selectedPostMode();
        // Only the first matching key, in allKeys order, is changed. Without a chosen mode that
        // has a mode value, the attributes are left as they are.
        if (auto& entries = attributes.dictionaryPtr(); entries && mode && mode->mode) {
            for (auto& key : entries->allKeys())
                if (endsWithPost(key)) {
                    entries->set(key, Value(*mode->mode));
                    break;
                }
        }
        copyInto(*request_, attributes);
        for (auto& entry : order->items)
            if (entry) copyInto(*request_, entry->cartItemHiddenData["attributes"]);
    }
    request_->addParam(Value(QDDataItem::textOrEmpty(cartType)), "cartType");
    request_->sendRequest();
}

std::vector<std::string> QDCreateCartOrderModel::splitIds(const Value& text) {
    auto s = text.asString();
    // No text, or empty text, gives an empty list rather than a list with one empty id.
    if (!s || s->empty()) return {};
    return NSString::componentsSeparatedByString(*s, ",");
}

void QDCreateCartOrderModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const Value orderIds = QDRequestModelSupport::responseJSONOf(request)["orderIds"];
    coinwellOrderIds = splitIds(orderIds["coinwellOrderIds"]);
    bizOrderIds = splitIds(orderIds["bizOrderIds"]);
    QDSDKActionModel::requestDidFinishLoad(request);
}
