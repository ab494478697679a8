/*
 * Drives the messaging contact calls over the gateway. Every public call goes through
 * sendGatewayRequest, which keeps the request in requests_ until it answers or fails. The three
 * request callbacks update requestingInfo and drop finished requests; on success they also store
 * the answer by the request's method, and each then passes the event on to the base model. Login
 * state and lists live in fields that forceLogout, getGroupList and resetFriendSearch clear.
 */
#include "QDHolloModel.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDHolloModel)

namespace {

// The session id the gateway request adds to its data: not a business parameter.
constexpr const char* kSessionParameter = "sid";

}  // namespace

// Detaches each request still held in requests_ as the model is destroyed.
QDHolloModel::~QDHolloModel() {
    for (auto& request : requests_) QDRequestModelSupport::detachRequest(request);
}

void QDHolloModel::sendGatewayRequest(const std::string& method, const Dictionary& parameters) {
    auto request = QDRequestModelSupport::makeGatewayRequest(*this, method);
    // Parameters are added in the dictionary's iteration order.
    for (const auto& [key, value] : parameters) request->addParam(value, key);
    requests_.push_back(request);
    request->sendRequest();
}

void QDHolloModel::login() { sendGatewayRequest(kLoginMethod, Dictionary{{"force", Value("true")}}); }

void QDHolloModel::forceLogout() {
    hasLoggedIn_ = false;
    groupList_.clear();
    friendListDictionary_.clear();
}

void QDHolloModel::getGroupList() {
    groupList_.clear();
    friendListDictionary_.clear();
    sendGatewayRequest(kGroupListMethod, Dictionary());
}

void QDHolloModel::getFriendListWithGroupIdIsOnlyOnline(int64_t groupId, bool onlyOnline) {
    sendGatewayRequest(kFriendListMethod, Dictionary{{"groupId", Value(std::to_string(groupId))},
                                                     {"onlyOnline", Value(onlyOnline ? "true" : "false")}});
}

void QDHolloModel::searchFriendWithKey(const std::optional<std::string>& key) {
    // An empty or missing key sends nothing and leaves searchedKey and the previous result as they
    // were.
    if (!key || key->empty()) return;
    searchedKey_ = key;
    sendGatewayRequest(kSearchFriendMethod, Dictionary{{"key", Value(*key)}});
}

void QDHolloModel::resetFriendSearch() {
    searchedKey_.reset();
    searchedFriendList_.clear();
}

void QDHolloModel::recordRequestingInfo(const std::shared_ptr<NSObject>& request, bool withParameters) {
    Dictionary info;
    auto gateway = std::dynamic_pointer_cast<KAPIRequest>(request);
    if (gateway) {
        // A request that is not a gateway request leaves requestingInfo empty, without even a
        // method.
        info.set("method", Value(gateway->apiMethod().value_or("")));
        if (withParameters)
            for (const auto& [key, value] : gateway->data())
                if (key != kSessionParameter) info.set(key, value);
    }
    requestingInfo_ = std::move(info);
}

void QDHolloModel::forgetRequest(const std::shared_ptr<NSObject>& request) {
    // Matches by pointer identity, so the request is found even when it arrives only as an
    // NSObject.
    std::erase_if(requests_, [&](const std::shared_ptr<KAPIRequest>& r) { return r == request; });
}

void QDHolloModel::requestDidStartLoad(const std::shared_ptr<NSObject>& request) {
    recordRequestingInfo(request, false);
    QDSDKRequestModel::requestDidStartLoad(request);
}

void QDHolloModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Holds the model alive until the callback returns, while the request is dropped and the
    // delegates are told.
    auto keep = self();
    recordRequestingInfo(request, true);
    forgetRequest(request);
    auto gateway = std::dynamic_pointer_cast<KAPIRequest>(request);
    std::string method = gateway ? gateway->apiMethod().value_or("") : "";
    Value answer = QDRequestModelSupport::responseJSONOf(request);
    if (method == kLoginMethod) {
        // The login answer's body is not read; any finished login counts as logged in.
        hasLoggedIn_ = true;
    } else if (method == kGroupListMethod) {
        // Replaces the whole group list with the models parsed from "groupList".
        groupList_ = QDModel::modelArrayWithJSON<QDKapiQVGroup>(answer["groupList"]);
    } else if (method == kFriendListMethod) {
        // Stored under the group asked for: an empty answer empties that group.
        std::string groupId = gateway->data().get("groupId").asString().value_or("");
        // The key is the decimal string that was sent, e.g. group 42 is stored under "42"; gateway
        // is non-null here because method was read from it.
        friendListDictionary_[groupId] = QDModel::modelArrayWithJSON<QDKapiQVContact>(answer["contactList"]);
    } else if (method == kSearchFriendMethod) {
        searchedFriendList_ = QDModel::modelArrayWithJSON<QDKapiQVContact>(answer["contactList"]);
    }
    // Data is stored before the base class passes the finish on, so the delegates read the updated
    // lists.
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDHolloModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    auto keep = self();
    recordRequestingInfo(request, true);
    forgetRequest(request);
    // A failure changes only requestingInfo and requests_; the stored lists stay as they were.
    QDSDKRequestModel::requestDidLoadFailed(request);
}
