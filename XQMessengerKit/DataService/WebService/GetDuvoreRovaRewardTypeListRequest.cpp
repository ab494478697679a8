#include "XQMessengerKit/DataService/WebService/GetDuvoreRovaRewardTypeListRequest.h"

#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetDuvoreRovaRewardTypeListRequest)

void GetDuvoreRovaRewardTypeListRequest::processResult() {
    ASIBaseDataRequest::processResult();
    if (!isSuccess()) return;
    Value data = resultDic()["data"];
    if (data.isNilOrNull()) return;
    if (!WebServiceDefaults::storeWithFetchTime(data, kUDKDuvoreRovaRewardTypeList, kUDKDuvoreRovaRewardTypeListUpdateTime))
        MessengerLog::logFormat("%s(%d): GetDuvoreRovaRewardTypeListRequest result processe error:%@ \n Request result:%@",
                                "GetDuvoreRovaRewardTypeListRequest::processResult", __LINE__, "the data cannot be kept in the user defaults",
                                resultString().value_or(""));
}
