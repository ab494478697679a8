/*
 * processResult lets the base build the result and, only on success, hands a deep copy of the
 * whole answer to the Person updater.
 */
#include "XQMessengerKit/DataService/WebService/GetUsersProfileDataRequest.h"

#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"

QD_IMPLEMENT_CLASS(GetUsersProfileDataRequest)

void GetUsersProfileDataRequest::processResult() {
    ASIBaseDataRequest::processResult();
    if (isSuccess()) WebServiceCollaborators::updateLocalPersonsInfosWithData(resultDic().deepCopy());
}
