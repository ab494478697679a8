#include "QDAppConfigurationModel.h"

#include "Platform/Network/URLCache.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

QD_IMPLEMENT_CLASS(QDAppConfigurationModel)

void QDAppConfigurationModel::startSync() {
    if (isLoading()) cancel();
    auto request = URLRequest::requestWithURLDelegate(appConfigurationURL_, requestDelegate());
    request->setCachePolicy(URLRequestCachePolicyNone);
    request->setCacheExpirationAge(0);
    request->setResponse(URLDataResponse::response());
    request->send();
}

void QDAppConfigurationModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    auto response = std::dynamic_pointer_cast<URLDataResponse>(request->response());
    auto document = response ? JSON::parse(response->data()) : Result<Value>(Value());  // UTF-8 only
    if (document && document->isDictionary()) {
        appConfigurationData_ = *document;
        URLRequestModel::requestDidFinishLoad(request);
        return;
    }
    URLRequestQueue::mainQueue()->cache()->removeURL(appConfigurationURL_, true);
    requestDidFailLoadWithError(request, NSError::errorWithDomainCodeUserInfo(kErrorDomain, 0));
}
