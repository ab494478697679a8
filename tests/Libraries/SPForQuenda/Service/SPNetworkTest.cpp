/*
 * Tests the shared SPNetwork client against the test server that PaymentKitTest provides. It
 * checks which characters the URL encoder keeps, and that two overlapping posts each keep their
 * own body mode and are delivered on the main thread in the order they finish. It also checks that
 * any HTTP status counts as an answer, that only transport failures come back as coded errors, and
 * that an untrusted certificate fails before the server reads any request.
 */
#include "Libraries/SPForQuenda/Service/SPNetwork.h"
#include "PaymentKitTestSupport.h"
#include "Platform/Network/HTTPRequest.h"

namespace {

using SPNetworkTest = PaymentKitTest;

// The rows cover letters, digits and "-._~", which are kept. Reserved and other ASCII marks become
// uppercase %XX, and a space becomes %20 rather than '+'. A multibyte character is encoded byte by
// byte from its UTF-8 form, and empty input stays empty.
TEST_F(SPNetworkTest, UrlEncodingKeepsOnlyLettersDigitsAndFourMarks) {
    struct Row {
        std::string text, encoded;
    };
    const Row rows[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"a b", "a%20b"},
        {"张", "%E5%BC%A0"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"", ""},
    };
    // The row's text is added to a failure message so it shows which row failed.
    for (const Row& row : rows) EXPECT_EQ(SPNetwork::urlEncode(row.text), row.encoded) << row.text;
}

// The gate holds back the gateway's answer, so the card request, sent second, finishes first. The
// delivery order then shows that completions follow finishing order, not sending order.
TEST_F(SPNetworkTest, EachRequestKeepsItsOwnBodyModeAndAnswersInTheOrderTheyFinish) {
    // The gateway's answer waits until the card endpoint has answered.
    auto gate = std::make_shared<TestGate>();
    answerGateway(TestHTTPResponse::text("first").waitFor(gate));
    answerCard(TestHTTPResponse::text("second"));

    std::vector<std::string> delivered;
    bool offMain = false;
    auto network = SPNetwork::shareLib();
    // Records "error" whenever an error came, otherwise the answer or "nil". It also notes whether
    // any delivery ran off the main thread.
    auto record = [&](const std::optional<std::string>& answer, const std::shared_ptr<NSError>& error) {
        delivered.push_back(error ? "error" : answer.value_or("nil"));
        offMain = offMain || !NSThread::isMainThread();
    };
    // The first post uses stream mode (true); the second uses form mode (false).
    network->requestWithRequestStringURLStringIsStreamComplation(R"({"x":"1"})", server->url(kGatewayPath), true,
                                                                 record);
    network->requestWithRequestStringURLStringIsStreamComplation(R"({"a":"b c"})", server->url(kCardPath), false,
                                                                 record);
    EXPECT_FALSE(network->isStream());  // the mode handed over last
    EXPECT_EQ(network->requestsInFlight(), 2);

    // ASSERT stops the test if the run loop never reaches the condition.
    ASSERT_TRUE(runUntil([&] { return delivered.size() == 1; }));
    EXPECT_EQ(delivered, std::vector<std::string>{"second"});
    // Releases the held gateway answer.
    gate->open();
    ASSERT_TRUE(runUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(offMain);
    EXPECT_EQ(network->requestsInFlight(), 0);

    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.secure);
        // Stream mode posts the raw JSON as octet-stream. Form mode sends it as requestData= with
        // the JSON URL-encoded, so quotes become %22 and the space becomes %20.
        if (request.path == kGatewayPath) {
            EXPECT_EQ(request.header("Content-Type"), "application/octet-stream");
            EXPECT_EQ(request.body, R"({"x":"1"})");
        } else {
            EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
            EXPECT_EQ(request.body, "requestData=%7B%22a%22%3A%22b%20c%22%7D");
        }
    }
}

TEST_F(SPNetworkTest, AnyHttpStatusIsAnAnswerAndOnlyTransportFailuresAreErrors) {
    auto network = SPNetwork::shareLib();
    // A 500 status with an HTML body must still come back as a plain answer with no error.
    answerGateway(TestHTTPResponse::text("<html><body>Internal Server Error</body></html>", 500, "text/html"));
    std::optional<std::string> answer;
    std::shared_ptr<NSError> error;
    EXPECT_TRUE(network->requestWithRequestDataBackResponseURLStringError("{}", &answer, server->url(kGatewayPath),
                                                                          &error, true));
    EXPECT_EQ(answer, "<html><body>Internal Server Error</body></html>");
    EXPECT_EQ(error, nullptr);

    struct Row {
        const char* what;
        std::string url;
        int code;
    };
    const Row rows[] = {
        {"refused", refusingOrigin() + kGatewayPath, HTTPConnectionFailureErrorType},
        {"no URL", "", HTTPUnableToCreateRequestErrorType},
        {"not https or http", "ftp://127.0.0.1/gateway.do", HTTPUnableToCreateRequestErrorType},
    };
    for (const Row& row : rows) {
        // Both out-parameters are cleared first so that each row sees only what its own call
        // wrote.
        answer.reset();
        error.reset();
        EXPECT_FALSE(network->requestWithRequestDataBackResponseURLStringError("{}", &answer, row.url, &error, true))
            << row.what;
        ASSERT_NE(error, nullptr) << row.what;
        EXPECT_EQ(error->code(), row.code) << row.what;
        EXPECT_FALSE(answer) << row.what;
    }
}

TEST_F(SPNetworkTest, AnUntrustedCertificateIsATransportFailure) {
    // Without the extra trusted certificates the test server's certificate is rejected. A request
    // count of zero shows the connection failed before any request was read.
    HTTPEngine::shared().removeAdditionalTrustedCertificates();
    std::optional<std::string> answer;
    std::shared_ptr<NSError> error;
    EXPECT_FALSE(SPNetwork::shareLib()->requestWithRequestDataBackResponseURLStringError(
        "{}", &answer, server->url(kGatewayPath), &error, true));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), HTTPConnectionFailureErrorType);
    EXPECT_EQ(server->requestCount(), 0u);
}

}  // namespace
