/*
 * Tests the VOX service settings on the shared service-client fixture. They check the endpoints
 * and secrets read from the test configuration. They check the payment-page addresses built from
 * the SID, TTID and client signature, with trade numbers percent-encoded. They also cover the
 * login rule, what clearing a session keeps, the channel and account reports read back from the
 * fixture's `channels` and `accounts` lists, and how the server time offset shifts timestamps.
 */
#include "QDSDKTestSupport.h"

#include "Libraries/QDSDK/Classes/KAPIRequest.h"

using namespace qdsdk_test;

namespace {

// Adds nothing to the fixture; configuration, login helpers and the recorded tracking reports all
// come from ServiceClientTest.
class VOXTest : public ServiceClientTest {};

TEST_F(VOXTest, EndpointsAndSecretComeFromTheConfiguration) {
    EXPECT_EQ(VOX::appKey(), kAppKey);
    EXPECT_EQ(VOX::voxAPIURL(), "https://open.test/router/rest");
    EXPECT_EQ(VOX::wapAPIURL(), "https://gateway.test/rest/api3.do");
    EXPECT_EQ(VOX::coinwellHost(), "https://pay.test");
    EXPECT_EQ(VOX::wapSiteHost(), "m.test");
    EXPECT_EQ(VOX::wapSearchHost(), "s.m.test");
    // The secret and both signing blocks are only checked for their 32-character length, never
    // their contents.
    EXPECT_EQ(VOX::secretCode().size(), 32u);
    EXPECT_EQ(VOX::signingBlock1().size(), 32u);
    EXPECT_EQ(VOX::signingBlock2().size(), 32u);
}

TEST_F(VOXTest, PaymentPageAddresses) {
    VOX::setWapSID("sid-77");
    VOX::setWapTTID("206200@quenda_ipad_1.0");
    // Without a client signature the trade number follows "refer=qdc" directly.
    EXPECT_EQ(VOX::tradePayURL("2013001"), "https://pay.test/w/trade_pay.do?refer=qdc&coinwell_trade_no=2013001&s_id=sid-77");
    VOX::setCoinwellClientSignature("tclient=ipad");
    // The stored signature comes back with a leading "&", which is spliced in right after
    // "refer=qdc".
    EXPECT_EQ(VOX::coinwellClientSignature(), std::optional<std::string>("&tclient=ipad"));
    EXPECT_EQ(VOX::tradePayURL("2013001"),
              "https://pay.test/w/trade_pay.do?refer=qdc&tclient=ipad&coinwell_trade_no=2013001&s_id=sid-77");
    EXPECT_EQ(VOX::confirmGoodsURL("2013002"),
              "https://pay.test/w/confirmGoods.do?refer=qdc&tclient=ipad&coinwell_trade_no=2013002&s_id=sid-77");
    EXPECT_EQ(VOX::batchPayURL({"11", "22"}),
              "https://pay.test/batch_payment.do?refer=qdc&tclient=ipad&trade_nos=11,22&s_id=sid-77&tradeType=batch"
              "&ttid=206200@quenda_ipad_1.0");
    // A trade number cannot add query parameters of its own.
    EXPECT_EQ(VOX::tradePayURL("1&s_id=evil#x"),
              "https://pay.test/w/trade_pay.do?refer=qdc&tclient=ipad&coinwell_trade_no=1%26s_id%3Devil%23x&s_id=sid-77");
    // Each trade number is encoded on its own, so the commas that join them stay literal.
    EXPECT_EQ(VOX::batchPayURL({"1&a=b", "2"}),
              "https://pay.test/batch_payment.do?refer=qdc&tclient=ipad&trade_nos=1%26a%3Db,2&s_id=sid-77&tradeType=batch"
              "&ttid=206200@quenda_ipad_1.0");
    // An empty signature clears it, so the getter gives nullopt rather than "&".
    VOX::setCoinwellClientSignature("");
    EXPECT_EQ(VOX::coinwellClientSignature(), std::nullopt);
}

TEST_F(VOXTest, LoggedInNeedsSessionSidAndNick) {
    // The table shows that the session is needed only while VOX sessions are enabled, while the
    // SID and nick are needed either way.
    struct Case {
        const char* session;
        const char* sid;
        const char* nick;
        bool sessionsEnabled;
        bool loggedIn;
    } cases[] = {
        {"s", "sid", "nick", true, true},  {"", "sid", "nick", true, false}, {"", "sid", "nick", false, true},
        {"s", "", "nick", true, false},    {"s", "sid", "", true, false},    {"", "", "nick", false, false},
    };
    // Every case sets all four values, so nothing carries over from the case before.
    for (const Case& c : cases) {
        VOX::setSession(std::string(c.session));
        VOX::setWapSID(std::string(c.sid));
        VOX::setUserNick(std::string(c.nick));
        VOX::setVOXSessionEnabled(c.sessionsEnabled);
        EXPECT_EQ(VOX::isLoggedIn(), c.loggedIn) << c.session << "/" << c.sid << "/" << c.nick << "/" << c.sessionsEnabled;
    }
}

TEST_F(VOXTest, ClearSessionKeepsUserIdAndChannelAndTellsTracking) {
    logIn();
    VOX::setWapECode("ec0de");
    VOX::setUserId("u-1");
    VOX::setWapTTID("206200@quenda_ipad_1.0");
    // Cleared so only clearSession's report remains; it tells tracking the empty account exactly
    // once.
    accounts.clear();
    VOX::clearSession();
    EXPECT_EQ(VOX::session(), "");
    EXPECT_EQ(VOX::wapSID(), "");
    EXPECT_EQ(VOX::userNick(), "");
    EXPECT_EQ(VOX::wapECode(), "");
    EXPECT_FALSE(VOX::isLoggedIn());
    EXPECT_EQ(VOX::userId(), "u-1");
    EXPECT_EQ(VOX::wapTTID(), "206200@quenda_ipad_1.0");
    EXPECT_EQ(accounts, std::vector<std::string>{""});
}

TEST_F(VOXTest, ChannelIdSetsTheTrackingChannel) {
    channels.clear();
    VOX::setWapTTID("206200@quenda_ipad_2.1");
    ASSERT_EQ(channels.size(), 1u);
    // Only the part before "@" reaches tracking as the channel.
    EXPECT_EQ(channels[0], std::optional<std::string>("206200"));
    VOX::setWapTTID("206200@quenda_ipad_2.1");  // the value already stored
    VOX::setWapTTID("plainchannel");           // no "@": tracking keeps its channel
    EXPECT_EQ(channels.size(), 1u);
    EXPECT_EQ(VOX::wapTTID(), "plainchannel");
    // Clearing the TTID stores "" but tells tracking nullopt.
    VOX::setWapTTID(std::nullopt);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1], std::nullopt);
    EXPECT_EQ(VOX::wapTTID(), "");
}

TEST_F(VOXTest, TimestampRunsAheadByTheOffset) {
    double now = NSDateTimeIntervalSince1970();
    // Exact equality holds only while the clock reads the same at both calls.
    EXPECT_EQ(VOX::timestamp().timeIntervalSince1970, now);
    VOX::setServerTimeOffset(10);
    EXPECT_EQ(VOX::timestamp().timeIntervalSince1970, now + 10);
}

TEST_F(VOXTest, ServerTimeOffsetIsTruncatedTowardZero) {
    double now = NSDateTimeIntervalSince1970();
    auto answer = [&](Value t) {
        auto request = KAPIRequest::requestWithMethod("kapi.common.getTimestamp");
        request->setResponseJSON(Value::dictionary({{"t", t}}));
        VOX::serverTimeRequestFinished(request);
        return VOX::serverTimeOffset();
    };
    // Builds the server's answer in milliseconds; for example, 10.7 s ahead gives an offset of 10,
    // and -10.7 s gives -10, not -11.
    auto ms = [&](double seconds) { return (long long)((now + seconds) * 1000); };
    EXPECT_EQ(answer(Value(ms(10.7))), 10);
    EXPECT_EQ(answer(Value(ms(-10.7))), -10);
    EXPECT_EQ(answer(Value(std::to_string(ms(25.2)))), 25);  // a text reads as the same number
    EXPECT_EQ(answer(Value(ms(25.2))), 25);
    // No "t", or one of 0 or less, leaves the offset as it was.
    EXPECT_EQ(answer(Value()), 25);
    EXPECT_EQ(answer(Value(0)), 25);
    EXPECT_EQ(answer(Value("-5")), 25);
    EXPECT_EQ(answer(Value("soon")), 25);
}

}  // namespace
