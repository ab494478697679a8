/*
 * Checks the order form's input validation. Single validators are tested on raw values, then input
 * nodes report their first failure as a reason code with its text. Inputs in date style parse and
 * submit their value through their time validator, time bounds are tested, and failure texts are
 * built for each reason. JSON for nodes and validators is written inline and turned into models
 * with the order test support helpers.
 */
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeValidator.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "OrderTestSupport.h"

using namespace order_test;

namespace {

class ValidationTest : public OrderFormTest {};

// Builds one validator model straight from its JSON text.
std::shared_ptr<QDCreateTradeValidator> validator(const std::string& text) {
    return QDCreateTradeValidator::modelWithJSON(json(text));
}

// An input named "字段" with the given validators and value (a JSON value or "" for none).
std::shared_ptr<QDCreateTradeNodeTypeInput> input(const std::string& validators, const std::string& value,
                                                  const std::string& feature = "") {
    // The validators text goes in unquoted, so it can be a list, "null" or "[]".
    std::string text = R"({"type":"input","name":"字段","key":"k","validator":)" + validators;
    if (!value.empty()) text += R"(,"value":)" + value;
    if (!feature.empty()) text += R"(,"feature":)" + feature;
    return nodeAs<QDCreateTradeNodeTypeInput>(text + "}");
}

// Required passes " " (spaces are not trimmed). Length counts UTF-16 units, so 😀 counts as 2, and
// with no maxLength only "" passes. Number bounds are inclusive; "abc" behaves as 0 would, failing
// a minimum of 1 but passing 0. A regex must match the whole value, and a missing or broken
// pattern fails.
TEST_F(ValidationTest, ChecksOfEachKind) {
    const std::string ten = "一二三四五六七八九十";
    struct Case {
        const char* validator;
        Value value;
        bool passes;
    } cases[] = {
        {R"({"type":"requiredValid","required":"false"})", Value(""), true},
        {R"({"type":"requiredValid","required":"false"})", Value(), true},
        {R"({"type":"requiredValid"})", Value(), true},
        {R"({"type":"requiredValid","required":"true"})", Value(), false},
        {R"({"type":"requiredValid","required":"true"})", Value(""), false},
        {R"({"type":"requiredValid","required":"true"})", Value(" "), true},
        {R"({"type":"lengthValid","maxLength":"10"})", Value(ten), true},
        {R"({"type":"lengthValid","maxLength":"10"})", Value(ten + "一"), false},
        {R"({"type":"lengthValid","maxLength":"10"})", Value(), true},
        {R"({"type":"lengthValid","maxLength":"2"})", Value("😀"), true},   // two UTF-16 units
        {R"({"type":"lengthValid","maxLength":"2"})", Value("😀a"), false},
        {R"({"type":"lengthValid"})", Value(""), true},
        {R"({"type":"lengthValid"})", Value("a"), false},
        {R"({"type":"numberValid","minNumber":"1","maxNumber":"99"})", Value("1"), true},
        {R"({"type":"numberValid","minNumber":"1","maxNumber":"99"})", Value("99"), true},
        {R"({"type":"numberValid","minNumber":"1","maxNumber":"99"})", Value("0"), false},
        {R"({"type":"numberValid","minNumber":"1","maxNumber":"99"})", Value("100"), false},
        {R"({"type":"numberValid","minNumber":"1","maxNumber":"99"})", Value("abc"), false},
        {R"({"type":"numberValid","minNumber":"1","maxNumber":"99"})", Value(), false},
        {R"({"type":"numberValid","minNumber":"0","maxNumber":"99"})", Value("abc"), true},
        {R"({"type":"numberValid","minNumber":"1","maxNumber":"99"})", Value("12.5元"), true},
        {R"({"type":"regexValid","regexp":"^1\\d{10}$"})", Value("13800000000"), true},
        {R"({"type":"regexValid","regexp":"1\\d{10}"})", Value("13800000000"), true},
        {R"({"type":"regexValid","regexp":"1\\d{10}"})", Value(" 13800000000"), false},
        {R"({"type":"regexValid","regexp":"1\\d{10}"})", Value("138000000001"), false},
        {R"({"type":"regexValid","regexp":"1\\d{10}"})", Value(), false},
        {R"({"type":"regexValid","regexp":"[\\p{Han}]+"})", Value("中文"), true},
        {R"({"type":"regexValid"})", Value("x"), false},
        {R"({"type":"regexValid","regexp":"("})", Value("("), false},
        {R"({"type":"regexValid","regexp":"[a-"})", Value("a"), false},
        {R"({"type":"compareValid","equalTo":"other"})", Value(), true},
    };
    // On failure the message names the validator JSON and the value that was checked.
    for (auto& c : cases)
        EXPECT_EQ(validator(c.validator)->executeCheckForObject(c.value), c.passes)
            << c.validator << " / " << c.value.description();
}

// A server pattern that backtracks without end runs out of the platform's time limit
// and counts as not matching; the check ends.
TEST_F(ValidationTest, ACatastrophicPatternFailsInsteadOfHanging) {
    // 64 a's followed by b, so the trailing $ never matches and the pattern's nested repeats keep
    // retrying.
    auto n = input(R"([{"type":"regexValid","regexp":"(a+)+$"}])", "\"" + std::string(64, 'a') + "b\"");
    EXPECT_FALSE(n->checkIfLegal());
    auto info = n->inValidNodeInfo();
    ASSERT_TRUE(info);
    // A timed-out match is reported like any other mismatch, with the regex reason and the same
    // text.
    EXPECT_EQ(info->reason(), QDCreateOrderInvalidReasonRegex);
    EXPECT_EQ(info->invalidReasonDescription(), "字段不符合要求");
}

// Reason codes seen here: 1 is length, 3 is required, 4 is regex and 6 is number. Without the
// bound the text needs (no maxLength, no minNumber), the generic text is used. compareValid alone
// and an unknown type both pass.
TEST_F(ValidationTest, TheFirstFailureOfAnInputByItsValidator) {
    struct Case {
        const char* validators;
        const char* value;  // JSON, "" for none
        int reason;         // -1: valid
        const char* text;
    } cases[] = {
        {"[]", "", -1, ""},
        {"null", R"("")", -1, ""},
        {R"([{"type":"requiredValid","required":"true"}])", R"("")", 3, "字段不能为空"},
        {R"([{"type":"lengthValid","maxLength":"3"}])", R"("abcd")", 1, "字段的长度不能超过3"},
        {R"([{"type":"lengthValid"}])", R"("abcd")", 1, "字段输入不满足要求"},
        {R"([{"type":"regexValid","regexp":"\\d+"}])", R"("12a")", 4, "字段不符合要求"},
        {R"([{"type":"numberValid","minNumber":"1","maxNumber":"99"}])", R"("abc")", 6, "字段必须大于1小于99"},
        {R"([{"type":"numberValid","maxNumber":"99"}])", R"("-1")", 6, "字段输入不满足要求"},
        {R"([{"type":"compareValid","equalTo":"x"},{"type":"bogus"}])", "", -1, ""},
        // The validator listed first decides.
        {R"([{"type":"requiredValid","required":"true"},{"type":"lengthValid","maxLength":"0"}])", R"("")", 3,
         "字段不能为空"},
        {R"([{"type":"lengthValid","maxLength":"-1"},{"type":"requiredValid","required":"true"}])", R"("")", 1,
         "字段的长度不能超过-1"},
        {R"([{"type":"requiredValid","required":"true"},{"type":"lengthValid","maxLength":"2"}])", R"("abc")", 1,
         "字段的长度不能超过2"},
    };
    for (auto& c : cases) {
        auto n = input(c.validators, c.value);
        auto info = n->inValidNodeInfo();
        // inValidNodeInfo is read before checkIfLegal; the two must agree on whether the node is
        // valid.
        EXPECT_EQ(n->checkIfLegal(), c.reason < 0) << c.validators;
        if (c.reason < 0) {
            EXPECT_FALSE(info) << c.validators;
            continue;
        }
        ASSERT_TRUE(info) << c.validators;
        EXPECT_EQ(info->reason(), c.reason) << c.validators;
        // The failure names only the node that was checked.
        EXPECT_EQ(raw(info->invalidNodes()), std::vector<const QDCreateTradeNodeType*>{n.get()});
        EXPECT_EQ(info->invalidReasonDescription(), c.text) << c.validators;
    }
}

// 2013-01-01 09:30 in Shanghai: the pinned day at the typed time.
constexpr double kToday0930 = 1357003800.0;

// Dates are submitted as seconds since 1970 with two decimals. For example, 2013-02-03 00:00 in
// Shanghai (UTC+8) is 2013-02-02 16:00 UTC, which is 1359820800. A value that does not parse, or
// an empty format, is submitted as typed.
TEST_F(ValidationTest, DateInputsReadAndSubmitTheirDate) {
    struct Case {
        const char* format;
        const char* value;
        std::optional<double> date;
        const char* pairs;
    } cases[] = {
        {"HH:mm", "09:30", kToday0930, R"({"k":"1357003800.00"})"},
        {"HH:mm", "25:00", std::nullopt, R"({"k":"25:00"})"},
        {"yyyy-MM-dd", "2013-02-03", 1359820800.0, R"({"k":"1359820800.00"})"},
        {"yyyy-MM-dd HH:mm", "2013-02-03 10:15", 1359857700.0, R"({"k":"1359857700.00"})"},
        {"yyyy-MM-dd", "2013/02/03", std::nullopt, R"({"k":"2013/02/03"})"},
        {"", "09:30", std::nullopt, R"({"k":"09:30"})"},
    };
    for (auto& c : cases) {
        auto n = input(std::string(R"([{"type":"timeValid","format":")") + c.format + R"("}])",
                       std::string("\"") + c.value + "\"", R"({"style":"date"})");
        auto date = n->inputDate();
        EXPECT_EQ(date.has_value(), c.date.has_value()) << c.format << " " << c.value;
        if (date && c.date) {
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970, *c.date) << c.format;
        }
        EXPECT_EQ(submitted(*n), c.pairs) << c.format << " " << c.value;
    }
    // Without a time validator, or when the input is no date input, the text goes as typed.
    for (auto& [validators, feature] : std::vector<std::pair<std::string, std::string>>{
             {"[]", R"({"style":"date"})"},
             {R"([{"type":"timeValid","format":"HH:mm"}])", R"({"style":"text"})"},
             {R"([{"type":"timeValid","format":"HH:mm"}])", ""},
         }) {
        auto n = input(validators, R"("09:30")", feature);
        // A time validator counts only on an input in date style. Otherwise there is no validator,
        // no date and no formatter.
        EXPECT_FALSE(n->currentTimeValidator()) << validators << feature;
        EXPECT_FALSE(n->inputDate());
        EXPECT_FALSE(n->currentDateFormatter());
        EXPECT_EQ(submitted(*n), R"({"k":"09:30"})");
    }
    // The time validator must be exactly of its class; the first one counts.
    auto n = input(R"([{"type":"requiredValid"},{"type":"timeValid","format":"HH:mm"},{"type":"timeValid","format":"yyyy"}])",
                   R"("09:30")", R"({"style":"date"})");
    // The requiredValid is skipped and the first timeValid is taken. The second one, with format
    // yyyy, is ignored.
    EXPECT_EQ(n->currentTimeValidator(), n->validator[1]);
    EXPECT_EQ(n->dateFormatString(), QDText("HH:mm"));
    ASSERT_TRUE(n->currentDateFormatter());
    EXPECT_EQ(n->currentDateFormatter()->dateFormat(), "HH:mm");
}

// 1357002000 and 1357005600 are 09:00 and 10:00 Shanghai time, one hour apart. Both ends fail, so
// only times strictly between them pass.
TEST_F(ValidationTest, TimeBoundsAreExclusiveAndShownInTheirFormat) {
    // early 2013-01-01 09:00, late 2013-01-01 10:00 (Shanghai).
    const std::string validators =
        R"([{"type":"timeValid","format":"HH:mm","early":"1357002000","late":"1357005600"}])";
    struct Case {
        const char* value;
        bool valid;
    } cases[] = {{"09:30", true}, {"09:00", false}, {"10:00", false}, {"09:01", true}, {"08:59", false},
                 {"10:30", false}, {"bad", false}};
    for (auto& c : cases) {
        auto n = input(validators, std::string("\"") + c.value + "\"", R"({"style":"date"})");
        EXPECT_EQ(n->checkIfLegal(), c.valid) << c.value;
        auto info = n->inValidNodeInfo();
        EXPECT_EQ(bool(info), !c.valid) << c.value;
        if (!info) continue;
        EXPECT_EQ(info->reason(), QDCreateOrderInvalidReasonTime);
        // The args are the two bounds written in the validator's format, HH:mm.
        EXPECT_EQ(info->args(), (std::vector<std::string>{"09:00", "10:00"}));
        EXPECT_EQ(info->invalidReasonDescription(), "字段必须大于09:00小于10:00");
    }
    // Not a date input (or no feature): no date, so the time check always fails.
    for (const char* feature : {R"({"style":"phone"})", ""}) {
        // Without the date style there is no date to compare, so even 09:30, valid above, fails
        // with the time reason.
        auto n = input(validators, R"("09:30")", feature);
        auto info = n->inValidNodeInfo();
        ASSERT_TRUE(info) << feature;
        EXPECT_EQ(info->reason(), QDCreateOrderInvalidReasonTime);
        EXPECT_FALSE(n->checkIfLegal());
    }
    // The bounds are written in the validator's own format and the time zone in use.
    auto days = input(R"([{"type":"timeValid","format":"yyyy-MM-dd HH:mm","early":"1357002000","late":"1357005600"}])",
                      R"("2014-01-01 00:00")", R"({"style":"date"})");
    EXPECT_EQ(days->inValidNodeInfo()->invalidReasonDescription(), "字段必须大于2013-01-01 09:00小于2013-01-01 10:00");
    // With the default zone set to UTC, the same bounds print 8 hours earlier: 09:00 becomes
    // 01:00.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("UTC"));
    EXPECT_EQ(days->inValidNodeInfo()->invalidReasonDescription(), "字段必须大于2013-01-01 01:00小于2013-01-01 02:00");
    // A time validator without a format has nothing to show its bounds with.
    auto bare = input(R"([{"type":"timeValid","early":"1","late":"2"}])", R"("x")", R"({"style":"date"})");
    // With no format the bounds cannot be written, so the generic text is used.
    EXPECT_EQ(bare->inValidNodeInfo()->invalidReasonDescription(), "字段输入不满足要求");
}

// Reason 0 with two nodes joins their names with 和. A reason whose args are missing or short falls
// back to the generic text. With no node, a nameless node or a null node, "(null)" stands in for
// the name. Reason 7 has a fixed text.
TEST_F(ValidationTest, FailureTexts) {
    auto a = node(R"({"name":"甲"})");
    auto b = node(R"({"name":"乙"})");
    auto nameless = node("{}");
    struct Case {
        int32_t reason;
        QDCreateOrderInvalidNodeInfo::Nodes nodes;
        std::vector<std::string> args;
        const char* text;
    } cases[] = {
        {0, {a, b}, {}, "甲和乙必须相等"},
        {0, {a}, {}, "甲输入不满足要求"},
        {1, {a}, {"10"}, "甲的长度不能超过10"},
        {1, {a}, {}, "甲输入不满足要求"},
        {1, {}, {"10"}, "(null)输入不满足要求"},
        {2, {a}, {"09:00", "10:00"}, "甲必须大于09:00小于10:00"},
        {2, {a}, {"09:00"}, "甲输入不满足要求"},
        {3, {a}, {}, "甲不能为空"},
        {3, {}, {}, "(null)输入不满足要求"},
        {4, {a}, {}, "甲不符合要求"},
        {5, {a}, {}, "请选择甲"},
        {6, {a}, {"1", "99"}, "甲必须大于1小于99"},
        {6, {a}, {"1"}, "甲输入不满足要求"},
        {7, {}, {}, "验证码不能为空"},
        {8, {a}, {"x"}, "甲输入不满足要求"},
        {-1, {a}, {}, "甲输入不满足要求"},
        {3, {nameless}, {}, "(null)不能为空"},
        {3, {nullptr}, {}, "(null)不能为空"},
        // Texts from the server are filled in, never read as formats.
        {1, {node(R"({"name":"%@%d%n"})")}, {"%@"}, "%@%d%n的长度不能超过%@"},
    };
    for (auto& c : cases) {
        QDCreateOrderInvalidNodeInfo info(c.reason, c.nodes, c.args);
        EXPECT_EQ(info.invalidReasonDescription(), c.text) << c.reason;
    }
    // The single-node constructor gives the same text as a one-node list.
    EXPECT_EQ(QDCreateOrderInvalidNodeInfo(4, a).invalidReasonDescription(), "甲不符合要求");
    QDCreateOrderInvalidNodeInfo two(0, {a, b});
    // The constructor without args leaves them empty and keeps both nodes in order.
    EXPECT_TRUE(two.args().empty());
    EXPECT_EQ(two.invalidNodes().size(), 2u);
}

}  // namespace
