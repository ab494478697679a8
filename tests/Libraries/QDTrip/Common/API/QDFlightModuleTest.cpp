/*
 * Runs flight actions end to end through EasyCore against a local TestHTTPServer, checking what
 * reaches the wire and what comes back in the action's metaTable. The fixture points the API host
 * at the server, starts QDTripCore and answers each path from a map filled through reply and
 * replyJSON. Any path not set gets a 404. TearDown releases stalled exchanges, waits for requests
 * to end, drains the core thread and the main loop, then clears configuration and session. Each
 * digest the server receives is checked against expectedDigest, computed apart from the code under
 * test.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "FlightTestSupport.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"
#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/Common/API/Slots/QDFlightPriceTrendSlot.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetModule.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "Support/Network/RequestsEnded.h"

using namespace flighttest;

namespace {

// The digest the flight API expects for the parameters it received (decoded): MD5 of
// the secret, every name but "digest" with its value in name order, and the secret.
std::string expectedDigest(const std::map<std::string, std::string>& received) {
    std::string text = kSecret;
    // The map is ordered by name, so iterating it gives the sorted order the API signs in; the
    // received digest itself is skipped.
    for (const auto& [name, value] : received)
        if (name != "digest") text += name + value;
    return Digest::md5Hex(text + kSecret, true);
}

class FlightModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server's port is known only once it is up, so the host is pinned in each SetUp.
        pinFlightConfiguration("127.0.0.1:" + std::to_string(server.port()));
        // Touches the core so its modules are registered before any action is pushed.
        QDTripCore::getInstance();
        // The fallback runs on the server's side, hence the lock shared with reply.
        server.setFallback([this](const TestHTTPRequest& request) {
            std::lock_guard lock(mutex_);
            auto it = replies_.find(request.path);
            return it == replies_.end() ? TestHTTPResponse::text("no route", 404) : it->second;
        });
    }
    void TearDown() override {
        // Stalled replies are released first so that the wait for ended requests below can
        // complete.
        server.releaseStalled();
        pumpMainUntil(test_support::requestsEnded);
        // Waiting twice on the core thread lets tasks queued by earlier tasks finish before the
        // main loop is drained.
        for (int i = 0; i < 2; ++i) EasyCore::getInstace()->coreThread()->postAndWait([] {});
        NSRunLoop::mainRunLoop()->runUntilIdle();
        Configuration::clearOverrides();
        VOX::clearSession();
    }

    // The answer to a path below "/api/".
    void reply(const std::string& path, TestHTTPResponse response) {
        std::lock_guard lock(mutex_);
        // insert_or_assign lets a test replace a path's answer between pushes.
        replies_.insert_or_assign("/api/" + path, std::move(response));
    }
    void replyJSON(const std::string& path, const std::string& json) { reply(path, TestHTTPResponse::json(json)); }

    // The params become the action's metaTable, which the flight slot signs and sends.
    static std::shared_ptr<EasyAction> flightAction(uint32_t actionID, Value params = Value::dictionary()) {
        auto action = std::make_shared<EasyAction>(QDFlightModule::kModuleID, actionID);
        action->copyToMetaTableFrom(params);
        return action;
    }

    // Tells a missing key apart from one read as nil through indexing.
    static bool has(const Value& table, const char* key) { return table.dictionaryPtr()->contains(key); }

    TemporaryHome home;
    TestHTTPServer server;

private:
    std::mutex mutex_;
    std::map<std::string, TestHTTPResponse> replies_;
};

// getInstance must return the same core each time and register its net and flight modules with
// EasyCore under their IDs. Action 300017 must resolve to the price-trend slot.
TEST_F(FlightModuleTest, TheCoreRegistersTheHTTPAndFlightModulesOnce) {
    auto core = EasyCore::getInstace();
    auto trip = QDTripCore::getInstance();
    EXPECT_EQ(trip, QDTripCore::getInstance());
    EXPECT_EQ(core->moduleForID(NetModule::kModuleID), trip->netModule());
    EXPECT_EQ(core->moduleForID(QDFlightModule::kModuleID), trip->flightModule());
    EXPECT_TRUE(trip->flightModule()->isMutileThreadMode());
    EXPECT_TRUE(std::dynamic_pointer_cast<QDFlightPriceTrendSlot>(trip->flightModule()->slotForActionID(300017)))
        << "the price calendar, registered later, takes the cabin check's id";
}

TEST_F(FlightModuleTest, EveryCallGoesToItsPathWithItsMethodAndHeader) {
    struct Call {
        uint32_t id;
        const char* path;
        const char* method;
        bool form;
    } calls[] = {{300001, "ticket/search", "GET", false},
                 {300002, "ticket/search/agent", "GET", false},
                 {300003, "ticket/onsale/flights_by_city", "GET", false},
                 {300004, "ticket/detail", "GET", false},
                 {300005, "ticket/order/submit", "POST", true},
                 {300006, "ticket/order/pay", "POST", true},
                 {300007, "ticket/orders", "GET", false},
                 {300008, "ticket/order/cancel", "POST", true},
                 {300009, "ticket/flight_info", "GET", false},
                 {300010, "ticket/passengers", "GET", false},
                 {300011, "ticket/passenger/add", "POST", true},
                 {300012, "ticket/delete_passenger", "POST", false},
                 {300013, "ticket/airlines", "GET", false},
                 {300014, "ticket/airline/create", "POST", false},
                 {300015, "ticket/airline/remove", "POST", false},
                 {300016, "ticket/tuigaiqian", "GET", false},
                 {300017, "ticket/onsale/price_calendar", "GET", false},
                 {300018, "ticket/relations/list", "GET", false}};
    // The token sent is whatever the session holds, and the server must see it unchanged.
    VOX::setWapSID("sid-1");
    for (const auto& call : calls) {
        SCOPED_TRACE(call.path);
        // One reply shape serves every call, with each list a slot may look for present and empty.
        replyJSON(call.path, R"({"status": "ok", "results": {"flights": [], "cabins": [], "thirty_day_flights": []}})");
        const Outcome out = pushAndWait(flightAction(call.id, Value::dictionary({{"token", VOX::wapSID()}, {"k", "v w"}})));
        EXPECT_EQ(out.event, "finish");
        const TestHTTPRequest request = server.lastRequest();
        EXPECT_EQ(request.method, call.method);
        EXPECT_EQ(request.path, std::string("/api/") + call.path);
        if (call.form) {
            EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        }
        // What the slot asks for: the form header on four POSTs, no header on any other call.
        auto slot = std::dynamic_pointer_cast<QDFlightActionSlot>(
            QDTripCore::getInstance()->flightModule()->slotForActionID(call.id));
        ASSERT_TRUE(slot);
        // The HTTP sub-action is built straight from the slot, so the request it describes is
        // checked apart from what reached the wire.
        const Value sub = slot->makeHTTPSubAction(Value::dictionary())->metaTable();
        EXPECT_EQ(sub["head"], call.form ? Value::dictionary({{"Content-Type", "application/x-www-form-urlencoded"}})
                                         : Value());
        // GET calls carry their parameters in the query, POST calls in the form body.
        const auto received = std::string(call.method) == "GET" ? request.queryItems() : request.formItems();
        if (std::string(call.method) == "POST") {
            EXPECT_EQ(request.query, "");
            EXPECT_EQ(sub["method"], Value("POST"));
            EXPECT_EQ(sub["url"], Value(server.url(std::string("/api/") + call.path)));
        } else {
            // A GET call leaves the method unset in the sub-action, yet it still arrives as GET.
            EXPECT_FALSE(sub["method"]);
        }
        EXPECT_EQ(received.at("token"), "sid-1");
        EXPECT_EQ(received.at("k"), "v w");
        // Only search, action 300001, is signed with api_version 2.0.
        EXPECT_EQ(received.at("api_version"), call.id == 300001 ? "2.0" : "1.0");
        EXPECT_EQ(received.at("app_key"), kAppKey);
        // The digest must match one recomputed from exactly what the server decoded, so a
        // parameter added or changed after signing fails here.
        EXPECT_EQ(received.at("digest"), expectedDigest(received));
        // Internal bookkeeping in the metaTable must not be sent.
        EXPECT_FALSE(received.contains("EasyActionOriginThread"));
    }
}

TEST_F(FlightModuleTest, SearchIsSignedWithVersionTwoAndItsFlightsReshaped) {
    replyJSON("ticket/search", R"({"status": "ok", "results": {"flights": [
        {"flight_name": "CA1701", "airline_code": "CA", "depart_time": "2013-05-01 07:30", "arrive_time": "2013-05-01 09:40", "price": 1100},
        {"flight_name": "XX1", "airline_code": "XX", "depart_time": "2013-05-01 21:05", "arrive_time": "2013-05-02 00:10"}
    ]}})");
    // The screen's api_version of 1.0 must be replaced, and the digest must cover the replacement.
    const Outcome out = pushAndWait(flightAction(
        300001, Value::dictionary({{"depart_city_code", "BJS"}, {"arrive_city_code", "HGH"},
                                   {"depart_dates", "2013-05-01"}, {"api_version", "1.0"}})));
    ASSERT_EQ(out.event, "finish");
    const auto received = server.lastRequest().queryItems();
    EXPECT_EQ(received.at("api_version"), "2.0") << "whatever the screen put there";
    EXPECT_EQ(received.at("digest"), expectedDigest(received));

    // The results become the flights list itself. Each flight gains airline_name from the airline
    // table, and its times are split into date and hour parts; an overnight arrival keeps its own
    // date.
    const Value flights = out.table["results"];
    ASSERT_EQ(flights.count(), 2u);
    EXPECT_EQ(flights[0]["airline_name"], Value("国航"));
    EXPECT_EQ(flights[0]["depart_hour"], Value("07:30"));
    EXPECT_EQ(flights[0]["departDate"], Value("2013-05-01"));
    EXPECT_EQ(flights[0]["arrive_hour"], Value("09:40"));
    EXPECT_EQ(flights[0]["arriveDate"], Value("2013-05-01"));
    EXPECT_EQ(flights[0]["price"], Value(1100));
    EXPECT_FALSE(has(flights[1], "airline_name")) << "an airline the table does not know";
    EXPECT_EQ(flights[1]["arriveDate"], Value("2013-05-02"));
    EXPECT_EQ(flights[1]["depart_hour"], Value("21:05"));

    replyJSON("ticket/search", R"({"status": "ok", "results": {"flights": []}})");
    // An empty flights list in a reply that has one is a valid empty result.
    EXPECT_EQ(pushAndWait(flightAction(300001)).table["results"], Value::array());
}

// Each route's onSale_price entries are flattened into one list, each gaining the route's city
// codes and names. The list is then sorted by depart_date across routes: 05-02, 05-05, 05-09.
TEST_F(FlightModuleTest, OnSaleOffersAreFlattenedNamedAndOrderedByDate) {
    replyJSON("ticket/onsale/flights_by_city", R"({"status": "ok", "results": {"onSale_flights": [
        {"depart_city_code": "BJS", "arrive_city_code": "HGH", "onSale_price": [
            {"depart_date": "2013-05-09", "discount": "3.5", "price": 400},
            {"depart_date": "2013-05-02", "discount": "4", "price": 460}]},
        {"depart_city_code": "BJS", "arrive_city_code": "ZZZ", "onSale_price": [
            {"depart_date": "2013-05-05", "discount": "2", "price": 300}]}
    ]}})");
    const Outcome out = pushAndWait(flightAction(300003, Value::dictionary({{"depart_city_code", "BJS"}})));
    ASSERT_EQ(out.event, "finish");
    const Value offers = out.table["results"];
    ASSERT_EQ(offers.count(), 3u);
    // The entry holds exactly the route's codes, the two city names and its own fields; the
    // route's nested list is not copied in.
    EXPECT_EQ(offers[0], Value::dictionary({{"arrive_city_code", "HGH"},
                                            {"depart_city_code", "BJS"},
                                            {"depart_city_name", "北京"},
                                            {"arrive_city_name", "杭州"},
                                            {"depart_date", "2013-05-02"},
                                            {"discount", "4"},
                                            {"price", 460}}));
    EXPECT_EQ(offers[1]["depart_date"], Value("2013-05-05"));
    EXPECT_EQ(offers[1]["arrive_city_name"], Value("")) << "a code the city table does not know";
    EXPECT_EQ(offers[2]["depart_date"], Value("2013-05-09"));

    replyJSON("ticket/onsale/flights_by_city", R"({"status": "ok", "results": {}})");
    // Results without onSale_flights give an empty list, not a failure.
    EXPECT_EQ(pushAndWait(flightAction(300003)).table["results"], Value::array());
}

// Prices are filed by type, 0 under adultPrice and 1 under childPrice. A later entry of the same
// type replaces an earlier one, so the adult price is 900, not 1000.
TEST_F(FlightModuleTest, TicketDetailKeepsTheLastPriceOfEachKind) {
    replyJSON("ticket/detail", R"({"status": "ok", "results": {"ticket_prices": [
        {"type": 0, "price": 1000, "fees": 50, "taxes": 110},
        {"type": 1, "price": 500, "fees": 0, "taxes": 50},
        {"type": 0, "price": 900, "fees": 50, "taxes": 110}]}})");
    const Outcome out = pushAndWait(flightAction(300004));
    ASSERT_EQ(out.event, "finish");
    EXPECT_EQ(out.table["results"]["adultPrice"]["price"], Value(900));
    EXPECT_EQ(out.table["results"]["childPrice"]["price"], Value(500));

    replyJSON("ticket/detail", R"({"status": "ok", "results": {}})");
    // No ticket_prices yields an empty results map.
    EXPECT_EQ(pushAndWait(flightAction(300004)).table["results"], Value::dictionary());
}

// Each case pairs a reply with the results the slot hands on. A nil entry expects the key to be
// absent, as for cancelling an order or removing an airline.
TEST_F(FlightModuleTest, OkRepliesWithoutTheirListOrResults) {
    struct Case {
        uint32_t id;
        const char* path;
        const char* reply;
        Value results;  // nil: no "results"
    } cases[] = {
        {300010, "ticket/passengers", R"({"status": "ok", "results": {}})", Value::array()},
        {300018, "ticket/relations/list", R"({"status": "ok"})", Value::array()},
        {300013, "ticket/airlines", R"({"status": "ok", "results": {"airlines": "none"}})", Value::array()},
        {300009, "ticket/flight_info", R"({"status": "ok", "results": {}})", Value::dictionary()},
        {300010, "ticket/passengers", R"({"status": "ok", "results": {"passengers": [{"id": 7, "name": "张三"}]}})",
         Value::array({Value::dictionary({{"id", 7}, {"name", "张三"}})})},
        {300017, "ticket/onsale/price_calendar",
         R"({"status": "ok", "results": {"thirty_day_flights": [{"depart_date": "2013-05-01", "price": 600}]}})",
         Value::array({Value::dictionary({{"depart_date", "2013-05-01"}, {"price", 600}})})},
        // Days that do not name their day are left out; a price is the screen's to judge.
        {300017, "ticket/onsale/price_calendar",
         R"({"status": "ok", "results": {"thirty_day_flights": [{"price": 500}, {"depart_date": "05-02", "price": 1},
             {"depart_date": "2013-05-03", "price": -1e308}]}})",
         Value::array({Value::dictionary({{"depart_date", "2013-05-03"}, {"price", -1e308}})})},
        {300002, "ticket/search/agent", R"({"status": "ok", "results": {"cabins": []}})",
         Value::dictionary({{"cabins", Value::array()}})},
        {300001, "ticket/search", R"({"status": "ok", "results": {"flights": []}})", Value::array()},
        {300007, "ticket/orders", R"({"status": "ok", "results": {"orders": [], "next_page": false}})",
         Value::dictionary({{"orders", Value::array()}, {"next_page", false}})},
        {300008, "ticket/order/cancel", R"({"status": "ok", "results": {"done": true}})", Value()},
        {300015, "ticket/airline/remove", R"({"status": "ok", "results": {"done": true}})", Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        replyJSON(c.path, c.reply);
        const Outcome out = pushAndWait(flightAction(c.id));
        EXPECT_EQ(out.event, "finish");
        if (c.results.isNil()) {
            EXPECT_FALSE(has(out.table, "results"));
        } else {
            EXPECT_EQ(out.table["results"], c.results);
        }
    }
}

// An "ok" reply that lacks what the screens show, or whose entries are all damaged, is no
// empty answer: the action fails as an unreadable reply, so that the screen says so and
// offers to try again instead of showing an empty list.
TEST_F(FlightModuleTest, OkRepliesMissingWhatTheScreensShowAreUnreadable) {
    // Each reply lacks the list the slot needs, holds it with the wrong type, or holds only
    // entries that fail the slot's checks.
    struct Case {
        uint32_t id;
        const char* path;
        const char* reply;
    } cases[] = {
        {300001, "ticket/search", R"({"status": "ok"})"},
        {300001, "ticket/search", R"({"status": "ok", "results": {}})"},
        {300001, "ticket/search", R"({"status": "ok", "results": {"flights": [{"price": 480}, {"flight_name": 12345}]}})"},
        {300002, "ticket/search/agent", R"({"status": "ok"})"},
        {300002, "ticket/search/agent", R"({"status": "ok", "results": {"cabin": []}})"},
        {300002, "ticket/search/agent", R"({"status": "ok", "results": {"cabins": "not a list"}})"},
        {300017, "ticket/onsale/price_calendar", R"({"status": "ok", "results": {}})"},
        {300017, "ticket/onsale/price_calendar",
         R"({"status": "ok", "results": {"thirty_day_flights": [{"price": 9223372036854775807}, {"depart_date": [[1]]}]}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        replyJSON(c.path, c.reply);
        const Outcome out = pushAndWait(flightAction(c.id));
        // Such a failure carries no results, no message and no transport error; the failed event
        // alone tells the screen.
        EXPECT_EQ(out.event, "failed");
        EXPECT_FALSE(has(out.table, "results"));
        EXPECT_FALSE(has(out.table, "errorInfo"));
        EXPECT_FALSE(has(out.table, "error"));
    }
}

// A call the flight server refused for the lapsed token alone ("unauthorized") waits for the
// silent re-login and goes once more with the renewed token; no other refusal goes twice.
TEST_F(FlightModuleTest, ALapsedTokensRefusalGoesOnceMoreWithTheRenewedToken) {
    // calls counts requests to the passengers path, event is the outcome, and lapseTold says
    // whether errorInfo carries kLapseToldKey.
    struct Case {
        const char* name;
        bool loggedIn;
        const char* refusal;  // the status of the first answer
        bool renews;          // the re-login renews the session
        bool refusedAgain;
        size_t calls;
        const char* event;
        bool lapseTold;
    };
    const Case cases[] = {
        {"renewed", true, "unauthorized", true, false, 2, "finish", false},
        {"renewed, refused again", true, "unauthorized", true, true, 2, "failed", false},
        {"the login gone for good", true, "unauthorized", false, false, 1, "failed", true},
        {"the re-login failed on the way", true, "unauthorized", false, false, 1, "failed", false},
        {"another refusal", true, "fail", true, false, 1, "failed", false},
        {"nobody logged in", false, "unauthorized", true, false, 1, "failed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        VOX::clearSession();
        if (c.loggedIn) {
            VOX::setSession("vs-1");
            VOX::setWapSID("sid-1");
            VOX::setUserNick("buyer");
        }
        int renewals = 0;
        // These two cases differ from the rest only in what the reactivator does, so they are
        // picked out by name.
        const bool goneForGood = std::string(c.name) == "the login gone for good";
        const bool onTheWay = std::string(c.name) == "the re-login failed on the way";
        // Counts its calls, may renew the token to sid-2 or clear the session, then reports either
        // a plain result or a failure on the way.
        QDSDKShellServices::setSessionReactivator([&](QDSDKShellServices::RenewalHandler renewed) {
            ++renewals;
            if (c.renews) VOX::setWapSID("sid-2");
            if (goneForGood) VOX::clearSession();
            if (onTheWay) renewed(SessionRenewal(SessionRenewal::FailedOnTheWay, nullptr));
            else renewed(c.renews);
        });
        const std::string refusal = c.refusal;
        const bool refusedAgain = c.refusedAgain;
        // Any request without the renewed token is refused with the case's status; refusedAgain
        // refuses the renewed one too.
        server.route("/api/ticket/passengers", [refusal, refusedAgain](const TestHTTPRequest& r) {
            bool refuse = r.queryItem("token") != "sid-2" || refusedAgain;
            return TestHTTPResponse::json(refuse ? R"({"status": ")" + refusal + R"("})"
                                                 : R"({"status": "ok", "results": []})");
        });
        // The first request carries sid-1 from the session.
        const Outcome out = pushAndWait(flightAction(300010, Value::dictionary({{"token", VOX::wapSID()}})));
        EXPECT_EQ(out.event, c.event);
        std::vector<std::string> tokens;
        for (const auto& request : server.requests()) {
            if (request.path != "/api/ticket/passengers") continue;
            tokens.push_back(request.queryItem("token"));
            EXPECT_EQ(request.queryItems().count("errorInfo"), 0u) << "the refusal stays off the wire";
        }
        EXPECT_EQ(tokens.size(), c.calls);
        if (tokens.size() == 2) EXPECT_EQ(tokens[1], "sid-2") << "the renewed token";
        // The re-login is asked for only when the refusal was "unauthorized" and someone was
        // logged in.
        EXPECT_EQ(renewals, std::string(c.refusal) == "unauthorized" && c.loggedIn ? 1 : 0);
        // Only a login cleared during the re-login puts the lapse marker into errorInfo.
        EXPECT_EQ(out.table["errorInfo"].isDictionary() &&
                      out.table["errorInfo"].dictionaryPtr()->contains(QDFlightModule::kLapseToldKey),
                  c.lapseTold);
        // Failed on the way: a transport failure, so the screens say the network failed.
        EXPECT_EQ(has(out.table, "error"), onTheWay);
        if (onTheWay) {
            EXPECT_FALSE(has(out.table, "errorInfo"));
            auto error = std::dynamic_pointer_cast<QDErrorResponse>(out.table["error"].objectAs<NSError>());
            EXPECT_TRUE(error && error->isNetworkError());
        }
    }
    // Puts the session's own reactivator back after the reset, so later tests keep the default
    // re-login.
    QDSDKShellServices::reset();
    QDSession::installSessionReactivator();
}

// A reply with any status but "ok" fails the action. Its errorInfo comes from the shipped error
// table, chosen by action id, status and error_code.
TEST_F(FlightModuleTest, ARefusedRequestFailsWithTheTablesMessage) {
    reply("ticket/order/submit", TestHTTPResponse::json(R"({"status": "fail", "error_code": "SEAT_NOT_ENOUGH"})"));
    Outcome out = pushAndWait(flightAction(300005));
    ASSERT_EQ(out.event, "failed");
    const Value info = out.table["errorInfo"];
    EXPECT_EQ(info["status"], Value("fail"));
    EXPECT_EQ(info["title"], Value("票不够了"));
    EXPECT_EQ(info["msg"], Value("该舱位余票不足，请减少登机人或选择其他舱位"));
    EXPECT_FALSE(has(out.table, "results"));
    EXPECT_FALSE(has(out.table, "error"));

    // Any status but the exact "ok" is a refusal; the login gate's entry says so.
    reply("ticket/orders", TestHTTPResponse::json(R"({"status": "unauthorized", "results": {"orders": []}})"));
    out = pushAndWait(flightAction(300007));
    ASSERT_EQ(out.event, "failed");
    EXPECT_EQ(out.table["errorInfo"]["status"], Value("unauthorized"));
    EXPECT_TRUE(out.table["errorInfo"]["unauthorized_user"].boolValue());

    // The status comparison is case-sensitive, so "OK" is a refusal.
    reply("ticket/orders", TestHTTPResponse::json(R"({"status": "OK"})"));
    out = pushAndWait(flightAction(300007));
    EXPECT_EQ(out.event, "failed");
    EXPECT_EQ(out.table["errorInfo"]["status"], Value("OK"));

    reply("ticket/airline/remove", TestHTTPResponse::json(R"({"status": "fail"})"));
    EXPECT_EQ(pushAndWait(flightAction(300015)).event, "failed") << "removing an airline reads its reply too";
}

// Replies that cannot be read as a JSON object with a text status, and non-200 answers, fail with
// no errorInfo. Only a dropped connection adds an NSError under error.
TEST_F(FlightModuleTest, UnreadableRepliesAndHTTPFailuresFailWithoutAMessage) {
    struct Case {
        const char* what;
        TestHTTPResponse response;
        bool transportError;
    } cases[] = {
        {"an HTML page", TestHTTPResponse::text("<html><body>502</body></html>", 200, "text/html"), false},
        {"JSON that is no object", TestHTTPResponse::json(R"(["ok"])"), false},
        {"an object without status", TestHTTPResponse::json(R"({"results": {}})"), false},
        {"a status that is no text", TestHTTPResponse::json(R"({"status": {"ok": true}})"), false},
        {"bytes that are no UTF-8", TestHTTPResponse::bytes("{\"status\": \"ok\", \"x\": \"\xff\"}"), false},
        {"an empty body", TestHTTPResponse::json(""), false},
        {"HTTP 500 with a JSON body", TestHTTPResponse::json(R"({"status": "fail", "error_code": "X"})", 500), false},
        {"a dropped connection", TestHTTPResponse::closeConnection(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reply("ticket/tuigaiqian", c.response);
        const Outcome out = pushAndWait(flightAction(300016));
        EXPECT_EQ(out.event, "failed");
        EXPECT_FALSE(has(out.table, "errorInfo"));
        EXPECT_FALSE(has(out.table, "results"));
        EXPECT_EQ(has(out.table, "error"), c.transportError);
        if (c.transportError) {
            EXPECT_TRUE(out.table["error"].objectAs<NSError>());
        }
    }
}

// Requests that succeed, fail with HTTP 500 and lose their connection all run while stderr is
// captured, so each logging path is checked for the token.
TEST_F(FlightModuleTest, TheUsersTokenNeverReachesTheLog) {
    VOX::setWapSID("token-that-must-stay-private");
    replyJSON("ticket/orders", R"({"status": "ok", "results": {}})");
    reply("ticket/order/pay", TestHTTPResponse::text("<html>", 500));
    reply("ticket/passengers", TestHTTPResponse::closeConnection());
    testing::internal::CaptureStderr();
    for (auto [id, path] : {std::pair{300007u, "ticket/orders"}, {300006u, "ticket/order/pay"}, {300010u, "ticket/passengers"}})
        pushAndWait(flightAction(id, Value::dictionary({{"token", VOX::wapSID()}})));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("token-that-must-stay-private"), std::string::npos) << log;
    // Confirms the requests really ran, so an empty log cannot pass by default.
    EXPECT_GE(server.requests().size(), 3u);
}

// Cancels after the server has the request but before it answers. The test then opens the gate and
// waits until the transfer ends and the core and main loop are drained, so a late delivery would
// be seen.
TEST_F(FlightModuleTest, ACancelledActionDeliversNothingAndDropsItsExchange) {
    auto gate = std::make_shared<TestGate>();
    // The gate holds this reply back until it is opened.
    reply("ticket/orders", TestHTTPResponse::json(R"({"status": "ok", "results": {}})").waitFor(gate));
    auto action = flightAction(300007);
    bool delivered = false;
    auto core = EasyCore::getInstace();
    core->pushEasyActionAsyncFinishFailed(action, [&](auto&) { delivered = true; }, [&](auto&) { delivered = true; });
    // Cancelling only after the request has arrived tests dropping a running exchange, not one
    // never sent.
    ASSERT_TRUE(pumpMainUntil([&] { return server.requestCount() == 1; }));
    core->cancelEasyActionAsync(action);
    for (int i = 0; i < 2; ++i) core->coreThread()->postAndWait([] {});
    gate->open();
    pumpMainUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    for (int i = 0; i < 2; ++i) core->coreThread()->postAndWait([] {});
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_FALSE(delivered);
    // The cancelled action must keep no HTTP sub-action.
    EXPECT_EQ(action->getSubActionCount(), 0u);
}

}  // namespace
