// Uploads the file of a picture or voice message to the messaging file service:
// the upload fields of the sending code ("file_data" bytes with "type"), the URL
// suffix given at creation appended to the upload address. The messaging client's
// media sends and upload retries start it, as delegate, and read resultDic.
#pragma once

#include "XQMessengerKit/DataService/WebService/QVASIHTTPBaseRequest.h"

class PostImageDataRequest : public QVASIHTTPBaseRequest {
    QD_CLASS(PostImageDataRequest, QVASIHTTPBaseRequest)
public:
    PostImageDataRequest() = default;
    QV_HTTP_REQUEST_FACTORIES(PostImageDataRequest)

    // The stored upload address when it is an http or https URL, else the configured one.
    std::string getRequestUrl() const override;
    int getRequestMethod() const override { return 1; }
};
