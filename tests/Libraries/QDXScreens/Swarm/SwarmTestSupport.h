// Set-up of the group-buying tests: the service-client fixture with a loopback server
// playing the open platform (one answer function per method, reading the request's form)
// and the marketplace's main web site, a recorder of model callbacks, and builders of
// open-platform answers.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmVozCityModel.h"
#include "Platform/TableFramework/Model/Model.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/TableFramework/ModelEventRecorder.h"

namespace swarm_test {

using Form = std::map<std::string, std::string>;

using Recorder = ModelEventRecorder;

// "first".."last" as decimal texts.
inline std::vector<std::string> idRange(int first, int last) {
    std::vector<std::string> ids;
    for (int i = first; i <= last; ++i) ids.push_back(std::to_string(i));
    return ids;
}

using gateway_test::openPlatformAnswer;

inline std::string errorAnswer(const std::string& code) {
    return R"({"error_response":{"code":)" + code + R"(,"msg":"Remote service error"}})";
}

inline std::string idsPayload(const std::vector<std::string>& ids) {
    return R"({"item_ids":{"number":[)" + QDDataItem::joined(ids, ",") + "]}}";
}

// Items with these ids (each with a name and prices).
inline std::string itemsPayload(const std::vector<std::string>& ids) {
    std::string items;
    for (size_t i = 0; i < ids.size(); ++i)
        items += (i ? "," : "") + std::string(R"({"item_id":)") + ids[i] + R"(,"long_name":"团购)" + ids[i] +
                 R"(","activity_price":990,"original_price":1990})";
    return R"({"item_list":{"item_data":[)" + items + "]}}";
}

class SwarmServerTest : public qdsdk_test::LoopbackServiceTest {
protected:
    using Answer = std::function<std::string(const Form&)>;

    std::mutex mutex;
    std::map<std::string, Answer> answers;  // open-platform method → answer
    std::string vozPage = R"({"data":{"searchList":[]}})";

    void SetUp() override {
        LoopbackServiceTest::SetUp();
        Configuration::setOverride(QDSwarmVozCityModel::kBaseURLKeyPath, Value(server.origin()));
        server.route("/router/rest", [this](const TestHTTPRequest& r) {
            Form form = r.formItems();
            Answer answer;
            {
                std::lock_guard lock(mutex);
                auto found = answers.find(form["method"]);
                if (found != answers.end()) answer = found->second;
            }
            return TestHTTPResponse::json(answer ? answer(form) : errorAnswer("99"));
        });
        server.route(QDSwarmVozCityModel::kPath, [this](const TestHTTPRequest&) {
            std::lock_guard lock(mutex);
            return TestHTTPResponse::text(vozPage, 200, "text/html; charset=utf-8");
        });
    }

    void answer(const std::string& method, Answer function) {
        std::lock_guard lock(mutex);
        answers[method] = std::move(function);
    }

    void setVozPage(std::string page) {
        std::lock_guard lock(mutex);
        vozPage = std::move(page);
    }

    // The forms of the open-platform requests for a method, in order.
    std::vector<Form> sent(const std::string& method) {
        std::vector<Form> out;
        for (auto& r : server.requests()) {
            if (r.path != "/router/rest") continue;
            Form form = r.formItems();
            if (form["method"] == method) out.push_back(form);
        }
        return out;
    }

    // One parameter of every request for a method.
    std::vector<std::string> sentValues(const std::string& method, const std::string& name) {
        std::vector<std::string> out;
        for (auto& form : sent(method)) out.push_back(form[name]);
        return out;
    }

    // Starts something and runs the main loop until the recorder has heard one more end.
    bool untilNextEnd(Recorder& recorder, const std::function<void()>& start) {
        size_t mark = recorder.ends();
        start();
        return runUntil([&] { return recorder.ends() > mark; });
    }

    // Lets every exchange in flight end and the loop settle.
    void settle() {
        runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
    }
};

}  // namespace swarm_test
