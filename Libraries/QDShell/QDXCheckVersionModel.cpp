#include "QDXCheckVersionModel.h"

#include "SystemHelper.h"
#include "Libraries/QDUtility/QDVersion.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"

QD_IMPLEMENT_CLASS(QDXCheckVersionModel)

std::string QDXCheckVersionModel::checkVersionURLString() {
    std::string address = SystemHelper::appConfigForKey(SystemHelper::kCheckVersionURLKey).value_or("");
    if (address.empty()) return address;
    return address + (NSString::containsString(address, "?") ? "&" : "?") + SystemHelper::userIdentifierString();
}

void QDXCheckVersionModel::check() {
    if (isLoading()) cancel();
    auto request = URLRequest::requestWithURLDelegate(checkVersionURLString(), requestDelegate());
    request->setCachePolicy(URLRequestCachePolicyNone);
    request->setCacheExpirationAge(0);
    request->setResponse(URLDataResponse::response());
    request->send();
}

void QDXCheckVersionModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    auto response = std::dynamic_pointer_cast<URLDataResponse>(request->response());
    auto answer = response ? JSON::parse(response->data()) : Result<Value>(Value());  // UTF-8 only
    if (!answer || !answer->isDictionary()) {
        requestDidFailLoadWithError(request, NSError::errorWithDomainCodeUserInfo(kErrorDomain, 0));
        return;
    }
    newestVersion_ = (*answer)["version"].asString();
    updateNotice_ = (*answer)["notes"].asString();
    auto address = (*answer)["update_url"].asString();
    updateURL_ = address ? NSURL::URLWithString(*address) : nullptr;
    QDURLRequestModel::requestDidFinishLoad(request);
}

bool QDXCheckVersionModel::needUpdate() const {
    if (!newestVersion_ || newestVersion_->empty()) return false;
    return QDVersion::isLater(*newestVersion_, SystemHelper::appVersion());
}
