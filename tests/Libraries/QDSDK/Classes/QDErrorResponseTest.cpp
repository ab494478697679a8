/*
 * Tests QDErrorResponse, which is filled from an error dictionary and exposes its fields as
 * optional texts along with raw and args. The tests cover the description text, the code
 * classifications for expired sessions, required re-login and network failure, and key-value
 * access through the "code" key. Codes may arrive as texts or numbers. Numbers are turned into
 * text, and any other type unsets the code.
 */
#include <gtest/gtest.h>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"

namespace {

TEST(QDErrorResponse, FieldsFromADictionary) {
    Value args = Value::dictionary({{"itemId", "7"}});
    auto e = QDErrorResponse::modelWithJSON(Value::dictionary(
        {{"code", 15}, {"msg", "Remote service error"}, {"sub_code", "isv.x"}, {"sub_msg", "bad"}, {"args", args}}));
    // The description lists msg, code, sub_msg and sub_code, in that order.
    EXPECT_EQ(e->code(), std::optional<std::string>("15"));  // numeric codes become text
    EXPECT_EQ(e->msg(), std::optional<std::string>("Remote service error"));
    EXPECT_EQ(e->sub_code(), std::optional<std::string>("isv.x"));
    EXPECT_EQ(e->sub_msg(), std::optional<std::string>("bad"));
    EXPECT_EQ(e->args(), args);
    EXPECT_EQ(e->raw()["msg"], Value("Remote service error"));  // raw is the dictionary itself
    EXPECT_EQ(e->description(), "msg:Remote service error, code:15, sub_msg:bad, sub_code:isv.x");

    // A "raw" entry is taken as raw.
    Value whole = Value::dictionary({{"ret", Value::array({"X::y"})}});
    // A "raw" entry is used as raw in place of the whole dictionary.
    auto g = QDErrorResponse::modelWithJSON(Value::dictionary({{"raw", whole}, {"code", "X"}}));
    EXPECT_EQ(g->raw(), whole);
}

TEST(QDErrorResponse, EmptyAndNilDictionaries) {
    // An empty dictionary leaves every field unset, makes no classification true, and prints each
    // field as "(null)". A nil value leaves raw nil.
    auto e = QDErrorResponse::modelWithJSON(Value::dictionary());
    EXPECT_EQ(e->code(), std::nullopt);
    EXPECT_EQ(e->msg(), std::nullopt);
    EXPECT_EQ(e->raw(), Value::dictionary());
    EXPECT_FALSE(e->isSessinInvalid() || e->isNeedReloginByUser() || e->isLoginInfoInvalid() || e->isNetworkError());
    EXPECT_EQ(e->description(), "msg:(null), code:(null), sub_msg:(null), sub_code:(null)");
    auto n = QDErrorResponse::modelWithJSON(Value());
    EXPECT_TRUE(n->raw().isNil());
}

TEST(QDErrorResponse, CodeTests) {
    struct Case {
        Value code;
        bool sessionInvalid, reloginByUser, loginInfoInvalid;
    } cases[] = {
        {Value("ERR_SID_INVALID"), true, false, true}, {Value("27"), true, false, true},
        {Value(27), true, false, true},                 {Value("ERRCODE_AUTH_REJECT"), false, true, true},
        {Value("26"), false, true, true},              {Value("28"), false, false, false},
        {Value("err_sid_invalid"), false, false, false}, {Value::array({"27"}), false, false, false},
    };
    // Matching is exact and case-sensitive. The session-expired codes (the ERR_SID_INVALID text
    // and 27, as text or number) and the re-login codes (ERRCODE_AUTH_REJECT and 26) both count as
    // invalid login information. A code held in an array matches nothing.
    for (auto& c : cases) {
        QDErrorResponse e;
        e.setCode(c.code);
        EXPECT_EQ(e.isSessinInvalid(), c.sessionInvalid) << c.code.description();
        EXPECT_EQ(e.isNeedReloginByUser(), c.reloginByUser) << c.code.description();
        EXPECT_EQ(e.isLoginInfoInvalid(), c.loginInfoInvalid) << c.code.description();
    }
    // An open-platform error object with the numeric code 27.
    auto open = QDErrorResponse::modelWithJSON(Value::dictionary({{"code", 27}, {"msg", "Invalid session"}}));
    EXPECT_TRUE(open->isLoginInfoInvalid());
    // Anything but a text or a number unsets the code.
    QDErrorResponse e;
    e.setCode(Value("27"));
    e.setCode(Value());
    EXPECT_EQ(e.code(), std::nullopt);
}

TEST(QDErrorResponse, NetworkErrorIsTheTransportMessage) {
    // The timeout code paired with the HTTP request failure message counts as a network error,
    // while a JSON parse failure does not.
    QDErrorResponse timeout;
    timeout.setCode(Value("httprequest-timeout"));
    timeout.setMsg(std::string("HTTPRequest failed"));
    EXPECT_TRUE(timeout.isNetworkError());
    QDErrorResponse json;
    json.setCode(Value("JSON"));
    json.setMsg(std::string("JSON parse failed"));
    EXPECT_FALSE(json.isNetworkError());
}

TEST(QDErrorResponse, ReachableByName) {
    QDErrorResponse e;
    // Setting the number 26 through the key "code" stores it as the text "26", the same way
    // setCode converts numbers.
    e.setValueForKey(Value(26), "code");
    EXPECT_EQ(e.valueForKey("code"), Value("26"));
    EXPECT_TRUE(e.isKindOfClass(NSError::staticClass()));
}

}  // namespace
