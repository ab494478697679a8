// Shared set-up of the request tests: the service client's test set-up with one
// loopback server standing in for the gateway, the search site, the rating pages and
// the logistics partner, and a way to run a request to its end.
#pragma once

#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Support/Runtime/TestJSON.h"

namespace requests_test {

using test_support::json;

class RequestsTest : public qdsdk_test::LoopbackServiceTest {
protected:
    std::vector<std::string> outcomes;  // "success" / "failure", one per report
    int relogins = 0;

    void SetUp() override {
        LoopbackServiceTest::SetUp();
        std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
        Configuration::setOverride("serviceClient.mobileSearchHost", Value(hostAndPort));
        Configuration::setOverride("serviceClient.ratePageURL", Value(server.origin()));
        Configuration::setOverride("serviceClient.logisticsPartnerURL", Value(server.origin()));
        QDSDKShellServices::setSessionReactivator([this] { ++relogins; });
    }

    // Sends and runs the main loop until the request has reported.
    void run(const std::shared_ptr<VOXRequest>& request) {
        outcomes.clear();
        request->setSuccessBlock([this](const std::shared_ptr<VOXRequest>&) { outcomes.push_back("success"); });
        request->setFailBlock([this](const std::shared_ptr<VOXRequest>&) { outcomes.push_back("failure"); });
        request->sendRequest();
        ASSERT_TRUE(runUntil([&] { return !request->isRunning(); }));
    }

    void answer(const std::string& path, std::string body, int status = 200) {
        server.route(path, [body, status](const TestHTTPRequest&) { return TestHTTPResponse::json(body, status); });
    }

    // The business data of the last gateway call.
    Value lastGatewayData() { return json(server.lastRequest().queryItem("data")); }
};

}  // namespace requests_test
