// Uploads the user's address book (the caller's parameters); a successful answer's
// "data" is dropped from resultDic. Nothing in the application sends it today.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class UploadContactsDataRequest : public ASIBaseDataRequest {
    QD_CLASS(UploadContactsDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/contacts.json?PUT=true&_input_charset=utf-8&";

    UploadContactsDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(UploadContactsDataRequest)

    int getRequestMethod() const override { return kRequestMethodPost; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
