// The gateway's side of the login for tests of any area: an RSA key made for the test
// run (OpenSSL's big numbers decrypt what the client's textbook RSA sent, so a password
// is checked end to end) and a loopback server playing the gateway's and the open
// platform's methods, with a fresh app token and the test key for every login.
#pragma once

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Platform/Runtime/JSON.h"

namespace qdsdk_test {

// A 1024-bit RSA key (309 decimal digits in the modulus: blocks of 102 bytes).
struct TestRSAKey {
    std::string n, e, d;

    static const TestRSAKey& shared() {
        static TestRSAKey key = make();
        return key;
    }

    std::string publicKey() const { return n + "\n" + e; }

    // The plain bytes of a lower-case hexadecimal ciphertext.
    std::string decrypt(const std::string& hex) const {
        BN_CTX* ctx = BN_CTX_new();
        BIGNUM *bn = nullptr, *bd = nullptr, *bc = nullptr, *m = BN_new();
        BN_dec2bn(&bn, n.c_str());
        BN_dec2bn(&bd, d.c_str());
        std::string out;
        if (!hex.empty() && BN_hex2bn(&bc, hex.c_str()) == int(hex.size()) && BN_mod_exp(m, bc, bd, bn, ctx)) {
            out.resize(size_t(BN_num_bytes(m)));
            BN_bn2bin(m, reinterpret_cast<unsigned char*>(out.data()));
        }
        BN_free(bn);
        BN_free(bd);
        BN_free(bc);
        BN_free(m);
        BN_CTX_free(ctx);
        return out;
    }

private:
    static TestRSAKey make() {
        EVP_PKEY* pkey = EVP_RSA_gen(1024);
        TestRSAKey key;
        for (auto [name, out] : {std::pair{OSSL_PKEY_PARAM_RSA_N, &key.n}, std::pair{OSSL_PKEY_PARAM_RSA_E, &key.e},
                                 std::pair{OSSL_PKEY_PARAM_RSA_D, &key.d}}) {
            BIGNUM* bn = nullptr;
            EVP_PKEY_get_bn_param(pkey, name, &bn);
            char* text = BN_bn2dec(bn);
            *out = text;
            OPENSSL_free(text);
            BN_free(bn);
        }
        EVP_PKEY_free(pkey);
        return key;
    }
};

inline std::string gatewayRetAnswer(const std::string& ret, const Value& data) {
    return JSON::write(Value::dictionary({{"ret", Value(Array{Value(ret)})}, {"data", data}}));
}

// The gateway's and the open platform's answers by method, set by a test before it sends.
class FakeServices {
public:
    using Answer = std::function<TestHTTPResponse(const TestHTTPRequest&)>;

    explicit FakeServices(TestHTTPServer& server) {
        server.route("/rest/api3.do", [this](const TestHTTPRequest& r) { return answer(r.queryItem("api"), r); });
        server.route("/router/rest", [this](const TestHTTPRequest& r) { return answer(r.formItems()["method"], r); });
        appToken();
    }

    void on(const std::string& method, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[method] = std::move(answer);
    }
    void onGateway(const std::string& method, const std::string& ret, const Value& data) {
        std::string body = gatewayRetAnswer(ret, data);
        on(method, [body](const TestHTTPRequest&) { return TestHTTPResponse::json(body); });
    }
    // Every app-token call gets the next token ("app-token-1", ...) and the key given.
    void appToken(std::string publicKey = TestRSAKey::shared().publicKey()) {
        on(KAPILoginRequest::kAppTokenMethod, [this, publicKey](const TestHTTPRequest&) {
            int n = ++tokens_;
            return TestHTTPResponse::json(gatewayRetAnswer(
                "SUCCESS::调用成功",
                Value::dictionary({{"pubKey", Value(publicKey)}, {"token", Value("app-token-" + std::to_string(n))}})));
        });
    }
    // A login (or auto-login) answer with these session values.
    static Value sessionData(const std::string& nick, const std::string& token = "auto-1") {
        return Value::dictionary({{"voxSession", "vs-1"},
                                  {"sid", "sid-1"},
                                  {"nick", Value(nick)},
                                  {"userId", 12345},
                                  {"token", Value(token)},
                                  {"ecode", "ec-1"}});
    }

private:
    TestHTTPResponse answer(const std::string& method, const TestHTTPRequest& r) {
        Answer a;
        {
            std::lock_guard lock(mutex_);
            auto it = answers_.find(method);
            if (it == answers_.end()) return TestHTTPResponse::text("no such method", 404);
            a = it->second;
        }
        return a(r);
    }

    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::atomic<int> tokens_{0};
};

}  // namespace qdsdk_test
