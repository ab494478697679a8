/*
 * After the base handling, a successful answer's data is kept in the user defaults under the
 * reward-type list key, together with the time it was fetched.
 */
#include "XQMessengerKit/DataService/WebService/GetDuvoreRovaRewardTypeListRequest.h"

#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetDuvoreRovaRewardTypeListRequest)

void GetDuvoreRovaRewardTypeListRequest::processResult() {
    // Runs first so that the answer is parsed before keepAnswerData reads it.
    ASIBaseDataRequest::processResult();
    WebServiceDefaults::keepAnswerData(*this, kUDKDuvoreRovaRewardTypeList, kUDKDuvoreRovaRewardTypeListUpdateTime);
}
