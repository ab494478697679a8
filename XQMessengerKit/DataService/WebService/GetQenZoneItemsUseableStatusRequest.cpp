/*
 * processResult lets the base build the result, then has WebServiceDefaults keep the answer under
 * the usable-items key, with its fetch time under the update-time key.
 */
#include "XQMessengerKit/DataService/WebService/GetQenZoneItemsUseableStatusRequest.h"

#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetQenZoneItemsUseableStatusRequest)

void GetQenZoneItemsUseableStatusRequest::processResult() {
    ASIBaseDataRequest::processResult();
    WebServiceDefaults::keepAnswerData(*this, kUserDefaultKeyUseableItemInQenZone, kUDKQenZoneItemUseableStatuUpdateTime);
}
