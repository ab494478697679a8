/*
 * Builds the status address from the nick, sends an uncached request, and reads one status
 * character from the UTF-8 answer. The finish is then passed on to the base model.
 */
#include "Libraries/QDHollo/ChatHelper/QDHolloContactStatusModel.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

QD_REGISTER_CLASS(QDHolloContactStatusModel, b) {
    b.initializer("initWithContactNickName:", &QDHolloContactStatusModel::initWithContactNickName);
    b.readonlyProperty("online", &QDHolloContactStatusModel::online);
    b.selector("getContactStatus", &QDHolloContactStatusModel::getContactStatus);
}

namespace {

// '0' and every letter other than Y and T count as offline.
bool isOnlineStatusCharacter(char16_t c) {
    return (c >= u'1' && c <= u'9') || c == u'Y' || c == u'y' || c == u'T' || c == u't';
}

}  // namespace

// Reserved characters in the nick are escaped, so a "&" or "=" cannot break the query. A nil nick
// sends empty uids.
std::string QDHolloContactStatusModel::statusURL() const {
    return WebServiceAddresses::statusPageBaseURL() + kStatusPathFormat +
           NSString::stringByAddingPercentEscapes(nick_.value_or(""), NSUTF8StringEncoding,
                                                  NSString::kURLReservedCharacters);
}

// Any request still loading is cancelled first, so only the newest answer sets the status.
void QDHolloContactStatusModel::getContactStatus() {
    if (isLoading()) cancel();
    auto request = URLRequest::requestWithURLDelegate(statusURL(), requestDelegate());
    request->setCachePolicy(URLRequestCachePolicyNoCache);
    request->setCacheExpirationAge(0);
    request->setResponse(URLDataResponse::response());
    request->send();
}

void QDHolloContactStatusModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    auto response = std::dynamic_pointer_cast<URLDataResponse>(request->response());
    if (response) {
        auto text = NSString::initWithDataEncoding(response->data(), NSUTF8StringEncoding);
        if (text) {
            const std::u16string units = NSString::toUTF16(*text);
            // Index 10 is the eleventh UTF-16 unit. An answer of ten units or fewer, or one that
            // is not UTF-8, leaves online_ unchanged.
            if (units.size() > kStatusCharacterIndex) online_ = isOnlineStatusCharacter(units[kStatusCharacterIndex]);
        }
    }
    // online_ is set before the base call, so delegates told of the finish already read the new
    // value.
    URLRequestModel::requestDidFinishLoad(request);
}
