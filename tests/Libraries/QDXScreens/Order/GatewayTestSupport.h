// A loopback server playing the gateway for the order models: it answers every call
// with the body set by serve(), records what was sent and counts the model events.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "OrderTestSupport.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"

namespace order_test {

struct Events : ModelDelegate {
    int finished = 0, failed = 0;
    std::shared_ptr<NSError> lastError;
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override { ++finished; }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& error) override {
        ++failed;
        lastError = error;
    }
};

class GatewayTest : public qdsdk_test::LoopbackServiceTest {
protected:
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::mutex mutex;
    std::string body;

    void SetUp() override {
        LoopbackServiceTest::SetUp();
        logIn();
        VOX::setWapTTID("ttid-1");
        auto answer = [this](const TestHTTPRequest&) {
            std::lock_guard<std::mutex> lock(mutex);
            return TestHTTPResponse::json(body);
        };
        server.route("/rest/api3.do", answer);
        server.route("/router/rest", answer);
    }

    // The answer of the next calls: a gateway envelope with `data` as its data object.
    void serve(const std::string& data, const std::string& ret = "SUCCESS::ok") {
        std::lock_guard<std::mutex> lock(mutex);
        body = R"({"ret":[")" + ret + R"("],"data":)" + data + "}";
    }

    // Runs `start` and waits for the model's next finish or failure.
    template <class F>
    bool load(F&& start) {
        int mark = events->finished + events->failed;
        start();
        return runUntil([&] { return events->finished + events->failed > mark; });
    }

    // The business parameters of the last call.
    Value sentData() { return json(sent("data")); }

    // A field of the last call, from its form or its query.
    std::string sent(const std::string& name) {
        auto request = server.lastRequest();
        auto value = request.formItems()[name];
        return value.empty() ? request.queryItem(name) : value;
    }
};

}  // namespace order_test
