// The gateway ("/rest/api3.do") and the open platform ("/router/rest"): envelopes,
// signatures, sessions and the login. The methods themselves are in +Methods.cpp.
#include <openssl/bn.h>

#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

// The only path the gateway serves; respondGateway answers any other path with a plain 404 before
// reading parameters.
constexpr const char* kGatewayPath = "/rest/api3.do";
constexpr const char* kOpenPlatformPath = "/router/rest";

// Gives an empty string for an absent key, so a missing field and an empty one look the same to
// the signature texts and comparisons below.
std::string valueOf(const std::map<std::string, std::string>& items, const std::string& key) {
    auto it = items.find(key);
    return it == items.end() ? std::string() : it->second;
}

// Constant-time comparison of two digests.
bool sameDigest(const std::string& a, const std::string& b) {
    // Different lengths or an empty first argument fail at once, so two empty strings never match:
    // an absent "sign", token or stored password is never accepted.
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    // Every byte difference is ORed together instead of returning at the first mismatch, so the
    // loop runs the full length whatever the contents.
    for (size_t i = 0; i < a.size(); ++i) diff |= (unsigned char)(a[i] ^ b[i]);
    return diff == 0;
}

// The password of a login: the hexadecimal ciphertext raised to the private exponent.
std::string rsaDecrypt(const std::string& hex, const std::string& modulus, const std::string& privateExponent) {
    // Empty input or more than 1024 hex digits (4096 bits) yields an empty string, which
    // sameDigest never accepts as a password.
    if (hex.empty() || hex.size() > 1024) return {};
    BIGNUM *c = nullptr, *n = nullptr, *d = nullptr;
    BIGNUM* m = BN_new();
    BN_CTX* context = BN_CTX_new();
    std::string out;
    // BN_hex2bn returns how many hex digits it consumed, so requiring the full length rejects
    // input with trailing non-hex characters; the ciphertext must also be below the modulus.
    if (BN_hex2bn(&c, hex.c_str()) == int(hex.size()) && BN_dec2bn(&n, modulus.c_str()) &&
        BN_dec2bn(&d, privateExponent.c_str()) && BN_cmp(c, n) < 0 && BN_mod_exp(m, c, d, n, context)) {
        // The result is the plaintext's big-endian bytes without leading zero bytes, compared as
        // they are with the catalogue password.
        out.resize(size_t(BN_num_bytes(m)));
        BN_bn2bin(m, reinterpret_cast<unsigned char*>(out.data()));
    }
    BN_free(c);
    BN_free(n);
    // The exponent and plaintext are cleared before release; when a parse failed the pointers stay
    // null, which the free calls accept.
    BN_clear_free(d);
    BN_clear_free(m);
    BN_CTX_free(context);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- sessions

Value LocalMarketplace::sessionUser(const std::string& key, const std::string& value) const {
    // An empty identifier never finds a session, even if a record holds an empty value under that
    // key.
    if (value.empty()) return Value();
    // A linear scan returning the first record whose field matches; key is "sid" for the gateway
    // and "voxSession" for the open platform.
    for (auto& record : store_->records("session")) {
        if (textOf(record.body[key]) != value) continue;
        // A session past its lifetime has lapsed: forgotten as a server forgets it (its
        // auto-login token stays, so the client's silent log-in opens a new one).
        const double lifetime = options_.sessionLifetimeSeconds;
        // A lifetime of zero or less never expires. With 3600 seconds, opened at 1000 and now
        // 4600, the difference 3600 reaches the limit, so the record is removed and nil returned.
        if (lifetime > 0 && now() - record.body["opened"].doubleValue() >= lifetime) {
            (void)store_->remove("session", record.id);
            return Value();
        }
        return record.body;
    }
    return Value();
}

// Removes every session of nick; only AutoLogin::forget also drops the auto-login token, after
// which autoLogin refuses the user.
void LocalMarketplace::endSessionsOf(const std::string& nick, AutoLogin autoLogin) {
    for (auto& record : store_->records("session"))
        if (textOf(record.body["nick"]) == nick) (void)store_->remove("session", record.id);
    if (autoLogin == AutoLogin::forget) {
        (void)store_->remove("autoLogin", nick);
        // A reset forgets the payment kit's sessions of the user too, and his messaging tokens.
        for (auto& record : store_->records("paySession"))
            if (textOf(record.body["nick"]) == nick) (void)store_->remove("paySession", record.id);
        // Messaging token bodies are the nick itself rather than a dictionary, hence the direct
        // comparison.
        for (auto& record : store_->records("messagingToken"))
            if (textOf(record.body) == nick) (void)store_->remove("messagingToken", record.id);
    }
}

// ---------------------------------------------------------------- gateway

bool LocalMarketplace::gatewaySignatureMatches(const std::map<std::string, std::string>& envelope,
                                               const Value& user) const {
    // Parts are joined by "&", with empty strings for absent fields; with no imei the text holds
    // "&&" where it would be.
    std::string text = "&" + Digest::md5Hex(valueOf(envelope, "appKey")) + "&" + valueOf(envelope, "api") + "&" +
                       valueOf(envelope, "v") + "&" + valueOf(envelope, "imei") + "&" + valueOf(envelope, "imsi") + "&" +
                       Digest::md5Hex(valueOf(envelope, "data"));
    // "t" is appended whenever the envelope has it, even if empty, and dropped entirely when
    // absent.
    if (envelope.count("t")) text += "&" + valueOf(envelope, "t");
    const std::string sign = valueOf(envelope, "sign");
    // The secret-prefixed digest needs no session, so it is tried first.
    if (sameDigest(Digest::md5Hex(signingSecret_ + text), sign)) return true;
    // Methods that need the user's ecode carry it in front while the user has one.
    std::string ecode = textOf(user["ecode"]);
    // The fallback prefixes ecode and "&"; it is only possible when the sid resolved to a live
    // session that has an ecode.
    return !ecode.empty() && sameDigest(Digest::md5Hex(ecode + "&" + signingSecret_ + text), sign);
}

// Checks run in order: path, data, app key, session, signature, method; every refusal after the
// path still answers through reply with a ret code.
TestHTTPResponse LocalMarketplace::respondGateway(const TestHTTPRequest& request) {
    if (request.path != kGatewayPath) return TestHTTPResponse::text("not found", 404);
    auto envelope = parametersOf(request);
    const std::string api = valueOf(envelope, "api");
    auto reply = [&](const Answer& answer) {
        // An empty code means success; otherwise ret holds "code::message" and, only when a
        // subCode is set, a second entry.
        std::string ret = answer.code.empty() ? "SUCCESS::调用成功" : answer.code + "::" + answer.message;
        Value rets = Value::array({Value(ret)});
        if (!answer.code.empty() && !answer.subCode.empty())
            rets.addObject(Value(answer.subCode + "::" + answer.subMessage));
        return jsonAnswer(Value::dictionary({{"api", Value(api)},
                                             {"v", Value(valueOf(envelope, "v"))},
                                             {"ret", rets},
                                             {"data", answer.data}}));
    };
    Value data = Value::dictionary();
    // Absent or empty data leaves an empty dictionary; data that is not a JSON object is refused
    // before the app key is even checked.
    if (!valueOf(envelope, "data").empty()) {
        auto parsed = JSON::parse(valueOf(envelope, "data"));
        if (!parsed || !parsed->isDictionary()) return reply(Answer::fail("FAIL_SYS_PARAM_FORMAT_ERROR", "参数格式错误"));
        data = parsed.value();
    }
    // A key matching either the global configuration or the base configuration is accepted.
    if (valueOf(envelope, "appKey") != Configuration::stringForKeyPath("keys.gatewayAppKey") &&
        valueOf(envelope, "appKey") != textOf(baseConfiguration_["keys"]["gatewayAppKey"]))
        return reply(Answer::fail("FAIL_SYS_APPKEY_NOT_EXIST", "应用不存在"));
    // The session is resolved before verification because the ecode signature needs it; a lapsed
    // session is deleted by this lookup.
    Value user = sessionUser("sid", textOf(data["sid"]));
    if (!gatewaySignatureMatches(envelope, user)) {
        // A session this marketplace does not know (any more) cannot be checked for its
        // ecode: the client is told to log in again.
        if (!textOf(data["sid"]).empty() && user.isNil()) return reply(MarketplaceMethods::sessionExpired());
        // Without a sid, or with a live session, a mismatch is reported as an illegal signature.
        return reply(Answer::fail("FAIL_SYS_ILLEGAL_SIGN", "非法签名"));
    }
    // Only correctly signed requests reach the method lookup, so only they are noted as unknown.
    auto& methods = gatewayMethods();
    auto method = methods.find(api);
    if (method == methods.end()) {
        noteUnknownRequest("gateway " + api);
        return reply(Answer::fail("FAIL_SYS_API_NOT_FOUNDED", "API不存在"));
    }
    // The handler receives the parsed data, the session record (nil without a known sid) and the
    // envelope's "t", which voxTokenMatches signs over.
    return reply(method->second(*this, Call{api, data, user, valueOf(envelope, "t")}));
}

// ---------------------------------------------------------------- open platform

bool LocalMarketplace::openPlatformSignatureMatches(const std::map<std::string, std::string>& form) const {
    // The secret, then each name and value concatenated in the map's ascending key order except
    // "sign", then the secret again: {a:1, b:2, sign:x} gives secret+"a1b2"+secret.
    std::string text = signingSecret_;
    for (auto& [name, value] : form)  // names in ascending order
        if (name != "sign") text += name + value;
    text += signingSecret_;
    // An absent "sign" reads as empty and so never matches.
    return sameDigest(Digest::md5Hex(text, true), valueOf(form, "sign"));
}

// The signature is checked before the method lookup; the session comes from the form's "session"
// field matched against "voxSession".
TestHTTPResponse LocalMarketplace::respondOpenPlatform(const TestHTTPRequest& request) {
    if (request.path != kOpenPlatformPath) return TestHTTPResponse::text("not found", 404);
    auto form = parametersOf(request);
    const std::string method = valueOf(form, "method");
    auto refuse = [](int code, const char* msg) {
        return jsonAnswer(Value::dictionary(
            {{"error_response", Value::dictionary({{"code", Value(code)}, {"msg", Value(msg)}})}}));
    };
    if (!openPlatformSignatureMatches(form)) return refuse(25, "Invalid signature");
    auto& methods = openPlatformMethods();
    auto found = methods.find(method);
    if (found == methods.end()) {
        noteUnknownRequest("open platform " + method);
        return refuse(22, "Invalid method");
    }
    Value parameters = Value::dictionary();
    // Every form field, "sign" and "method" included, reaches the method as a string.
    for (auto& [name, value] : form) parameters.setObjectForKey(Value(value), name);
    Value user = sessionUser("voxSession", valueOf(form, "session"));
    Answer answer = found->second(*this, Call{method, parameters, user});
    // A lapsed or unknown session in the open platform's own terms, whichever way the method
    // refused it: code 27, on which the client logs in again silently.
    if (answer.code == "27" || answer.code == MarketplaceMethods::sessionExpired().code)
        return refuse(27, "Invalid session");
    // Any other failure passes its own code and message through unchanged.
    if (!answer.code.empty())
        return jsonAnswer(Value::dictionary({{"error_response", Value::dictionary({{"code", Value(answer.code)},
                                                                                  {"msg", Value(answer.message)}})}}));
    // "quenda.item.get" becomes "item.get", then "item_get_response" as the key of the success
    // object.
    std::string key = NSString::stringByReplacingOccurrencesOfString(method, "quenda.", "");
    key = NSString::stringByReplacingOccurrencesOfString(key, ".", "_") + "_response";
    return jsonAnswer(Value::dictionary({{key, answer.data}}));
}

// ---------------------------------------------------------------- login

using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

// First catalogue user whose nick matches, or nil when none does.
Value MarketplaceLogin::userNamed(const LocalMarketplace& market, const std::string& name) {
    for (const Value& user : listOf(market.catalogue_["users"]))
        if (textOf(user["nick"]) == name) return user;
    return Value();
}

// The login's own token: MD5 over the GB 18030 bytes of the app key, the secret's digest,
// the user name and the envelope's time.
bool MarketplaceLogin::voxTokenMatches(const LocalMarketplace& market, const Call& call, const std::string& name) {
    // call.time is the envelope's "t", so an envelope without it signs the other three parts only.
    std::string text = textOf(call.data["appKey"]) + Digest::md5Hex(market.signingSecret_) + name + call.time;
    auto bytes = NSString::dataUsingEncoding(text, NSGB18030StringEncoding);
    // Text that cannot be encoded as GB 18030 fails the check.
    return bytes && sameDigest(Digest::hex(Digest::md5(*bytes)), textOf(call.data["voxToken"]));
}

Answer MarketplaceLogin::appToken(LocalMarketplace& market, const Call& call) {
    // The key names the user the token is reserved for.
    std::string name = textOf(call.data["key"]);
    if (name.empty()) return Answer::fail("FAIL_SYS_PARAM_MISSING", "缺少参数key");
    std::string token = LocalMarketplace::randomHex(16);
    {
        std::lock_guard lock(market.tokensMutex_);
        // Once more than 1000 names are pending the whole map is emptied, which invalidates every
        // outstanding token rather than just the oldest.
        if (market.appTokens_.size() > 1000) market.appTokens_.clear();
        // A second request for the same name replaces the earlier token.
        market.appTokens_[name] = token;
    }
    // The public key is sent as modulus and exponent on two lines, in the text form in which they
    // are kept.
    return Answer::ok(Value::dictionary(
        {{"pubKey", Value(market.rsaModulus_ + "\n" + market.rsaExponent_)}, {"token", Value(token)}}));
}

// The session a successful login hands out, kept in the store.
Answer MarketplaceLogin::openSession(LocalMarketplace& market, const Value& user) {
    // sid keys gateway calls, voxSession open-platform calls, token the auto-login and ecode the
    // gateway signature prefix; each is random.
    std::string userId = textOf(user["userId"]);
    Value session = Value::dictionary({{"voxSession", Value(LocalMarketplace::randomHex(16))},
                                       {"sid", Value(LocalMarketplace::randomHex(16))},
                                       {"nick", user["nick"]},
                                       {"userId", Value(userId)},
                                       {"token", Value(LocalMarketplace::randomHex(16))},
                                       {"ecode", Value(LocalMarketplace::randomHex(8))},
                                       {"opened", Value(now())}});
    // The session is stored under its sid and the auto-login token under the nick, replacing that
    // user's earlier token.
    if (!market.store_->put("session", textOf(session["sid"]), userId, session) ||
        !market.store_->put("autoLogin", textOf(user["nick"]), userId, session["token"]))
        return Answer::fail("FAIL_SYS_INTERNAL", "系统繁忙");
    return Answer::ok(session);
}

Answer MarketplaceLogin::login(LocalMarketplace& market, const Call& call) {
    // The refusal's detail, in the second "ret" entry, is what the login screen shows.
    Answer refused = Answer::fail("FAIL_BIZ_LOGIN_FAILED", "登录失败");
    refused.subCode = "ERROR_LOGIN_FAILED";
    refused.subMessage = "您输入的账户名和密码不匹配";
    std::string name = textOf(call.data["username"]);
    Value user = userNamed(market, name);
    std::string token = textOf(call.data["token"]);
    bool tokenMatches = false;
    {
        std::lock_guard lock(market.tokensMutex_);
        auto it = market.appTokens_.find(name);
        // The token is erased whether or not it matched, so a wrong attempt also spends it and the
        // client must call appToken again.
        tokenMatches = it != market.appTokens_.end() && sameDigest(it->second, token);
        if (it != market.appTokens_.end()) market.appTokens_.erase(it);  // one-time
    }
    // Unknown user, bad token and bad voxToken all return the same refusal, as does a wrong
    // password below.
    if (user.isNil() || !tokenMatches || !voxTokenMatches(market, call, name)) return refused;
    std::string password =
        rsaDecrypt(textOf(call.data["password"]), market.rsaModulus_, market.rsaPrivateExponent_);
    // The decrypted bytes must equal the catalogue password; a failed decryption is empty and
    // never matches.
    if (!sameDigest(password, textOf(user["password"]))) return refused;
    // Each login opens another session; the user's earlier sessions stay until they lapse or
    // endSessionsOf removes them.
    return openSession(market, user);
}

// Accepts only the token saved by the user's latest openSession, plus a valid voxToken, and then
// opens a fresh session.
Answer MarketplaceLogin::autoLogin(LocalMarketplace& market, const Call& call) {
    std::string name = textOf(call.data["username"]);
    Value user = userNamed(market, name);
    auto stored = market.store_->record("autoLogin", name);
    if (user.isNil() || !stored || !sameDigest(textOf(stored->body), textOf(call.data["token"])) ||
        !voxTokenMatches(market, call, name))
        return Answer::fail("ERRCODE_AUTH_REJECT", "请重新登录");
    return openSession(market, user);
}
