#include <gtest/gtest.h>

#include "Libraries/QDTrip/Common/API/ErrorHelper.h"
#include "Platform/Runtime/JSON.h"
#include "Support/Runtime/TestJSON.h"

namespace {

using test_support::json;

Value reply(const char* status, const Value& code) {
    Value r = Value::dictionary({{"status", status}});
    if (!code.isNil()) r.setObjectForKey(code, "error_code");
    return r;
}

const char* kTable = R"({
  "300005": {
    "fail":    {"E1": {"title": "A-fail-E1", "msg": "a"}, "default": {"title": "A-fail-default"}},
    "busy":    {"E9": {"title": "A-busy-E9"}},
    "default": {"E2": {"title": "A-default-E2"}}
  },
  "default": {
    "fail":    {"E1": {"title": "G-fail-E1"}, "default": {"title": "G-fail-default", "status": "from the table"}},
    "bare":    {"E4": {"title": "G-bare-E4"}},
    "default": {"E3": {"title": "G-default-E3"}, "default": {"title": "G-default-default"}}
  }
})";

TEST(ErrorHelperTest, TheActionEntryWinsThenItsDefaultsThenTheGlobalTable) {
    const Value table = json(kTable);
    struct Case {
        uint32_t action;
        const char* status;
        Value code;
        const char* title;  // nullptr: only "status"
    } cases[] = {
        {300005, "fail", "E1", "A-fail-E1"},
        {300005, "fail", "E7", "A-fail-default"},
        {300005, "busy", "E9", "A-busy-E9"},
        // The action's status map lacks the code and a default: the global table decides.
        {300005, "busy", "E1", "G-default-default"},
        {300005, "other", "E2", "A-default-E2"},
        {300005, "other", "E5", "G-default-default"},
        // An action without an entry of its own.
        {300006, "fail", "E1", "G-fail-E1"},
        {300006, "fail", "E8", "G-fail-default"},
        {300006, "other", "E3", "G-default-E3"},
        // A global status map without the code and without "default".
        {300006, "bare", "E5", nullptr},
        // Blank and missing codes count as "default".
        {300005, "fail", " \t ", "A-fail-default"},
        {300005, "fail", Value(), "A-fail-default"},
        {300006, "fail", "", "G-fail-default"},
        // A numeric code is read as its text.
        {300005, "busy", Value(9), "G-default-default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + " " + c.status + " " + c.code.description());
        const Value info = ErrorHelper::errorMsgFromResponseActionIDInTable(reply(c.status, c.code), c.action, table);
        ASSERT_TRUE(info.isDictionary());
        EXPECT_EQ(info["status"], Value(c.status)) << "the reply's status replaces the table's";
        if (c.title) {
            EXPECT_EQ(info["title"], Value(c.title));
        } else {
            EXPECT_EQ(info.count(), 1u);
        }
    }
}

TEST(ErrorHelperTest, TheMessageIsACopyWithEveryKeyOfTheEntry) {
    const Value table = json(kTable);
    Value info = ErrorHelper::errorMsgFromResponseActionIDInTable(reply("fail", "E1"), 300005, table);
    EXPECT_EQ(info, Value::dictionary({{"title", "A-fail-E1"}, {"msg", "a"}, {"status", "fail"}}));
    info.setObjectForKey("changed", "msg");
    EXPECT_EQ(table["300005"]["fail"]["E1"]["msg"], Value("a"));
}

TEST(ErrorHelperTest, WithoutAFittingTableOnlyTheStatusComesBack) {
    const Value noGlobal = json(R"({"300005": {"fail": {"E1": {"title": "t"}}}})");
    for (const Value& table : {noGlobal, Value(), json("[1, 2]"), json(R"({"default": "not a map"})")}) {
        SCOPED_TRACE(JSON::write(table));
        EXPECT_EQ(ErrorHelper::errorMsgFromResponseActionIDInTable(reply("fail", "E1"), 300006, table),
                  Value::dictionary({{"status", "fail"}}));
    }
}

TEST(ErrorHelperTest, TheShippedTableHasMessagesForOrdersAndTheLoginGate) {
    Value info = ErrorHelper::errorMsgFromResponseActionID(reply("fail", "SEAT_NOT_ENOUGH"), 300005);
    EXPECT_EQ(info["title"], Value("票不够了"));
    EXPECT_FALSE(info["msg"].stringValue().empty());

    info = ErrorHelper::errorMsgFromResponseActionID(reply("unauthorized", Value()), 300007);
    EXPECT_TRUE(info["unauthorized_user"].boolValue());
    EXPECT_EQ(info["status"], Value("unauthorized"));

    info = ErrorHelper::errorMsgFromResponseActionID(reply("whatever", "NOPE"), 300001);
    EXPECT_EQ(info["title"], Value("温馨提示")) << "the global default of defaults catches every failure";
    ErrorHelper::reset();
    EXPECT_EQ(ErrorHelper::errorMsgFromResponseActionID(reply("whatever", "NOPE"), 300001), info);
}

}  // namespace

// A lapsed login is refused the same way whichever flight request meets it, and the screen
// can only offer the login when its message says so: no action's own "fail" default may
// hide it (提交订单 once said "订单提交失败" to a lapsed login, and no login panel came).
TEST(ErrorHelperTest, EveryFlightActionRefusedForALapsedLoginAsksForTheLogin) {
    const std::pair<const char*, Value> refusals[] = {
        {"fail", Value("INVALID_TOKEN")}, {"fail", Value("USER_NOT_LOGIN")}, {"unauthorized", Value()}};
    for (uint32_t action = 300001; action <= 300018; ++action) {
        for (const auto& [status, code] : refusals) {
            SCOPED_TRACE(std::to_string(action) + " " + status + " " + code.description());
            Value info = ErrorHelper::errorMsgFromResponseActionID(reply(status, code), action);
            EXPECT_TRUE(info.dictionaryPtr() && info.dictionaryPtr()->contains("unauthorized_user"));
            EXPECT_EQ(info["msg"], Value("您的登录已过期，请重新登录后再试"));
        }
    }
}
