#include "QDVozSearchModel.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(QDVozSearchModel, b) { b.readonlyProperty("hotKeyword", &QDVozSearchModel::hotKeyword); }

namespace {

constexpr int kHotSearchFirstGoodStatus = 200, kHotSearchLastGoodStatus = 299;

}  // namespace

QDVozSearchModel::~QDVozSearchModel() {
    if (auto request = std::move(request_)) request->clearDelegatesAndCancel();
}

void QDVozSearchModel::loadMore(unsigned, bool) {
    if (isLoading() || isLoaded()) return;
    const std::string address =
        NSString::stringWithFormat(kPageURLFormat, Configuration::stringForKeyPath(kHostKeyPath));
    request_ = HTTPRequest::requestWithURL(NSURL::URLWithString(address));
    request_->setMaxResponseDataLength(kMaxPageBytes);
    request_->setDelegate(weakSelf<NSObject>());
    setVOXRequestSelectors(request_);
    request_->startAsynchronous();
}

void QDVozSearchModel::cancel() {
    if (auto request = std::move(request_)) {
        request->clearDelegatesAndCancel();
        if (!QDSDKRequestModel::isLoading()) didCancelLoad();  // it had not started yet
    }
    QDSDKRequestModel::cancel();
}

void QDVozSearchModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    request_.reset();
    auto http = std::dynamic_pointer_cast<HTTPRequest>(request);
    const int status = http ? http->responseStatusCode() : 0;
    auto body = http ? http->responseString() : std::nullopt;
    Value list;
    if (status >= kHotSearchFirstGoodStatus && status <= kHotSearchLastGoodStatus && body)
        if (auto page = JSON::parse(*body)) list = (*page)["data"]["searchList"];
    if (!list.isArray()) {
        QDSDKRequestModel::requestDidLoadFailed(request);
        return;
    }
    hotKeyword_ = list;
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDVozSearchModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    request_.reset();
    QDSDKRequestModel::requestDidLoadFailed(request);
}
