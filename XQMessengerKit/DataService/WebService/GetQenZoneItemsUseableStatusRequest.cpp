#include "XQMessengerKit/DataService/WebService/GetQenZoneItemsUseableStatusRequest.h"

#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetQenZoneItemsUseableStatusRequest)

void GetQenZoneItemsUseableStatusRequest::processResult() {
    ASIBaseDataRequest::processResult();
    if (!isSuccess()) return;
    Value data = resultDic()["data"];
    if (data.isNilOrNull()) return;
    if (!WebServiceDefaults::storeWithFetchTime(data, kUserDefaultKeyUseableItemInQenZone, kUDKQenZoneItemUseableStatuUpdateTime))
        MessengerLog::logFormat("%s(%d): GetQenZoneItemsUseableStatusRequest result processe error:%@ \n Request result:%@",
                                "GetQenZoneItemsUseableStatusRequest::processResult", __LINE__, "the data cannot be kept in the user defaults",
                                resultString().value_or(""));
}
