// The two microblog sites over OAuth 1.0 ("/sina/..." and "/douban/..."): request
// token, authorise page, access token, account and posting.
#include "Platform/Foundation/XMLText.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"
#include "Tools/LoopbackServers/OAuthCheck/OAuthRequestCheck.h"

using namespace MarketplaceSupport;

namespace {

// One site's endpoints. name is both the path prefix the site is served under and the key into
// consumers_. The other three fields are the path suffixes, after that prefix, that select the
// request-token, authorise and access-token steps.
struct Site {
    std::string name;  // "sina" or "douban"
    std::string requestToken, authorize, accessToken;
};

// Returns the site whose "/<name>/" starts the path and sets rest to the remainder with its
// leading slash. For example, "/douban/service/auth/authorize" gives the douban site and rest
// "/service/auth/authorize". The trailing slash in the test keeps a path such as "/sinax/..." from
// matching "sina". With no match, rest is left untouched and nullptr comes back.
const Site* siteOf(const std::string& path, std::string& rest) {
    static const Site sina{"sina", "/oauth/request_token", "/oauth/authorize", "/oauth/access_token"};
    static const Site douban{"douban", "/service/auth/request_token", "/service/auth/authorize", "/service/auth/access_token"};
    for (const Site* site : {&sina, &douban}) {
        std::string prefix = "/" + site->name;
        if (path.rfind(prefix + "/", 0) == 0) {
            rest = path.substr(prefix.size());
            return site;
        }
    }
    return nullptr;
}

// Shorthand for OAuthRequestCheck::encoded, used for token ids written into the authorise form and
// the callback query.
std::string encoded(const std::string& text) { return OAuthRequestCheck::encoded(text); }

// The JSON refusal for every failed OAuth check: the message goes under "error" and 401 appears
// both as the HTTP status and as "error_code".
TestHTTPResponse unauthorised(const char* message) {
    return jsonAnswer(Value::dictionary({{"error", Value(message)}, {"error_code", Value(401)}}), 401);
}

// Token endpoints answer form-encoded key=value text rather than JSON.
TestHTTPResponse formAnswer(const std::string& text) {
    return TestHTTPResponse::text(text, 200, "application/x-www-form-urlencoded; charset=utf-8");
}

}  // namespace

TestHTTPResponse LocalMarketplace::respondOAuth(const TestHTTPRequest& request) {
    std::string rest;
    const Site* site = siteOf(request.path, rest);
    if (!site) return TestHTTPResponse::text("not found", 404);
    // consumers_ is keyed by site name. Until a consumer is registered for the site, every call,
    // the authorise page included, answers 503 rather than reaching a check.
    const auto consumer = consumers_.find(site->name);
    if (consumer == consumers_.end()) return TestHTTPResponse::text("not ready", 503);
    const std::string& consumerKey = consumer->second.key;
    const std::string& consumerSecret = consumer->second.secret;

    // The authorise page: a form for the marketplace's user, then back to the callback.
    if (rest == site->authorize) {
        auto form = parametersOf(request);
        // Missing keys read as an empty string. count is tested first so that operator[] never
        // adds an empty entry to form.
        auto get = [&](const char* key) { return form.count(key) ? form[key] : std::string(); };
        // The oauth_token must name a stored request token of this same site. A token issued for
        // the other site is refused with the same 400 page as an unknown one.
        auto token = store_->record("oauthRequest", get("oauth_token"));
        if (!token || textOf(token->body["site"]) != site->name)
            return TestHTTPResponse::text("<!DOCTYPE html><p>授权请求无效或已过期。</p>", 400, "text/html; charset=utf-8");
        // A GET carrying oauth_callback overwrites the callback stored at the request-token step.
        // The callback named on the authorise link therefore wins, and the POST that follows reads
        // it back.
        if (request.method == "GET" && !get("oauth_callback").empty()) {
            Value body = token->body;
            body.setObjectForKey(Value(get("oauth_callback")), "callback");
            (void)store_->put("oauthRequest", token->id, token->owner, body);
        }
        if (request.method == "POST") {
            token = store_->record("oauthRequest", token->id);
            Value user = MarketplaceLogin::userNamed(*this, get("username"));
            // A nil user or a wrong password skips the grant and falls through to the form, which
            // is then answered with 403.
            if (!user.isNil() && get("password") == textOf(user["password"])) {
                Value body = token->body;
                std::string verifier = randomHex(3);  // six characters, the last of the callback's query
                // The verifier, user id and nick written into the request token are what the
                // access-token step checks and copies into the new access token.
                body.setObjectForKey(Value(verifier), "verifier");
                body.setObjectForKey(user["userId"], "userId");
                body.setObjectForKey(user["nick"], "nick");
                (void)store_->put("oauthRequest", token->id, token->owner, body);
                std::string callback = textOf(body["callback"]);
                // Sina's callback carries the verifier; Douban's the authorised token alone.
                std::string query = "oauth_token=" + encoded(token->id);
                if (site->name == "sina") query += "&oauth_verifier=" + verifier;
                // With no callback, or the OAuth "oob" value, the verifier is shown on the page
                // for the user to type in.
                if (callback.empty() || callback == "oob")
                    return TestHTTPResponse::text("<!DOCTYPE html><p>授权码：" + verifier + "</p>", 200, "text/html; charset=utf-8");
                return TestHTTPResponse::redirect(callback + (callback.find('?') == std::string::npos ? "?" : "&") + query);
            }
        }
        std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>授权</title></head><body>"
                           "<h1>授权奎达分享</h1><form method=\"post\" action=\"/" + site->name + site->authorize +
                           "\"><input type=\"hidden\" name=\"oauth_token\" value=\"" + encoded(token->id) +
                           "\"><input name=\"username\" placeholder=\"账户名\"><input type=\"password\" name=\"password\" "
                           "placeholder=\"密码\"><input type=\"submit\" value=\"授权\"></form></body></html>";
        // The same form serves the first GET (200) and a failed login (403); its hidden field
        // carries the token back on the POST.
        return TestHTTPResponse::text(html, request.method == "POST" ? 403 : 200, "text/html; charset=utf-8");
    }

    // Every other call is signed: HMAC-SHA1 (or PLAINTEXT) over the method, the address
    // and the OAuth, query, form and multipart text parameters.
    auto oauth = OAuthRequestCheck::oauthFields(request);
    auto field = [&](const char* name) {
        auto it = oauth.find(name);
        return it == oauth.end() ? std::string() : it->second;
    };
    // A site whose configured key is empty refuses every signed call, so an empty
    // oauth_consumer_key can never match.
    if (field("oauth_consumer_key") != consumerKey || consumerKey.empty()) return unauthorised("invalid consumer");
    std::string tokenSecret;
    std::optional<MarketplaceStore::Record> token;
    if (!field("oauth_token").empty()) {
        // At the access-token step the presented token must be a request token; at every other
        // step it must be an access token. A request token therefore cannot call the account or
        // posting endpoints, and an access token cannot be exchanged again.
        token = store_->record(rest == site->accessToken ? "oauthRequest" : "oauthAccess", field("oauth_token"));
        if (!token || textOf(token->body["site"]) != site->name) return unauthorised("invalid token");
        // The token's secret joins the consumer secret in the signing key. Without an oauth_token
        // it stays empty, as the request-token step needs.
        tokenSecret = textOf(token->body["secret"]);
    }
    if (!OAuthRequestCheck::signatureMatches(request, oauth, consumerSecret, tokenSecret)) return unauthorised("invalid signature");

    // The new request token has no owner, and its callback comes from the signed OAuth fields. The
    // authorise page may replace that callback later.
    if (rest == site->requestToken) {
        std::string id = randomHex(12), secret = randomHex(12);
        Value body = Value::dictionary({{"site", Value(site->name)}, {"secret", Value(secret)}, {"callback", Value(field("oauth_callback"))}});
        // A failed store write answers 503 "busy" without handing out the token.
        if (!store_->put("oauthRequest", id, "", body)) return TestHTTPResponse::text("busy", 503);
        return formAnswer("oauth_token=" + id + "&oauth_token_secret=" + secret + "&oauth_callback_confirmed=true");
    }
    if (rest == site->accessToken) {
        // Sina signs the verifier; Douban's flow takes the authorised request token alone.
        if (textOf(token->body["userId"]).empty() ||
            (site->name == "sina" && field("oauth_verifier") != textOf(token->body["verifier"])))
            return unauthorised("request token not authorised");
        // The exchange removes the request token, so its verifier works once. The new access token
        // is owned by the user and carries the user id and nick that the account and posting calls
        // read.
        std::string id = randomHex(12), secret = randomHex(12);
        std::string userId = textOf(token->body["userId"]);
        Value body = Value::dictionary({{"site", Value(site->name)}, {"secret", Value(secret)}, {"userId", Value(userId)},
                                        {"nick", token->body["nick"]}});
        (void)store_->remove("oauthRequest", token->id);
        if (!store_->put("oauthAccess", id, userId, body)) return TestHTTPResponse::text("busy", 503);
        // The user id key differs per site: "douban_user_id" for douban, "user_id" for sina.
        return formAnswer("oauth_token=" + id + "&oauth_token_secret=" + secret + "&" +
                          (site->name == "douban" ? "douban_user_id=" : "user_id=") + userId);
    }
    // Beyond the token endpoints an access token is required, and its user is the one who
    // authorised it on the form.
    if (!token) return unauthorised("token required");
    std::string nick = textOf(token->body["nick"]), userId = textOf(token->body["userId"]);
    // The account call. douban answers an Atom entry with the XML-escaped nick as title and the id
    // as uid. sina answers JSON with the numeric id and the nick as both name and screen_name.
    if (rest == "/users/show.json" || rest.rfind("/api/people", 0) == 0) {
        if (site->name == "douban")
            return TestHTTPResponse::text("<?xml version='1.0' encoding='UTF-8'?><entry><title>" + XMLText::escaped(nick) + "</title><uid>" +
                                              userId + "</uid></entry>",
                                          200, "application/atom+xml; charset=utf-8");
        return jsonAnswer(Value::dictionary({{"id", Value(integerOf(Value(userId)))}, {"name", Value(nick)}, {"screen_name", Value(nick)}}));
    }
    if (rest == "/statuses/update.json" || rest == "/statuses/upload.json" || rest == "/api/miniblog/saying") {
        // The text is taken in rising precedence: the "status" parameter first, then a multipart
        // "status" part, then, on douban, the XML body's content element.
        std::string text = parametersOf(request)["status"];
        // A picture comes as the multipart body's file part; the post keeps its type and size.
        Value picture;
        // Only the first part with a file name becomes the picture; its bytes are not kept, only
        // its content type and length.
        for (auto& part : request.multipartParts()) {
            if (part.name == "status") text = part.data;
            else if (part.hasFileName && picture.isNil())
                picture = Value::dictionary({{"type", Value(part.contentType)}, {"bytes", Value(int64_t(part.data.size()))}});
        }
        if (site->name == "douban") {
            auto open = request.body.find("<content>"), close = request.body.find("</content>");
            // 9 is the length of "<content>". The text between the tags is unescaped, and it is
            // used only when the closing tag comes after the opening one.
            if (open != std::string::npos && close != std::string::npos && close > open) text = XMLText::unescaped(request.body.substr(open + 9, close - open - 9));
        }
        if (text.empty()) return jsonAnswer(Value::dictionary({{"error", Value("empty status")}, {"error_code", Value(400)}}), 400);
        // Both sites draw post numbers from one "post" counter. The store key adds the site, for
        // example "sina:7", and the post is owned by the token's user.
        std::string id = std::to_string(store_->nextNumber("post"));
        Value post = Value::dictionary({{"text", Value(text)}, {"time", Value(localTime(now()))}});
        if (!picture.isNil()) post.setObjectForKey(picture, "picture");
        (void)store_->put("post", site->name + ":" + id, userId, post);
        // The number is echoed back as an integer, and created_at reads the clock again rather
        // than reusing the stored time.
        return jsonAnswer(Value::dictionary({{"id", Value(integerOf(Value(id)))}, {"text", Value(text)}, {"created_at", Value(localTime(now()))}}));
    }
    return TestHTTPResponse::text("not found", 404);
}
