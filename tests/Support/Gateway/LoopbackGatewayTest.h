// A loopback server playing the gateway for the model tests of any area, under the
// service client's loopback set-up (tests/Libraries/QDSDK/Classes/QDSDKTestSupport.h).
// Answers are queued per gateway method (or per path a subclass routes to serve()) and
// served in turn, the last one again and again; an answer may be held until a gate opens.
//
//   serveInTurn("kapi.ecard.charge.getChargeCatList", {gatewayAnswer(R"({"catData":[]})")});
//   load([&] { model->loadMore(URLRequestCachePolicyDefault, false); });
//   EXPECT_EQ(sentData(0)["type"].stringValue(), "1");
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Support/Runtime/TestJSON.h"
#include "Support/TableFramework/ModelEventRecorder.h"

namespace gateway_test {

using test_support::json;

// A gateway answer: success with the data object, or a refusal ("CODE::message").
inline std::string gatewayAnswer(const std::string& data, const std::string& ret = "SUCCESS::ok") {
    return R"({"ret":[")" + ret + R"("],"data":)" + data + "}";
}

// The open platform's answer for a method: the payload under "<name>_response", the
// name without its product prefix and with its dots as underscores.
inline std::string openPlatformAnswer(const std::string& method, const std::string& payload) {
    std::string key = method.rfind("quenda.", 0) == 0 ? method.substr(7) : method;
    std::replace(key.begin(), key.end(), '.', '_');
    return R"({")" + key + R"(_response":)" + payload + "}";
}

class LoopbackGatewayTest : public qdsdk_test::LoopbackServiceTest {
protected:
    struct Answer {
        std::string body;
        std::shared_ptr<TestGate> gate;
    };
    std::mutex mutex;
    std::map<std::string, std::deque<Answer>> answers;  // gateway method (or routed path) -> answers in turn
    std::shared_ptr<ModelEventRecorder> events = std::make_shared<ModelEventRecorder>();

    // The server's threads end before the answers they read go (a slow machine may still be
    // serving a request when the test ends).
    ~LoopbackGatewayTest() override { server.stop(); }

    void SetUp() override {
        LoopbackServiceTest::SetUp();
        server.route("/rest/api3.do", [this](const TestHTTPRequest& r) { return serve(r.queryItem("api")); });
    }

    // The next answer queued under the key; a refusal when none is.
    TestHTTPResponse serve(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex);
        auto& queue = answers[key];
        if (queue.empty()) return TestHTTPResponse::json(gatewayAnswer("{}", "FAIL_NO_ANSWER::none"));
        Answer answer = queue.front();
        if (queue.size() > 1) queue.pop_front();
        auto response = TestHTTPResponse::json(answer.body);
        if (answer.gate) response.waitFor(answer.gate);
        return response;
    }

    // Queues answers for a gateway method (or a routed path).
    void serveInTurn(const std::string& key, std::vector<std::string> bodies) {
        std::lock_guard<std::mutex> lock(mutex);
        auto& queue = answers[key];
        queue.clear();
        for (auto& body : bodies) queue.push_back({std::move(body), nullptr});
    }

    // Queues one answer that waits for the gate; answers the gate.
    std::shared_ptr<TestGate> serveHeld(const std::string& key, std::string body) {
        auto gate = std::make_shared<TestGate>();
        std::lock_guard<std::mutex> lock(mutex);
        answers[key] = {{std::move(body), gate}};
        return gate;
    }

    // Runs the start of a load and the main loop until the model has finished or failed
    // and its request has ended.
    bool load(const std::function<void()>& start, const std::function<bool()>& idle = [] { return true; }) {
        size_t mark = events->log.size();
        start();
        return runUntil([&] { return events->ended(mark) && idle(); });
    }

    // The query items of the n-th request, and the JSON "data" of the n-th gateway request.
    std::map<std::string, std::string> query(size_t n) { return server.requests().at(n).queryItems(); }
    Value sentData(size_t n) { return json(server.requests().at(n).queryItem("data")); }

    // Moves virtual time a minute on and lets everything due run.
    void letTimePass() {
        advance(60);
        main->runUntilIdle();
    }
};

}  // namespace gateway_test
