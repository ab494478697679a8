/*
 * Builds and decodes one call to the mobile API gateway on top of VOXRequest. The constructor
 * fills the envelope in params, and addParam collects business parameters in data_. At send time
 * dataForRequest stamps the time, sets or drops sid, writes data_ as the "data" text and signs the
 * envelope, so every field must be set before it runs. requestFinished parses the answer, keeps
 * its "data" as responseJSON, and reports either success or a QDErrorResponse built from the "ret"
 * codes.
 */
#include "KAPIRequest.h"

#include "KAPIRequestSignConfig.h"
#include "NSDate+QDSKDFormatString.h"
#include "QDSDKShellServices.h"
#include "VOX.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Digest.h"

QD_IMPLEMENT_CLASS(KAPIRequest)

namespace {

// A stored push device id goes into the envelope only at exactly this length; any other length
// leaves "deviceId" out.
constexpr size_t kDeviceIdLength = 40;

std::string envelopeText(const Dictionary& envelope, std::string_view key) {
    // A field that yields no text reads as "", so the signed text keeps all of its "&" separators
    // even when a field is absent.
    return envelope.get(key).asString().value_or("");
}

// "CODE::message" -> {code, message}; anything but exactly two parts gives two empty texts.
std::pair<std::string, std::string> splitRet(const Value& entry) {
    if (!entry.isString()) return {};
    // Example: "ERR_SID_INVALID::session gone" gives {"ERR_SID_INVALID", "session gone"}, but
    // "A::B::C" has three parts and gives two empty texts.
    auto parts = NSString::componentsSeparatedByString(entry.stringValue(), "::");
    if (parts.size() != 2) return {};
    return {parts[0], parts[1]};
}

}  // namespace

KAPIRequest::KAPIRequest() = default;

KAPIRequest::KAPIRequest(const std::string& method) : VOXRequest() {
    setEnvelope(method);
    setApiMethod(method);
    setUsePOST(false);
}

void KAPIRequest::setEnvelope(const std::string& method) {
    Dictionary& envelope = mutableParams();
    // Clearing first means the envelope holds only the fields set here, whatever params held
    // before.
    envelope.clear();
    envelope.set("api", Value(method));
    envelope.set("v", Value("*"));
    envelope.set("ttid", Value(VOX::wapTTID()));
    envelope.set("authType", Value("md5"));
    envelope.set("imei", Value(QDSDKShellServices::globalDeviceIdentifier().value_or(kDefaultIMEI)));
    envelope.set("imsi", Value(kIMSI));
    envelope.set("appKey", Value(VOX::appKey()));
    auto deviceId = QDSDKShellServices::pushDeviceId();
    if (deviceId && NSString::length(*deviceId) == kDeviceIdLength) envelope.set("deviceId", Value(*deviceId));
}

void KAPIRequest::addParam(const Value& value, const std::string& key) {
    // Storing nil as "" keeps the key present in the data JSON, and so in the signed md5 of it.
    data_.set(key, value.isNil() ? Value("") : value);
}

void KAPIRequest::removeParam(const std::string& key) { data_.remove(key); }

void KAPIRequest::copyParametersTo(VOXRequest& copy) const {
    // Copying into a request that is not a KAPIRequest falls back to the base copy, so data_ and
    // the timestamp flag are not carried over.
    auto* gateway = dynamic_cast<KAPIRequest*>(&copy);
    if (!gateway) {
        VOXRequest::copyParametersTo(copy);
        return;
    }
    gateway->mutableParams() = params();
    // data_ goes through deepCopy rather than plain assignment, so the copy gets its own
    // dictionary.
    gateway->data_ = *Value(data_).deepCopy().dictionaryPtr();
    gateway->disableAutoGenerateTimestamp_ = disableAutoGenerateTimestamp_;
}

Dictionary KAPIRequest::dataForRequest() {
    Dictionary& envelope = mutableParams();
    // With the flag set, "t" is whatever the caller placed through addVoxParam, or it is absent;
    // the signed text below appends it only when present.
    if (!disableAutoGenerateTimestamp_)
        envelope.set("t", Value(QDSKDFormatString::stringWithFormat(VOX::timestamp(), "yyyyMMddHHmmss")));

    std::string sid = VOX::wapSID();
    // Removing sid otherwise keeps a reused request from sending a session left over from an
    // earlier send or login.
    if (needsUserSession() && !sid.empty()) data_.set("sid", Value(sid));
    else data_.remove("sid");

    // data_ is written only after sid is settled, so the sent "data" and its md5 in the signature
    // describe the same text.
    std::string dataText = JSON::write(Value(data_));
    envelope.set("data", Value(dataText));
    envelope.remove("sign");

    // Example: api "kapi.x" with v "*" gives "&<md5 of appKey>&kapi.x&*&<imei>&<imsi>&<md5 of
    // data>", followed by "&<t>" when a timestamp is present.
    std::string text = "&" + Digest::md5Hex(VOX::appKey()) + "&" + envelopeText(envelope, "api") + "&" +
                       envelopeText(envelope, "v") + "&" + envelopeText(envelope, "imei") + "&" +
                       envelopeText(envelope, "imsi") + "&" + Digest::md5Hex(dataText);
    if (envelope.contains("t")) text += "&" + envelopeText(envelope, "t");

    Bytes signed_;
    std::string ecode = VOX::wapECode();
    // The ecode prefix needs all three conditions: an api method, that method in the sign list,
    // and a non-empty ecode.
    if (apiMethod() && KAPIRequestSignConfig::needLoginSignForMethod(*apiMethod()) && !ecode.empty()) {
        signed_.insert(signed_.end(), ecode.begin(), ecode.end());
        signed_.push_back('&');
    }
    // The secret is followed directly by the text, whose leading "&" separates the two.
    Bytes secret = signingSecret();
    signed_.insert(signed_.end(), secret.begin(), secret.end());
    signed_.insert(signed_.end(), text.begin(), text.end());
    envelope.set("sign", Value(Digest::hex(Digest::md5(signed_))));
    return envelope;
}

std::string KAPIRequest::urlForRequest() { return VOX::wapAPIURL(); }

void KAPIRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<KAPIRequest>();
    auto parsed = JSON::parse(request->responseString().value_or(std::string()));
    // A body that is missing or cannot be parsed becomes an empty Value, so ret[0] is not a string
    // and the failure path runs with empty fields.
    Value answer = parsed ? parsed.value() : Value();
    setResponseJSON(answer["data"]);

    Value ret = answer["ret"];
    Value first = ret[0];
    // 7 is the length of "SUCCESS"; for example, "SUCCESS::ok" passes this test.
    if (first.isString() && first.stringValue().size() >= 7 && NSString::hasPrefix(first.stringValue(), "SUCCESS")) {
        // A server error is no success whatever its body says: the call failed as a transport
        // failure does (the status line in sub_msg).
        const int status = request->responseStatusCode();
        if (status < 200 || status > 299) {
            requestFailed(request);
            return;
        }
        reportSuccess();
        return;
    }

    // Without a parsed body the fields stay empty, so the error carries no code and neither
    // remapping below applies.
    Dictionary fields;
    if (parsed) {
        auto [code, msg] = splitRet(first);
        auto [subCode, subMsg] = splitRet(ret[1]);
        fields.set("raw", answer);
        fields.set("msg", Value(msg));
        fields.set("code", Value(code));
        fields.set("sub_msg", Value(subMsg));
        fields.set("sub_code", Value(subCode));
    }
    auto error = QDErrorResponse::modelWithJSON(Value(std::move(fields)));
    // An invalid session id is reported under code "27" with the session-expired message.
    if (error->code() == std::optional<std::string>("ERR_SID_INVALID")) {
        error->setCode(Value("27"));
        error->setMsg(std::string(kSessionExpiredMessage));
    } else if (error->code() == std::optional<std::string>("ERRCODE_AUTH_REJECT")) {
        error->setMsg(std::string(kAuthRejectedMessage));
    }
    setResponseError(std::move(error));
    // responseJSON was set from "data" before this branch, so it is kept on failures too.
    reportFailure();
}
