/*
 * Table-driven tests of the SPForQuenda answer models, each built by initWithData from a parsed
 * JSON Value. They pin down three different boolean readings, the mapping of card types, which
 * discount keys each list form reads, and how lists skip or keep malformed elements. They also
 * cover how answers that are not objects, or values of the wrong kind, come back as empty
 * defaults. The helpers json and answerWith build every input, and a literal that fails to parse
 * is reported as a test failure, not a crash.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Models/SPCaisherBanklistInfo.h"
#include "Libraries/SPForQuenda/Models/SPCaisherCardlistInfo.h"
#include "Libraries/SPForQuenda/Models/SPConfirmTradeInfo.h"
#include "Libraries/SPForQuenda/Models/SPInitalResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPOldCardPayInfo.h"
#include "Libraries/SPForQuenda/Models/SPProtcolInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdAndOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdSettingResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPSignNewCardInfo.h"
#include "Platform/Runtime/JSON.h"

namespace {

// EXPECT rather than ASSERT lets the helper still return a value. A parse failure is reported with
// its text and yields a default Value.
Value json(std::string_view text) {
    auto v = JSON::parse(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? *v : Value();
}

// The answer {"key": <valueJson>}, or {} when valueJson is empty.
Value answerWith(const std::string& key, const std::string& valueJson) {
    // For example, answerWith("success", "\"false\"") gives {"success":"false"}, and an empty
    // valueJson gives {} for the missing-key case. The key is pasted in unescaped, so it must be
    // plain text.
    return json(valueJson.empty() ? "{}" : "{\"" + key + "\":" + valueJson + "}");
}

TEST(SPModels, BooleanReadings) {
    struct Case {
        const char* reading;
        std::string valueJson;  // empty: the key is missing
        bool expected;
    };
    // "success" is read as not false, "is_mobile" as exact true, "nopwd" as truth value.
    const Case cases[] = {
        {"not false", "", true},
        {"not false", R"("false")", false},
        {"not false", R"("FALSE")", true},
        {"not false", R"("")", true},
        {"not false", "false", false},  // a JSON boolean reads as its text
        {"not false", "0", true},
        {"not false", "null", true},
        {"exact true", R"("true")", true},
        {"exact true", R"("TRUE")", false},
        {"exact true", R"("1")", false},
        {"exact true", "true", true},
        {"exact true", "1", false},
        {"exact true", "", false},
        {"truth value", R"("YES")", true},
        {"truth value", R"("t")", true},
        {"truth value", R"("  +007")", true},
        {"truth value", R"("0")", false},
        {"truth value", R"("no")", false},
        {"truth value", R"("")", false},
        {"truth value", "1", true},
        {"truth value", "0", false},
        {"truth value", "0.5", true},
        {"truth value", "true", true},
        {"truth value", "false", false},
        {"truth value", "null", false},
        {"truth value", R"({"a":1})", false},
        {"truth value", "", false},
    };
    // Worked through this table: "not false" gives false only for the string "false" or the
    // boolean false, so "FALSE", "0", null and a missing key read true. "exact true" accepts only
    // the text "true" or boolean true, case-sensitive. "truth value" accepts "YES", "t" and "
    // +007" but rejects "0", "no", "", null and an object.
    for (const Case& c : cases) {
        // got starts false, so a reading name that matches none of the three branches fails any
        // row expecting true.
        std::string r = c.reading;
        bool got = false;
        if (r == "not false") got = SPBaseInfo::initWithData(answerWith("success", c.valueJson))->status();
        if (r == "exact true") got = SPInitalResponeInfo::initWithData(answerWith("is_mobile", c.valueJson))->isMobileUser();
        if (r == "truth value") got = SPPwdResponeInfo::initWithData(answerWith("nopwd", c.valueJson))->pwdSetting();
        // The message names the reading and the input, and prints "a missing key" for the empty
        // row, so a failing row is identifiable without an index.
        EXPECT_EQ(got, c.expected) << c.reading << " of " << (c.valueJson.empty() ? "a missing key" : c.valueJson);
    }
}

TEST(SPModels, NeedPwdIsATruthValueInTheCashierAndExactTrueInThePayment) {
    // The value "1" separates the two readings: the cashier balance accepts it as a truth value,
    // while the payment answer needs the exact text "true".
    EXPECT_TRUE(SPCaisherBalanceInfo::initWithData(json(R"({"pwd":"1"})"))->needPwd());
    EXPECT_FALSE(SPOldCardPayInfo::initWithData(json(R"({"pwd":"1"})"))->needPwd());
    EXPECT_TRUE(SPOldCardPayInfo::initWithData(json(R"({"pwd":"true"})"))->needPwd());
    EXPECT_TRUE(SPConfirmTradeInfo::initWithData(json(R"({"pwd":"true"})"))->needPwd());
    // The identity-check setting reads it as not false.
    EXPECT_TRUE(SPPwdSettingResponeInfo::initWithData(json("{}"))->needPwd());
    // Under the not-false reading, only "false" turns it off; the empty answer above read true.
    EXPECT_FALSE(SPPwdSettingResponeInfo::initWithData(json(R"({"pwd":"false"})"))->needPwd());
}

// Each reader wraps one model so a single loop can feed them all the same card-type objects. For
// discounts, the object is nested where that model looks: cardlist[0].discount,
// banklist[0].discounts[0] or the top-level discount.
TEST(SPModels, CardTypeReadings) {
    // Every model that reads a card type, with the value it gives for "foo".
    struct Reader {
        const char* model;
        std::function<int32_t(const Value&)> read;
        // The value for anything other than exactly "credit" or "debit": 2 for the payment answer
        // and the three list discounts, 1 for the others.
        int32_t other;
    };
    const Reader readers[] = {
        {"payment answer", [](const Value& a) { return SPOldCardPayInfo::initWithData(a)->cardType(); }, 2},
        {"new-card answer", [](const Value& a) { return SPNewCardInfo::initWithData(a)->cardType(); }, 1},
        {"agreement answer", [](const Value& a) { return SPProtcolInfo::initWithData(a)->cardType(); }, 1},
        {"sign answer", [](const Value& a) { return SPSignNewCardInfo::initWithData(a)->cardType(); }, 1},
        {"cashier discount",
         [](const Value& a) {
             // The card-type object itself becomes the card's discount, so what is tested is the
             // discount's type(), not the card's own.
             Value answer = Value::dictionary({{"cardlist", Value::array({Value::dictionary({{"discount", a}})})}});
             return SPCaisherBalanceInfo::initWithData(answer)->cardlistArray().at(0)->discountInfo()->type();
         },
         2},
        {"card-list discount",
         [](const Value& a) {
             Value answer = Value::dictionary({{"cardlist", Value::array({Value::dictionary({{"discount", a}})})}});
             return SPCaisherCardlistInfo::initWithData(answer)->cardlistArray().at(0)->discountInfo()->type();
         },
         2},
        {"bank-list discount",
         [](const Value& a) {
             Value answer = Value::dictionary(
                 {{"banklist", Value::array({Value::dictionary({{"discounts", Value::array({a})}})})}});
             return SPCaisherBanklistInfo::initWithData(answer)->banklistArray().at(0)->discountlistArray()->at(0)->type();
         },
         2},
        {"sign discount",
         [](const Value& a) { return SPSignNewCardInfo::initWithData(Value::dictionary({{"discount", a}}))->discountinfo()->type(); },
         1},
    };
    for (const Reader& r : readers) {
        // Every reader maps "credit" to 1 and "debit" to 0. Matching is case-sensitive, so "DEBIT"
        // falls to other, as do a missing key and the number 7.
        EXPECT_EQ(r.read(json(R"({"cardtype":"credit"})")), 1) << r.model;
        EXPECT_EQ(r.read(json(R"({"cardtype":"debit"})")), 0) << r.model;
        EXPECT_EQ(r.read(json(R"({"cardtype":"foo"})")), r.other) << r.model;
        EXPECT_EQ(r.read(json(R"({"cardtype":"DEBIT"})")), r.other) << r.model;
        EXPECT_EQ(r.read(json("{}")), r.other) << r.model;
        EXPECT_EQ(r.read(json(R"({"cardtype":7})")), r.other) << r.model;
    }
}

TEST(SPModels, DiscountKindAndWhichFormReadsWhichKeys) {
    // One discount object carries every key, so each model's results show which keys it copies; a
    // key it does not read comes back as "".
    const char* discount = R"({"dstamt":"5.00","cardtype":"credit","type":"reduce","name":"n","discountname":"dn",
                               "description":"d","dstrate":"0.9","topdstamt":"50","reduceamt":"10","baseline":"100"})";
    Value d = json(discount);
    Value card = Value::dictionary({{"bankname", "B"}, {"instname", "I"}, {"discount", d}});
    Value bank = Value::dictionary({{"bankname", "B"}, {"banktip", "T"}, {"discounts", Value::array({d})}});
    // The same answer feeds all four models, so any difference between them comes only from which
    // keys each reads.
    Value answer = Value::dictionary({{"cardlist", Value::array({card})}, {"banklist", Value::array({bank})}, {"discount", d}});

    auto balance = SPCaisherBalanceInfo::initWithData(answer);
    auto cardlist = SPCaisherCardlistInfo::initWithData(answer);
    auto banklist = SPCaisherBanklistInfo::initWithData(answer);
    auto sign = SPSignNewCardInfo::initWithData(answer);

    // The cashier's balance answer: everything but "dstamt"; cards and banks in full.
    auto b = balance->cardlistArray().at(0)->discountInfo();
    EXPECT_EQ(b->discountName(), "dn");
    // "dstamt" is present in the input but empty here, because the balance form does not read it.
    EXPECT_EQ(b->dstamt(), "");
    // "reduce" gives 1. The loop at the end shows that "rate", wrong case or a missing type give
    // 0.
    EXPECT_EQ(b->perferentType(), 1);
    EXPECT_EQ(b->description(), "d");
    EXPECT_EQ(b->redceamt(), "10");
    EXPECT_EQ(balance->cardlistArray().at(0)->instName(), "I");
    EXPECT_EQ(balance->banklistArray().at(0)->bankTip(), "T");
    EXPECT_EQ(balance->banklistArray().at(0)->discountlistArray()->at(0)->discountName(), "dn");

    // The card and bank lists: neither "discountname" nor "dstamt"; no "instname" / "banktip".
    auto c = cardlist->cardlistArray().at(0);
    // The card-list form leaves discountName and instName empty but still reads baseline and
    // bankname.
    EXPECT_EQ(c->discountInfo()->discountName(), "");
    EXPECT_EQ(c->discountInfo()->dstamt(), "");
    EXPECT_EQ(c->discountInfo()->baseline(), "100");
    EXPECT_EQ(c->instName(), "");
    EXPECT_EQ(c->bankName(), "B");
    auto k = banklist->banklistArray().at(0);
    EXPECT_EQ(k->bankTip(), "");
    EXPECT_EQ(k->discountlistArray()->at(0)->discountName(), "");
    EXPECT_EQ(k->discountlistArray()->at(0)->topdstamt(), "50");

    // The sign answer: "dstamt" but no "discountname".
    EXPECT_EQ(sign->discountinfo()->dstamt(), "5.00");
    EXPECT_EQ(sign->discountinfo()->discountName(), "");
    EXPECT_EQ(sign->discountinfo()->name(), "n");
    EXPECT_EQ(sign->discountinfo()->dstrate(), "0.9");
    // desc() is empty although "description" was given, so the sign form does not take it from
    // that key.
    EXPECT_EQ(sign->discountinfo()->desc(), "");

    // "rate" and anything else is not an amount taken off.
    for (const char* t : {R"({"type":"rate"})", R"({"type":"REDUCE"})", "{}"}) {
        // Each type is wrapped under "discount" because the sign answer reads its discount from
        // the top level.
        Value a = Value::dictionary({{"discount", json(t)}});
        EXPECT_EQ(SPSignNewCardInfo::initWithData(a)->discountinfo()->perferentType(), 0) << t;
    }
}

TEST(SPModels, CashierListsAndFunds) {
    // An answer without cardlist, banklist or balance gives empty lists and a null balance.
    // goodsname and merchantname come back as productName and seller.
    auto empty = SPCaisherBalanceInfo::initWithData(json(R"({"goodsname":"g","merchantname":"m"})"));
    EXPECT_TRUE(empty->cardlistArray().empty());
    EXPECT_TRUE(empty->banklistArray().empty());
    EXPECT_EQ(empty->balance(), nullptr);
    EXPECT_EQ(empty->productName(), "g");
    EXPECT_EQ(empty->seller(), "m");
    EXPECT_TRUE(SPCaisherCardlistInfo::initWithData(json("{}"))->cardlistArray().empty());
    EXPECT_TRUE(SPCaisherBanklistInfo::initWithData(json("{}"))->banklistArray().empty());

    // Good and malformed parts are mixed so each is shown to be handled on its own: a string under
    // "point" gives null, an object under "banklist" gives an empty list, and the "junk" element
    // in cardlist is dropped.
    auto full = SPCaisherBalanceInfo::initWithData(json(R"({
        "balance": {"money": "12.50", "count": "1", "checked": "true"},
        "coupon": {"money": "3.00", "checked": "0"},
        "point": "not an object",
        "cardlist": [{"bankcode": "ICBC", "cardid": "1"}, "junk", {"bankcode": "CMB", "cardid": "2"}],
        "banklist": {"not": "an array"},
        "bankdiscount": "1", "nopwdtip": "YES", "tradefee": 3})"));
    EXPECT_EQ(full->balance()->money(), "12.50");
    EXPECT_TRUE(full->balance()->checked());
    EXPECT_FALSE(full->coupon()->checked());
    // A coupon without "count" reads it as "", not null.
    EXPECT_EQ(full->coupon()->count(), "");
    EXPECT_EQ(full->point(), nullptr);
    ASSERT_EQ(full->cardlistArray().size(), 2u);  // in order, the element that is no object skipped
    EXPECT_EQ(full->cardlistArray()[0]->bankCode(), "ICBC");
    EXPECT_EQ(full->cardlistArray()[1]->cardIndex(), "2");
    // A card with no "discount" key has a null discountInfo.
    EXPECT_EQ(full->cardlistArray()[0]->discountInfo(), nullptr);
    EXPECT_TRUE(full->banklistArray().empty());
    // "1" under bankdiscount and "YES" under nopwdtip both read true.
    EXPECT_TRUE(full->hasDiscount());
    EXPECT_TRUE(full->isDisplayNoPwdTip());
    EXPECT_EQ(full->tradefee(), "3");  // a number as its decimal text
}

TEST(SPModels, TipsAndErrorLists) {
    // A missing "tips" gives nullopt, while an array whose elements lack "tip" gives an empty
    // list, so absent and empty stay distinct.
    EXPECT_FALSE(SPResultStatusInfo::initWithData(json("{}"))->tipArray().has_value());
    auto noTip = SPResultStatusInfo::initWithData(json(R"({"tips":[{"x":"1"}]})"));
    ASSERT_TRUE(noTip->tipArray().has_value());
    EXPECT_TRUE(noTip->tipArray()->empty());
    // Of four elements, only the two objects with a "tip" key are kept, in order. NewCardAnswer's
    // tipinfo instead keeps an object without one, with an empty tip.
    auto tips = SPOldCardPayInfo::initWithData(json(R"({"tips":[{"tip":"a"},{"x":1},{"tip":"b"},"c"],
        "successcount":"2","failedcount":"0","device":"iPad","tradefee":"1.00"})"));
    EXPECT_EQ(*tips->tipArray(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tips->successCount(), "2");
    EXPECT_EQ(tips->deviceName(), "iPad");

    const char* errors = R"({"errlist":[{"type":"pwd","msg":"wrong"},{"type":"otp","msg":"expired"},{"msg":"only"}]})";
    // Five models, some spelling the accessor errorlist and some errorList, share one reader type
    // so a single loop checks that each reads "errlist" the same way.
    std::vector<std::function<std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>(const Value&)>> readers = {
        [](const Value& a) { return SPPwdResponeInfo::initWithData(a)->errorlist(); },
        [](const Value& a) { return SPPwdAndOTPResponeInfo::initWithData(a)->errorlist(); },
        [](const Value& a) { return SPSignNewCardInfo::initWithData(a)->errorlist(); },
        [](const Value& a) { return SPOldCardPayInfo::initWithData(a)->errorList(); },
        [](const Value& a) { return SPConfirmTradeInfo::initWithData(a)->errorList(); },
    };
    for (auto& read : readers) {
        auto list = read(json(errors));
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), 3u);
        EXPECT_EQ((*list)[0]->type(), "pwd");
        EXPECT_EQ((*list)[0]->errorMsg(), "wrong");
        EXPECT_EQ((*list)[1]->type(), "otp");
        EXPECT_EQ((*list)[1]->errorMsg(), "expired");
        // An entry without "type" is kept with an empty type, so errlist entries are not filtered
        // the way tips are.
        EXPECT_EQ((*list)[2]->type(), "");
        // Without "errlist" the list is nullopt, not empty.
        EXPECT_FALSE(read(json("{}")).has_value());
    }
}

TEST(SPModels, NewCardAnswer) {
    auto info = SPNewCardInfo::initWithData(json(R"({
        "success": "true", "msg": "ok", "status": "s", "logon_id": "buyer@example.com",
        "bankname": "招商银行", "bankcode": "CMB", "cardtype": "debit", "cardno": "6225****1234", "savecard": "Y",
        "userinfo": {"username": "张三", "certno": "1101"},
        "needinput": {"certType": [{"type": "0", "name": "身份证"}, {"type": "1", "name": "护照"}],
                      "username": {"tip": "name tip", "display": "true"},
                      "bankmobile": {"tip": "mobile tip", "display": "0"},
                      "pwd": {}},
        "discountdetail": {"discountamt": "5.00", "discountdesc": "立减"},
        "tips": [{"tip": "one"}, {"other": 1}],
        "tradefee": "88.00"})"));
    // "true" under "success" reads true under the not-false reading.
    EXPECT_TRUE(info->status());
    EXPECT_EQ(info->message(), "ok");
    EXPECT_EQ(info->statusCode(), "s");
    EXPECT_EQ(info->logonId(), "buyer@example.com");
    EXPECT_EQ(info->bankName(), "招商银行");
    EXPECT_EQ(info->cardType(), 0);
    EXPECT_EQ(info->cardIndex(), "6225****1234");
    // "Y" under "savecard" reads true.
    EXPECT_TRUE(info->saveCard());
    EXPECT_EQ(info->userinfo()->userName(), "张三");
    EXPECT_EQ(info->userinfo()->certNum(), "1101");
    EXPECT_EQ(info->discount()->discountamt(), "5.00");
    EXPECT_EQ(info->discount()->discountdesc(), "立减");
    // Both tip entries are kept, the second with an empty tip.
    ASSERT_EQ(info->tipinfo()->size(), 2u);
    EXPECT_EQ((*info->tipinfo())[0]->tip(), "one");
    EXPECT_EQ((*info->tipinfo())[1]->tip(), "");
    EXPECT_EQ(info->tradeFee(), "88.00");

    // needinput sub-records exist only for keys that are named, but "pwd": {} still gives a
    // record, with an empty tip.
    auto need = info->needInputinfo();
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(need->cvv2(), nullptr);  // not named: no record
    EXPECT_EQ(need->validate(), nullptr);
    EXPECT_EQ(need->certNo(), nullptr);
    ASSERT_NE(need->userName(), nullptr);
    EXPECT_EQ(need->userName()->tip(), "name tip");
    // "display" reads "true" as true and "0" as false.
    EXPECT_TRUE(need->userName()->isDisplay());
    EXPECT_EQ(need->bankMobile()->tip(), "mobile tip");
    EXPECT_FALSE(need->bankMobile()->isDisplay());
    ASSERT_NE(need->pwd(), nullptr);
    EXPECT_EQ(need->pwd()->tip(), "");
    ASSERT_EQ(need->certTypelist()->size(), 2u);
    EXPECT_EQ((*need->certTypelist())[1]->type(), "1");
    EXPECT_EQ((*need->certTypelist())[1]->name(), "护照");

    // An empty needinput still gives a record, whose certTypelist is nullopt. A missing cardtype
    // gives 1, the new-card answer's value for any other type.
    auto bare = SPNewCardInfo::initWithData(json(R"({"needinput": {}})"));
    EXPECT_EQ(bare->userinfo(), nullptr);
    EXPECT_EQ(bare->discount(), nullptr);
    EXPECT_FALSE(bare->tipinfo().has_value());
    EXPECT_FALSE(bare->needInputinfo()->certTypelist().has_value());
    EXPECT_EQ(bare->cardType(), 1);
}

TEST(SPModels, PaymentSignAgreementAndIdentityAnswers) {
    auto pay = SPOldCardPayInfo::initWithData(json(R"({"success":"false","bankcode":"ABC","bankname":"农行",
        "cardid":"9","smscode":"true","cvv2":"true","validate":"false","smstip":"sent",
        "discountdetail":{"discountamt":"1"}})"));
    // "false" under "success" turns status off.
    EXPECT_FALSE(pay->status());
    EXPECT_EQ(pay->bankCode(), "ABC");
    EXPECT_EQ(pay->cardIndex(), "9");
    EXPECT_TRUE(pay->needSmsCode());
    EXPECT_TRUE(pay->needCvv2());
    EXPECT_FALSE(pay->needValidate());
    EXPECT_EQ(pay->smsTip(), "sent");
    EXPECT_EQ(pay->discountinfo()->discountamt(), "1");
    // A discountdetail without "discountdesc" reads it as "".
    EXPECT_EQ(pay->discountinfo()->discountdesc(), "");

    auto sign = SPSignNewCardInfo::initWithData(json(R"({"smscode":"true","cardid":"7","smstip":"t","tradefee":"2"})"));
    EXPECT_TRUE(sign->needSmscode());
    EXPECT_EQ(sign->cardIndex(), "7");
    EXPECT_EQ(sign->tradeFee(), "2");  // the result-bearing base is read too
    // No "discount" key gives a null discountinfo.
    EXPECT_EQ(sign->discountinfo(), nullptr);

    auto agreement = SPProtcolInfo::initWithData(json(R"({"cardindex":"3","protocol":"协议","bankcode":"CCB"})"));
    EXPECT_EQ(agreement->cardIndex(), "3");
    EXPECT_EQ(agreement->protocol(), "协议");

    auto initial = SPInitalResponeInfo::initWithData(json(R"({"session":"S","otpcode":"true","smstip":"tip"})"));
    EXPECT_EQ(initial->session(), "S");
    // "true" under otpcode makes an OTP user; the missing is_mobile reads false under exact true.
    EXPECT_TRUE(initial->isOtpUser());
    EXPECT_FALSE(initial->isMobileUser());
    EXPECT_EQ(initial->tipInfo(), "tip");

    auto otp = SPOTPResponeInfo::initWithData(json(R"({"success":"false","msg":"m"})"));
    EXPECT_FALSE(otp->status());
    EXPECT_EQ(otp->message(), "m");

    auto setting = SPPwdSettingResponeInfo::initWithData(json(R"({"otpcode":"false"})"));
    EXPECT_FALSE(setting->isOtpUser());
    // otpcode "false" reads false, while the missing "pwd" reads true under not-false.
    EXPECT_TRUE(setting->needPwd());
}

TEST(SPModels, ClassesKeepTheirBases) {
    auto sign = SPSignNewCardInfo::initWithData(json("{}"));
    // A class looked up by name and the one from staticClass are the same object.
    // SPSignNewCardInfo reaches SPBaseInfo through SPResultStatusInfo.
    EXPECT_TRUE(sign->isKindOfClass(NSClassFromString("SPResultStatusInfo")));
    EXPECT_TRUE(sign->isKindOfClass(SPBaseInfo::staticClass()));
    EXPECT_EQ(NSClassFromString("SPOldCardPayInfo")->superclass, SPResultStatusInfo::staticClass());
    EXPECT_EQ(NSClassFromString("SPCaisherBalanceInfo")->superclass, SPBaseInfo::staticClass());
    // isMemberOfClass checks the exact class, not a base.
    EXPECT_TRUE(SPOTPResponeInfo::initWithData(json("{}"))->isMemberOfClass(SPOTPResponeInfo::staticClass()));
}

TEST(SPModels, AnswersThatAreNoObjectReadAsEmpty) {
    // An array, a string, null and a number each stand in for the whole answer.
    for (const char* text : {"[]", "\"text\"", "null", "3"}) {
        auto info = SPCaisherBalanceInfo::initWithData(json(text));
        // status stays true because "success" is absent and status uses the not-false reading.
        EXPECT_TRUE(info->status()) << text;
        EXPECT_TRUE(info->cardlistArray().empty());
        EXPECT_EQ(info->message(), "");
    }
    // Values of the wrong kind under string keys read as empty texts.
    auto odd = SPBaseInfo::initWithData(json(R"({"msg":{"a":1},"status":[1],"logon_id":null})"));
    EXPECT_EQ(odd->message(), "");
    // The "status" key feeds statusCode, not status().
    EXPECT_EQ(odd->statusCode(), "");
    EXPECT_EQ(odd->logonId(), "");
}

}  // namespace
