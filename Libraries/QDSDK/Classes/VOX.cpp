/*
 * Keeps the process-wide service state in one lazily created State, guarded by a recursive mutex.
 * Every getter and setter copies values in or out under that lock. The first access through
 * state() registers for the launch notification, and that notification starts the server-time
 * fetch, which stores the offset timestamp() adds to the clock. Endpoints and secrets are read
 * from the configuration on each call and never cached. Payment page addresses are built from the
 * host, the client signature, the escaped trade numbers and the current wapSID.
 */
#include "VOX.h"

#include <cmath>
#include <mutex>

#include "KAPIRequest.h"
#include "QDSDKShellServices.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"

namespace {

constexpr const char* kOpenPlatformPath = "/router/rest";
constexpr const char* kGatewayPath = "/rest/api3.do";
constexpr double kOfflineRetrySeconds = 2.0;
constexpr const char* kServerTimeMethod = "kapi.common.getTimestamp";

// Every field is read and written only under mutex. A recursive mutex lets a thread that already
// holds it lock it again without blocking.
struct State {
    std::recursive_mutex mutex;
    std::string appKey;
    Bytes block1, block2;
    std::optional<std::string> appVersion;
    int32_t serverTimeOffset = 0;
    std::string session, wapSID, wapECode, userNick, userId;
    std::optional<std::string> wapTTID;
    std::optional<std::string> coinwellClientSignature;
    bool sessionEnabled = true;
    std::shared_ptr<NSObject> launchObserver;
};

// Returns the storage without the one-time registration. The call_once body uses it, because
// calling state() from inside its own call_once would re-enter the same once_flag.
State& rawState() {
    static State s;
    return s;
}

// Each caller gets the same State. Only the first call registers the launch observer, and the
// returned token is kept in launchObserver for the life of the process.
State& state() {
    static std::once_flag once;
    std::call_once(once, [] {
        rawState().launchObserver = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            VOX::kApplicationDidFinishLaunchingNotification, Value(),
            [](const std::shared_ptr<NSNotification>& n) { VOX::appDidFinishLaunching(n); });
    });
    return rawState();
}

// Reads any string field through a pointer to member, e.g. read(&State::wapSID), copying the value
// out under the lock.
std::string read(std::string State::*member) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.*member;
}

// nullopt is stored as "", so a cleared field and a never-set field read the same.
void write(std::string State::*member, std::optional<std::string> value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.*member = value.value_or(std::string());
}

// Reads "serviceClient.<key>" on every call. For example, serviceString("gatewayURL") reads
// "serviceClient.gatewayURL", so a changed configuration takes effect on the next call.
std::string serviceString(const char* key) { return Configuration::stringForKeyPath(std::string("serviceClient.") + key); }

// Percent-escapes a trade number so that it stays one query value.
std::string escapeTradeNo(const std::string& tradeNo) {
    return NSString::stringByAddingPercentEscapes(tradeNo, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

std::string paymentPageURL(const char* format, const std::string& tradeNo) {
    return NSString::stringWithFormat(format, VOX::coinwellHost(), VOX::coinwellClientSignature().value_or(""),
                                      escapeTradeNo(tradeNo), VOX::wapSID());
}

}  // namespace

// Only touches state(), so the launch observer exists before the launch notification is posted.
void VOX::initialize() { state(); }

// ---------------------------------------------------------------- configuration

void QDSDKConfigureApp(const std::string& appKey, const Bytes& signingBlock1, const Bytes& signingBlock2) {
    // The three values are replaced together under one lock, so a reader never sees a new key with
    // old signing blocks.
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.appKey = appKey;
    s.block1 = signingBlock1;
    s.block2 = signingBlock2;
}

void QDSDKConfigureAppFromConfiguration() {
    // The signing blocks are stored in the configuration as Base64 text and decoded to raw bytes
    // here.
    QDSDKConfigureApp(Configuration::stringForKeyPath("keys.gatewayAppKey"), Base64::decode(serviceString("signingBlock1")),
                      Base64::decode(serviceString("signingBlock2")));
}

std::string VOX::appKey() { return read(&State::appKey); }
std::string VOX::secretCode() { return serviceString("openPlatformSecret"); }

Bytes VOX::signingBlock1() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.block1;
}

Bytes VOX::signingBlock2() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.block2;
}

std::string VOX::voxAPIURL() { return serviceString("openPlatformURL") + kOpenPlatformPath; }
std::string VOX::wapAPIURL() { return serviceString("gatewayURL") + kGatewayPath; }
std::string VOX::coinwellHost() { return serviceString("paymentSiteURL"); }
std::string VOX::wapSiteHost() { return serviceString("mobileSiteHost"); }
std::string VOX::wapSearchHost() { return serviceString("mobileSearchHost"); }

// The lock is held only for the check of the stored value. The bundle is read outside the lock,
// and its answer is not stored, so it is looked up again on each call while no value is set.
std::string VOX::getAppVersion() {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (s.appVersion) return *s.appVersion;
    }
    auto bundle = NSBundle::mainBundle();
    // Without a main bundle, or without a "CFBundleVersion" string, the version is "".
    return bundle ? bundle->objectForInfoDictionaryKey("CFBundleVersion").asString().value_or("") : std::string();
}

void VOX::setAppVersion(std::optional<std::string> version) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.appVersion = std::move(version);
}

// ---------------------------------------------------------------- login values

std::string VOX::session() { return read(&State::session); }
void VOX::setSession(std::optional<std::string> value) { write(&State::session, std::move(value)); }
std::string VOX::wapSID() { return read(&State::wapSID); }
void VOX::setWapSID(std::optional<std::string> value) { write(&State::wapSID, std::move(value)); }
std::string VOX::wapECode() { return read(&State::wapECode); }
void VOX::setWapECode(std::optional<std::string> value) { write(&State::wapECode, std::move(value)); }
std::string VOX::userId() { return read(&State::userId); }
void VOX::setUserId(std::optional<std::string> value) { write(&State::userId, std::move(value)); }
std::string VOX::userNick() { return read(&State::userNick); }

void VOX::setUserNick(std::optional<std::string> value) {
    // nullopt is turned into "" first, so the store and the tracking notice get the same text. The
    // notice is sent on every call, even when the nick is unchanged.
    std::string nick = value.value_or(std::string());
    write(&State::userNick, nick);
    QDSDKShellServices::userAccountChanged(nick);
}

std::string VOX::wapTTID() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.wapTTID.value_or(std::string());
}

void VOX::setWapTTID(std::optional<std::string> value) {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // The compare and the store happen in one locked step. The tracking notices below are sent
        // after the lock is released.
        if (s.wapTTID == value) return;
        s.wapTTID = value;
    }
    if (!value) {
        QDSDKShellServices::trackingChannelChanged(std::nullopt);
        return;
    }
    // The channel is the text before the first "@": "abc@123" gives "abc", "@x" gives "", and
    // "abc" sends nothing.
    size_t at = value->find('@');
    if (at != std::string::npos) QDSDKShellServices::trackingChannelChanged(value->substr(0, at));
}

bool VOX::VOXSessionEnabled() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.sessionEnabled;
}

void VOX::setVOXSessionEnabled(bool enabled) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sessionEnabled = enabled;
}

bool VOX::isLoggedIn() {
    // For example, with sessions disabled, session empty and both wapSID and userNick set, the
    // result is true. With sessions enabled, an empty session gives false.
    return (!session().empty() || !VOXSessionEnabled()) && !wapSID().empty() && !userNick().empty();
}

void VOX::clearSession() {
    setSession(std::nullopt);
    setWapSID(std::nullopt);
    // Going through setUserNick also tells tracking the account is now "".
    setUserNick(std::nullopt);
    setWapECode(std::nullopt);
}

// ---------------------------------------------------------------- server time

Date VOX::timestamp() { return NSDateByAddingTimeInterval(NSDateNow(), serverTimeOffset()); }

int32_t VOX::serverTimeOffset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.serverTimeOffset;
}

void VOX::setServerTimeOffset(int32_t seconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.serverTimeOffset = seconds;
}

void VOX::appDidFinishLaunching(const std::shared_ptr<NSNotification>&) { fetchServerTimeInterval(); }

void VOX::fetchServerTimeInterval() {
    // While the device is offline, the fetch retries every 2.0 s on the current run loop, with no
    // limit on attempts.
    if (Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() == NotReachable) {
        NSRunLoop::currentRunLoop()->performBlockAfterDelay(kOfflineRetrySeconds, [] { fetchServerTimeInterval(); });
        return;
    }
    // Only a success block is set. A failed fetch leaves the offset unchanged and is not retried.
    auto request = KAPIRequest::requestWithMethod(kServerTimeMethod);
    // The class itself is the delegate: it lives as long as the process, so the
    // finish block stands for its finish selector. No failure handling of its own.
    request->setSuccessBlock([](const std::shared_ptr<VOXRequest>& r) {
        // An answer that is not a KAPIRequest casts to null, and serverTimeRequestFinished ignores
        // it.
        serverTimeRequestFinished(std::dynamic_pointer_cast<KAPIRequest>(r));
    });
    request->sendRequest();
}

void VOX::serverTimeRequestFinished(const std::shared_ptr<KAPIRequest>& request) {
    if (!request) return;
    Value t = request->responseJSON()["t"];
    // A missing "t", or one that is neither number nor text, keeps the previous offset.
    if (!(t.isNumber() || t.isString())) return;
    // Milliseconds to seconds. For example, "t" = 1000500 gives 1000.5 s; against a device clock
    // of 990.2 s, the offset is trunc(10.3) = 10.
    double serverTime = t.doubleValue() / 1000.0;
    // Non-positive, NaN or infinite times are rejected. trunc then rounds toward zero, so a
    // difference of -2.7 s stores -2.
    if (!(serverTime > 0) || !std::isfinite(serverTime)) return;
    double offset = std::trunc(serverTime - NSDateTimeIntervalSince1970());
    // An offset outside the int32 range is dropped and the old offset stays.
    if (offset > INT32_MAX || offset < INT32_MIN) return;
    setServerTimeOffset(int32_t(offset));
}

void VOX::getDeviceID() { QDSDKShellServices::fetchDeviceId(); }

// ---------------------------------------------------------------- payment pages

std::optional<std::string> VOX::coinwellClientSignature() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.coinwellClientSignature;
}

void VOX::setCoinwellClientSignature(const std::optional<std::string>& value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The "&" prefix makes the signature follow "refer=qdc" as its own query parameter. An empty
    // or missing value resets it to nullopt, which the URLs insert as "".
    if (value && !value->empty()) s.coinwellClientSignature = "&" + *value;
    else s.coinwellClientSignature.reset();
}

std::string VOX::tradePayURL(const std::string& tradeNo) {
    return paymentPageURL("%@/w/trade_pay.do?refer=qdc%@&coinwell_trade_no=%@&s_id=%@", tradeNo);
}

std::string VOX::confirmGoodsURL(const std::string& tradeNo) {
    return paymentPageURL("%@/w/confirmGoods.do?refer=qdc%@&coinwell_trade_no=%@&s_id=%@", tradeNo);
}

std::string VOX::batchPayURL(const std::vector<std::string>& tradeNos) {
    std::vector<std::string> escaped;
    escaped.reserve(tradeNos.size());
    // Each number is escaped before joining, so the joining commas stay literal: ["a", "b c"]
    // becomes "a,b%20c".
    for (auto& t : tradeNos) escaped.push_back(escapeTradeNo(t));
    // The ttid parameter is wapTTID(), which is "" when unset.
    return NSString::stringWithFormat("%@/batch_payment.do?refer=qdc%@&trade_nos=%@&s_id=%@&tradeType=batch&ttid=%@",
                                      coinwellHost(), coinwellClientSignature().value_or(""),
                                      NSString::componentsJoinedByString(escaped, ","), wapSID(), wapTTID());
}
