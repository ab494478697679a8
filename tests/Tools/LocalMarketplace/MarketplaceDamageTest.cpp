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
        const bool stalled = name == "stall", closed = name == "closed";
        EXPECT_EQ(answer.status != 200, statusChanged);
        EXPECT_EQ(answer.action == TestHTTPResponse::Action::Stall, stalled);
        EXPECT_EQ(answer.action == TestHTTPResponse::Action::CloseConnection, closed);
        if (!statusChanged && !stalled && !closed) {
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
                               name == "out-of-range" || name == "huge-string" || name == "deep-array" ||
                               name == "many-items" || name == "many-fonts" || name == "shrinking-labels" ||
                               name == "wrapped-line-count";
        if (staysJSON) {
            EXPECT_TRUE(JSON::parse(answer.body).ok()) << answer.body.substr(0, 200);
        }
        if (name == "very-deep") {
            // One value inside 10,000 lists, the rest of the answer as it was.
            const size_t opened = answer.body.find(std::string(10000, '['));
            ASSERT_NE(opened, std::string::npos);
            EXPECT_NE(answer.body.find(std::string(10000, ']'), opened), std::string::npos);
            EXPECT_EQ(answer.body.size(), whole.body.size() + 20000);
            EXPECT_EQ(answer.body.find("very-deep"), std::string::npos);
        }
    }
    // Numbers out of range are below any that the answer could mean.
    MarketplaceDamage negative({.seed = 3, .rate = 1, .only = "out-of-range"});
    for (int i = 0; i < 6; ++i) {
        auto parsed = JSON::parse(negative.apply(0, damageTestRequest("/a"), damageTestAnswer()).body);
        ASSERT_TRUE(parsed.ok());
        const Value data = parsed.value()["data"];
        EXPECT_TRUE(data["count"].doubleValue() < 0 || data["list"][size_t(0)].doubleValue() < 0 ||
                    data["list"][size_t(1)].doubleValue() < 0)
            << JSON::write(parsed.value());
    }
    // Many items: the longest list filled to 500 with its own entries; a list of large entries
    // as far as a page document may hold.
    MarketplaceDamage many({.seed = 1, .rate = 1, .only = "many-items"});
    auto filled = JSON::parse(many.apply(0, damageTestRequest("/a"), damageTestAnswer()).body);
    ASSERT_TRUE(filled.ok());
    const Value list = filled.value()["data"]["list"];
    ASSERT_EQ(list.count(), 500u);
    EXPECT_EQ(list[size_t(498)], Value(int64_t(1)));
    EXPECT_EQ(list[size_t(499)], Value(int64_t(2)));
    const std::string bigEntry = std::string(R"({"title":")") + std::string(10000, 'x') + R"("})";
    std::string big = "[";
    for (int i = 0; i < 10; ++i) big += (i ? "," : "") + bigEntry;
    auto bigAnswer = many.apply(0, damageTestRequest("/a"), TestHTTPResponse::json(big + "]")).body;
    auto bigList = JSON::parse(bigAnswer);
    ASSERT_TRUE(bigList.ok());
    EXPECT_GT(bigList.value().count(), 100u);
    EXPECT_LT(bigList.value().count(), 500u);
    EXPECT_LE(bigAnswer.size(), size_t(3) << 19);
    // A request with a body is redirected with it (307); a bare one with 302.
    MarketplaceDamage redirect({.seed = 1, .rate = 1, .only = "redirect-self"});
    TestHTTPRequest order = damageTestRequest("/rest/api3.do");
    order.method = "POST";
    order.body = "api=kapi.trade.createTradeOrder";
    EXPECT_EQ(redirect.apply(0, order, damageTestAnswer()).status, 307);
    EXPECT_EQ(redirect.apply(0, damageTestRequest("/rest/api3.do?a=1"), damageTestAnswer()).status, 302);
    // A damage that does not fit the answer leaves it whole.
    MarketplaceDamage pictures({.seed = 1, .rate = 1, .only = "huge-picture"});
    EXPECT_EQ(pictures.apply(0, damageTestRequest("/a"), damageTestAnswer()).body, damageTestAnswer().body);
    EXPECT_TRUE(pictures.log().empty());
    // A closed connection, a page of many fonts, a very deep value and a page of shrinking labels
    // come only when named: the seeds' draws do not pick them.
    MarketplaceDamage any({.seed = 5, .rate = 1});
    for (int i = 0; i < 300; ++i) any.apply(0, damageTestRequest("/a"), damageTestAnswer());
    for (const auto& done : any.log()) {
        EXPECT_EQ(done.find(" closed "), std::string::npos) << done;
        EXPECT_EQ(done.find(" many-fonts "), std::string::npos) << done;
        EXPECT_EQ(done.find(" very-deep "), std::string::npos) << done;
        EXPECT_EQ(done.find(" shrinking-labels "), std::string::npos) << done;
        EXPECT_EQ(done.find(" wrapped-line-count "), std::string::npos) << done;
    }
}

// Narrowed to one call, the damage spoils only that call's answers, named in the address (a
// GET) or in the body (a POST); the others go out whole.
TEST(MarketplaceDamage, OnOneCallOnlyThatCallsAnswersAreDamaged) {
    MarketplaceDamage damage({.seed = 1, .rate = 1, .only = "redirect-self", .on = "kapi.trade.createTradeOrder"});
    const std::string order = "/rest/api3.do?api=kapi.trade.createTradeOrder&v=*";
    EXPECT_EQ(damage.apply(0, damageTestRequest(order), damageTestAnswer()).status, 302);
    EXPECT_EQ(damage.apply(0, damageTestRequest("/rest/api3.do?api=kapi.trade.queryTradeBuy"), damageTestAnswer()).body,
              damageTestAnswer().body);
    TestHTTPRequest posted = damageTestRequest("/rest/api3.do");
    posted.method = "POST";
    posted.body = "api=kapi.trade.createTradeOrder&v=*";
    EXPECT_EQ(damage.apply(0, posted, damageTestAnswer()).status, 307);
    EXPECT_EQ(damage.log(), (std::vector<std::string>{"0 redirect-self GET " + order, "0 redirect-self POST /rest/api3.do"}));
}

// A plan gives each named call its own damage, at any rate; the calls it does not name go
// out whole. A plan is read from "call=damage,..." and refused when a damage is unknown.
TEST(MarketplaceDamage, APlanDamagesEachNamedCallItsOwnWay) {
    auto plan = MarketplaceDamage::parsePlan("/search?=status-404,calendar=redirect-self");
    ASSERT_TRUE(plan);
    EXPECT_EQ(*plan, (std::vector<std::pair<std::string, std::string>>{{"/search?", "status-404"}, {"calendar", "redirect-self"}}));
    for (const char* bad : {"", "/search?", "=status-404", "/search?=no-such-damage", "a=html,"})
        EXPECT_FALSE(MarketplaceDamage::parsePlan(bad)) << bad;
    MarketplaceDamage damage({.seed = 3, .rate = 0, .plan = *plan});
    EXPECT_TRUE(damage.isActive());
    EXPECT_EQ(damage.apply(0, damageTestRequest("/search?q=1"), damageTestAnswer()).status, 404);
    EXPECT_EQ(damage.apply(0, damageTestRequest("/calendar?d=2"), damageTestAnswer()).status, 302);
    EXPECT_EQ(damage.apply(0, damageTestRequest("/search/agent"), damageTestAnswer()).body, damageTestAnswer().body);
    EXPECT_EQ(damage.log(), (std::vector<std::string>{"0 status-404 GET /search?q=1", "0 redirect-self GET /calendar?d=2"}));
    // Another plan from the next answer on; an empty one lets every answer out whole.
    damage.setPlan({{"/search?", "status-500"}});
    EXPECT_EQ(damage.apply(0, damageTestRequest("/search?q=1"), damageTestAnswer()).status, 500);
    EXPECT_EQ(damage.apply(0, damageTestRequest("/calendar?d=2"), damageTestAnswer()).body, damageTestAnswer().body);
    damage.setPlan({});
    EXPECT_FALSE(damage.isActive());
    EXPECT_EQ(damage.apply(0, damageTestRequest("/search?q=1"), damageTestAnswer()).status, damageTestAnswer().status);
    EXPECT_EQ(damage.log().size(), 3u);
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
