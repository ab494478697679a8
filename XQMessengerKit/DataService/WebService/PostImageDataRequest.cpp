/*
 * Gives the upload request its address through WebServiceAddresses::uploadURL, which is a stored
 * http(s) override or else the configured file service.
 */
#include "XQMessengerKit/DataService/WebService/PostImageDataRequest.h"

#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

QD_IMPLEMENT_CLASS(PostImageDataRequest)

std::string PostImageDataRequest::getRequestUrl() const { return WebServiceAddresses::uploadURL(); }
