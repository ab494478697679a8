// The rating page and the logistics partner's trace query against the loopback server.
#include "RequestsTestSupport.h"

#include "Libraries/QDSDK/Classes/Requests/QDRateListRequest.h"
#include "Libraries/QDSDK/Classes/Requests/QDWuliuTraceRequest.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"

using namespace requests_test;

namespace {

// Uses RequestsTest's answer, run and outcomes helpers unchanged.
class RatePageAndTrace : public RequestsTest {};

TEST_F(RatePageAndTrace, RatePageQuery) {
    answer("/detail_rate.htm", "{}");
    auto request = std::make_shared<QDRateListRequest>();
    // The ids are decimal numbers, so a twelve-digit value reaches the query digit for digit.
    request->setUserId(NSDecimalNumber::decimalNumberWithString("123456789012"));
    request->setItemId(NSDecimalNumber::decimalNumberWithString("9876543210"));
    request->setPage(3);
    run(request);
    TestHTTPRequest got = server.lastRequest();
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/detail_rate.htm");
    // The parameters keep a fixed order. showContent defaults to 1, isMore defaults to 0, and
    // siteId is 7.
    EXPECT_EQ(got.query, "userNumId=123456789012&auctionNumId=9876543210&showContent=1&currentPage=3&isMore=0&siteId=7");

    request->setShowContent(false);
    request->setIsMore(true);
    // A null user id is sent as an empty userNumId rather than dropped.
    request->setUserId(nullptr);
    run(request);
    EXPECT_EQ(server.lastRequest().query, "userNumId=&auctionNumId=9876543210&showContent=0&currentPage=3&isMore=1&siteId=7");
}

TEST_F(RatePageAndTrace, RatePageIsReadFromItsFirstBrace) {
    struct Case {
        std::string body;
        bool success;
        Value json;
    } cases[] = {
        {R"(jsonp_callback_1({"rateList":[{"id":1}],"total":1}))", false, Value()},  // trailing ")" is no JSON
        {"var rates = {\"total\":2}", true, Value::dictionary({{"total", 2}})},
        {"[1,2]", true, Value::array({1, 2})},  // no "{": parsed whole
        {"<html>login</html>", false, Value()},
    };
    auto request = std::make_shared<QDRateListRequest>();
    for (auto& c : cases) {
        SCOPED_TRACE(c.body);
        answer("/detail_rate.htm", c.body);
        run(request);
        // outcomes is reset by each run, so it holds exactly one entry per case.
        EXPECT_EQ(outcomes, std::vector<std::string>{c.success ? "success" : "failure"});
        EXPECT_EQ(request->responseJSON(), c.json);
        if (!c.success) {
            ASSERT_TRUE(request->responseError());
            // Every parse failure is reported with the error code "JSON".
            EXPECT_EQ(request->responseError()->code(), std::optional<std::string>("JSON"));
        }
    }
    // Example: "ab{c" yields "{c", everything from the first brace on.
    EXPECT_EQ(QDRateListRequest::jsonPartOfPage("ab{c"), "{c");
}

TEST_F(RatePageAndTrace, CompanyTable) {
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {{"中国邮政-平邮", "1"}, {"EMS", "2"},   {"顺丰速运", "505"}, {"申通E物流", "100"},
                 {"星晨急便", "1007"},   {"CCES", "501"}, {"其他", "-1"},      {"不知道的快递", "-1"},
                 {"", "-1"},             {"ems", "-1"}};
    for (auto& c : cases) EXPECT_EQ(QDWuliuTraceRequest::companyIdForName(c.name), c.id) << c.name;
}

TEST_F(RatePageAndTrace, TraceQueryIsAPostWithTheDigest) {
    // The configured key deciphers to this partner key.
    const std::string partnerKey = "qdwl-partner-07";
    // MD5 of the text, Base64-encoded; the 16 digest bytes become 24 characters.
    auto digest = [&](const std::string& text) { return Base64::encode(Digest::md5(Bytes(text.begin(), text.end()))); };

    answer("/call/out_json_trace_query.do", "{}");
    auto request = QDWuliuTraceRequest::initWithCompanyNameMailNo("顺丰速运", std::string("SF1234567890"));
    run(request);
    TestHTTPRequest got = server.lastRequest();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/call/out_json_trace_query.do");
    auto form = got.formItems();
    EXPECT_EQ(form.size(), 4u);
    EXPECT_EQ(form["companyId"], "505");
    EXPECT_EQ(form["mailNo"], "SF1234567890");
    EXPECT_EQ(form["type"], "1");
    // The digest text is the companyId, then the mailNo, then the partner key.
    EXPECT_EQ(form["digest"], digest("505SF1234567890" + partnerKey));
    EXPECT_EQ(form["digest"].size(), 24u);

    // Unknown company, no waybill number.
    auto unknown = QDWuliuTraceRequest::initWithCompanyNameMailNo("不知道的快递", std::nullopt);
    run(unknown);
    form = server.lastRequest().formItems();
    EXPECT_EQ(form["companyId"], "-1");
    EXPECT_EQ(form["mailNo"], "");
    EXPECT_EQ(form["digest"], digest("-1" + partnerKey));

    // A deployment with its own key: the digest follows the configuration.
    std::string keyText = "0123456789ABCDEF";
    // Enciphers "k2" with AES-128 and PKCS7 padding under the key text, so the configuration
    // carries its own partner key.
    auto enciphered = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding,
                                     Cryptor::keyFromText(keyText, kCCKeySizeAES128), {}, Bytes{'k', '2'});
    ASSERT_TRUE(enciphered);
    Configuration::setOverride("serviceClient.logisticsKeyText", Value(keyText));
    Configuration::setOverride("serviceClient.logisticsPartnerKey", Value(Base64::encode(enciphered.value())));
    // digestFor picks up the override: "2" + "E1" + "k2".
    EXPECT_EQ(QDWuliuTraceRequest::digestFor("2", "E1"), digest("2E1k2"));
}

TEST_F(RatePageAndTrace, TraceAnswers) {
    auto request = std::make_shared<QDWuliuTraceRequest>(std::string("2"), std::string("E1"));
    // Single quotes and a tab in the answer are still accepted and read as standard JSON.
    answer("/call/out_json_trace_query.do", "{'status':'ok',\t'steps':[{'time':'2013-01-01','desc':'已揽收'}]}");
    run(request);
    EXPECT_EQ(outcomes, std::vector<std::string>{"success"});
    EXPECT_EQ(request->responseJSON(), json(R"({"status":"ok","steps":[{"time":"2013-01-01","desc":"已揽收"}]})"));

    answer("/call/out_json_trace_query.do", "<html>maintenance</html>", 500);
    run(request);
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
    ASSERT_TRUE(request->responseError());
    EXPECT_EQ(request->responseError()->code(), std::optional<std::string>("JSON"));
    // For an HTTP 500 with an HTML body, the JSON error's sub_msg carries the status line.
    EXPECT_EQ(request->responseError()->sub_msg(), std::optional<std::string>("HTTP/1.1 500 Internal Server Error"));
}

}  // namespace
