/*
 * processResult lets the base build the result and, only on success, hands a deep copy of the
 * whole answer to the QVPerson updater.
 */
#include "XQMessengerKit/DataService/WebService/GetQuendaUsersProfileDataRequest.h"

#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"

QD_IMPLEMENT_CLASS(GetQuendaUsersProfileDataRequest)

void GetQuendaUsersProfileDataRequest::processResult() {
    ASIBaseDataRequest::processResult();
    if (isSuccess()) WebServiceCollaborators::updateLocalQVPersonsInfosWithData(resultDic().deepCopy());
}
