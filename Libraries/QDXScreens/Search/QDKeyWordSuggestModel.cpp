#include "QDKeyWordSuggestModel.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(QDKeyWordSuggestModel, b) {
    b.property("keyword", &QDKeyWordSuggestModel::keyword, &QDKeyWordSuggestModel::setKeyword);
}

namespace {

constexpr int kSuggestFirstGoodStatus = 200, kSuggestLastGoodStatus = 299;

// A value of a suggestion pair as text: a text as it is, anything else as "%@" prints it.
std::string suggestionText(const Value& value) { return value.isString() ? value.stringValue() : value.description(); }

}  // namespace

QDKeyWordSuggestModel::~QDKeyWordSuggestModel() {
    if (auto request = std::move(request_)) request->clearDelegatesAndCancel();
}

void QDKeyWordSuggestModel::loadMore(unsigned, bool) {
    if (auto earlier = std::move(request_)) earlier->clearDelegatesAndCancel();
    const std::string escaped = NSString::stringByAddingPercentEscapes(keyword_, NSUTF8StringEncoding,
                                                                      NSString::kURLReservedCharacters);
    const std::string address =
        NSString::stringWithFormat(kPathFormat, Configuration::stringForKeyPath(kBaseURLKeyPath), escaped);
    request_ = HTTPRequest::requestWithURL(NSURL::URLWithString(address));
    request_->setMaxResponseDataLength(kMaxAnswerBytes);
    request_->setDelegate(weakSelf<NSObject>());
    setVOXRequestSelectors(request_);
    request_->startAsynchronous();
}

void QDKeyWordSuggestModel::cancel() {
    if (auto request = std::move(request_)) {
        request->clearDelegatesAndCancel();
        if (!QDSDKRequestModel::isLoading()) didCancelLoad();  // it had not started yet
    }
    QDSDKRequestModel::cancel();
}

void QDKeyWordSuggestModel::requestDidStartLoad(const std::shared_ptr<NSObject>& request) {
    if (request != request_) return;  // an earlier keyword's
    QDSDKRequestModel::requestDidStartLoad(request);
}

void QDKeyWordSuggestModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request != request_) return;
    request_.reset();
    auto http = std::dynamic_pointer_cast<HTTPRequest>(request);
    const int status = http ? http->responseStatusCode() : 0;
    auto body = http ? http->responseString() : std::nullopt;
    auto suggestions = status >= kSuggestFirstGoodStatus && status <= kSuggestLastGoodStatus && body
                           ? suggestionsOfAnswer(*body)
                           : std::nullopt;
    if (!suggestions) {
        // A failure of the model, without the request's own error (it has none).
        QDSDKRequestModel::requestDidLoadFailed(request);
        return;
    }
    keywordResult_ = std::move(*suggestions);
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDKeyWordSuggestModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    if (request != request_) return;
    request_.reset();
    QDSDKRequestModel::requestDidLoadFailed(request);
}

std::optional<std::vector<QDKeyWordSuggestModel::Suggestion>> QDKeyWordSuggestModel::suggestionsOfAnswer(
    const std::string& body) {
    auto answer = JSON::parse(body);
    if (!answer || !answer->isDictionary()) return std::nullopt;
    Value result = (*answer)["result"];
    if (!result.isArray()) return std::nullopt;
    std::vector<Suggestion> suggestions;
    for (const Value& entry : *result.arrayPtr()) {
        if (!entry.isArray() || entry.arrayPtr()->size() < 2) continue;
        const auto& pair = *entry.arrayPtr();
        suggestions.emplace_back(suggestionText(pair[0]), suggestionText(pair[1]));
    }
    return suggestions;
}
