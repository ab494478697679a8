/*
 * After the base handling, drops "data" from a successful contacts-upload answer.
 */
#include "XQMessengerKit/DataService/WebService/UploadContactsDataRequest.h"

QD_IMPLEMENT_CLASS(UploadContactsDataRequest)

void UploadContactsDataRequest::processResult() {
    ASIBaseDataRequest::processResult();
    if (isSuccess()) removeResultDicValue("data");
}
