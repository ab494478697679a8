// Shared set-up of the search, favourite and shop model tests: the loopback gateway of
// tests/Support/Gateway, whose one server also stands in for the search site (answers
// queued per search path, "/search.htm" and "/client/search.do", as per gateway method).
#pragma once

#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Support/Gateway/LoopbackGatewayTest.h"

namespace search_test {

using gateway_test::gatewayAnswer;
using test_support::json;
using ModelEvents = ModelEventRecorder;

class SearchModelsTest : public gateway_test::LoopbackGatewayTest {
protected:
    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        Configuration::setOverride("serviceClient.mobileSearchHost", Value("127.0.0.1:" + std::to_string(server.port())));
        for (const char* path : {"/search.htm", "/client/search.do"})
            server.route(path, [this, path = std::string(path)](const TestHTTPRequest&) { return serve(path); });
    }
};

}  // namespace search_test
