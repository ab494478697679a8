// The local marketplace's damage mode: each damage by name, the same damages for the same
// seed and requests, hosts drawing apart, and the marketplace's answers going out damaged.
#include <gtest/gtest.h>

#include <set>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceDamage.h"

namespace {

TestHTTPRequest damageTestRequest(const std::string& target) {
    TestHTTPRequest request;
    request.method = "GET";
    request.target = target;
    request.path = target;
    return request;
}

TestHTTPResponse damageTestAnswer() {
    return TestHTTPResponse::json(R"({"ret":["SUCCESS::ok"],"data":{"count":3,"title":"书","list":[1,2]}})");
}

TestHTTPResponse damageTestPicture() {
    return TestHTTPResponse::bytes(std::string("\x89PNG\r\n\x1a\n", 8) + "picture", "image/png");
}

}  // namespace

TEST(MarketplaceDamage, EachDamageByNameSpoilsTheAnswerItsWay) {
    for (const auto& name : MarketplaceDamage::names()) {
        SCOPED_TRACE(name);
        MarketplaceDamage damage({.seed = 1, .rate = 1, .only = name});
        const bool picture = name == "not-a-picture" || name == "huge-picture";
        const TestHTTPResponse whole = picture ? damageTestPicture() : damageTestAnswer();
        TestHTTPResponse answer = damage.apply(0, damageTestRequest("/rest/api3.do?a=1"), whole);
        ASSERT_EQ(damage.log().size(), 1u);
        EXPECT_EQ(damage.log()[0], "0 " + name + " GET /rest/api3.do?a=1");
        const bool statusChanged = name == "status-500" || name == "status-404" || name == "redirect-self";
        const bool stalled = name == "stall";
        EXPECT_EQ(answer.status != 200, statusChanged);
        EXPECT_EQ(answer.action == TestHTTPResponse::Action::Stall, stalled);
        if (!statusChanged && !stalled) {
            EXPECT_NE(answer.body, whole.body);
        }
        if (name == "redirect-self") {
            ASSERT_FALSE(answer.headers.empty());
            EXPECT_EQ(answer.headers[0].second, "/rest/api3.do?a=1");
        }
        if (name == "status-500") {
            EXPECT_EQ(answer.body, whole.body);
        }
        if (name == "huge-picture") {
            EXPECT_EQ(answer.body.substr(16, 8), std::string("\0\0N\x20\0\0N\x20", 8));
        }
        const bool staysJSON = name == "retyped" || name == "removed-field" || name == "huge-number" ||
                               name == "huge-string" || name == "deep-array";
        if (staysJSON) {
            EXPECT_TRUE(JSON::parse(answer.body).ok()) << answer.body.substr(0, 200);
        }
    }
    // A damage that does not fit the answer leaves it whole.
    MarketplaceDamage pictures({.seed = 1, .rate = 1, .only = "huge-picture"});
    EXPECT_EQ(pictures.apply(0, damageTestRequest("/a"), damageTestAnswer()).body, damageTestAnswer().body);
    EXPECT_TRUE(pictures.log().empty());
}

TEST(MarketplaceDamage, TheSameSeedGivesTheSameDamagesAndHostsDrawApart) {
    auto run = [](uint64_t seed, int host) {
        MarketplaceDamage damage({.seed = seed, .rate = 0.5});
        for (int i = 0; i < 40; ++i) damage.apply(host, damageTestRequest("/r" + std::to_string(i)), damageTestAnswer());
        return damage.log();
    };
    const auto first = run(7, 0);
    EXPECT_EQ(run(7, 0), first);
    EXPECT_GT(first.size(), 5u);
    EXPECT_LT(first.size(), 35u);
    EXPECT_NE(run(8, 0), first);
    // Another host's answers do not move this host's draws.
    MarketplaceDamage both({.seed = 7, .rate = 0.5});
    std::vector<std::string> hostZero;
    for (int i = 0; i < 40; ++i) {
        both.apply(1, damageTestRequest("/other"), damageTestAnswer());
        both.apply(0, damageTestRequest("/r" + std::to_string(i)), damageTestAnswer());
    }
    for (const auto& entry : both.log())
        if (entry.rfind("0 ", 0) == 0) hostZero.push_back(entry);
    EXPECT_EQ(hostZero, first);
    std::set<std::string> kinds;
    for (const auto& entry : first) kinds.insert(entry.substr(2, entry.find(' ', 2) - 2));
    EXPECT_GT(kinds.size(), 3u) << "damages of several kinds";
}

TEST(MarketplaceDamage, TheMarketplaceSendsItsAnswersDamaged) {
    TemporaryHome home;
    LocalMarketplace::Options options;
    options.dataFolder = home.path() + "/market";
    options.damageRate = 1;
    options.damageOnly = "status-404";
    LocalMarketplace market(options);
    auto st = market.start();
    ASSERT_TRUE(st) << st.error()->localizedDescription();
    auto request = HTTPRequest::requestWithURL(
        NSURL::URLWithString(market.origin(LocalMarketplace::Host::Web) + "/portal/configuration.json"));
    request->startSynchronous();
    EXPECT_EQ(request->responseStatusCode(), 404);
    ASSERT_EQ(market.damageLog().size(), 1u);
    EXPECT_EQ(market.damageLog()[0].rfind("3 status-404 GET /portal/configuration.json", 0), 0u) << market.damageLog()[0];
}
