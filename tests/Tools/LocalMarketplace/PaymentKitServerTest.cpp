// The payment kit's servers of the local marketplace, answered in-process (respond()) with
// the requests the kit sends: the gateway's envelope and the card service's form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"

namespace {

using Host = LocalMarketplace::Host;

// The buyer every helper acts as: sidOf, tradeStatus, account, verifiedSession and insuredOrder
// all log in or read as this nick, so the pay password and saved cards below must be this user's.
constexpr const char* kKitBuyer = "demo";
constexpr const char* kKitPayPassword = "135790";  // demo's, Catalogue.json
// Taken from the marketplace itself, so the code the tests send is the one the server checks; the
// validate answer's "smstip" is expected to contain it.
constexpr const char* kKitCode = LocalMarketplace::kPaymentSMSCode;
constexpr const char* kKitCheapItem = "1000000111";   // ¥39.00, no postage
constexpr const char* kKitDearItem = "1000000222";    // above ¥100, no postage
constexpr const char* kKitShop = "70001";             // the shop selling both
constexpr const char* kKitDebitCard = "9001";         // demo's ICBC debit card
constexpr const char* kKitCreditCard = "9002";        // demo's CMB credit card (¥5 off from ¥100)
// Its last four digits are "3446", the "tail" the kept card is expected to show after a saved
// signing; the full number must never come back.
constexpr const char* kKitGoodDebitNumber = "6222020200112233446";  // valid check digit
constexpr const char* kKitGoodCreditNumber = "4111111111111111";

// Percent-encodes every byte except ASCII letters, digits and - . _ ~, so a JSON text can travel
// as a form value. The high nibble (c >> 4) and low nibble (c & 15) pick the two hex digits: '{'
// is 0x7B, giving "%7B". Reading bytes as unsigned char keeps UTF-8 bytes of Chinese text at or
// above 0x80 as two hex digits, and keeps std::isalnum away from negative values. A space becomes
// "%20", never '+'.
std::string kitFormEscaped(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') out += char(c);
        else out += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    return out;
}

// Turns a yuan text into fen by keeping at most two decimals, padded with zeros. "39.00" gives
// 3900, "39.5" gives 39*100 + 50 = 3950 ("5" + "00" cut to "50"), and "39" with no dot gives 3900.
// A third decimal is cut, not rounded: "1.239" gives 123. std::stoll throws on an empty or
// non-numeric whole part.
int64_t kitFenOfText(const std::string& yuan) {
    auto dot = yuan.find('.');
    return std::stoll(yuan.substr(0, dot)) * 100 + (dot == std::string::npos ? 0 : std::stoll((yuan.substr(dot + 1) + "00").substr(0, 2)));
}

// Each test gets a fresh marketplace under a temporary home, with a virtual clock already
// installed. The members are declared so that securePay, home and clock are ready before SetUp
// reads them to build market.
class PaymentKitServer : public ::testing::Test {
protected:
    // The three values the server hands back from validate and wants echoed on every later call;
    // action() writes all three into each request.
    struct Session {
        std::string id, logonId, tid;
    };

    // Builds the marketplace from a data folder inside the temporary home and the securePay
    // switch, then prepares it. A fatal ASSERT here stops the test body from running against an
    // unprepared market.
    void SetUp() override {
        LocalMarketplace::Options options;
        options.dataFolder = home.path() + "/market";
        options.securePay = securePay;
        market = std::make_unique<LocalMarketplace>(options);
        auto prepared = market->prepare();
        ASSERT_TRUE(prepared) << prepared.error()->localizedDescription();
    }

    // Opens a new login session for nick on each call and answers its "sid", which validate sends
    // as the kit's extern_token.
    std::string sidOf(const std::string& nick) {
        auto opened = MarketplaceLogin::openSession(*market, MarketplaceLogin::userNamed(*market, nick));
        return opened.data["sid"].stringValue();
    }
    // A trade the user ordered and has not paid: answers its payment number.
    std::string waitingTrade(const std::string& nick, const std::string& itemId) {
        // A call that carries only the user; createTrade takes the shop and the lines as arguments
        // instead.
        LocalMarketplace::Call call{"", Value::dictionary(), MarketplaceLogin::userNamed(*market, nick), ""};
        // One unit of the item with no SKU, so the trade's fee is the item's price: "39.00" for
        // the cheap item.
        Value item = Value::dictionary({{"itemId", Value(itemId)}, {"skuId", Value("")}, {"quantity", Value(int64_t(1))}});
        Value trade = MarketplaceMethods::createTrade(*market, call, kKitShop, {item}, "");
        // The payment number is a one-letter prefix followed by the trade id; tradeStatus and
        // chargesOf callers strip that first character to get the tid.
        return trade["coinwell_no"].stringValue();
    }
    // Drops the payment number's first character, so for "P" followed by a tid it asks
    // tradeFullInfo about that tid, always as the buyer.
    std::string tradeStatus(const std::string& number) {
        LocalMarketplace::Call call{"", Value::dictionary({{"tid", Value(number.substr(1))}}),
                                    MarketplaceLogin::userNamed(*market, kKitBuyer), ""};
        return MarketplaceMethods::tradeFullInfo(*market, call).data["trade"]["status"].stringValue();
    }

    // The gateway: the envelope around the parameters, the answer's "data" → "params".
    Value gateway(const Value& params, int* status = nullptr) {
        Value envelope = Value::dictionary(
            {{"data", Value::dictionary({{"namespace", Value("com.coinwell.vexopad")}, {"api_version", Value("1.0.0")}, {"params", params}})}});
        // The gateway takes the JSON body as it is, whereas the card service wants a form; the
        // malformed-body checks post to each host with its own encoding.
        auto answer = post(Host::PaymentGateway, "/gateway.do", JSON::write(envelope), "application/octet-stream");
        if (status) *status = answer.status;
        auto parsed = JSON::parse(answer.body);
        return parsed ? (*parsed)["data"]["params"] : Value();
    }
    // The card service: the bare parameters as the form's "requestData", the whole answer.
    Value card(const Value& params) {
        // The JSON is escaped as a whole, so its quotes, braces and any '&' or '=' inside values
        // cannot split the form field.
        auto answer = post(Host::PaymentCard, "/pad/padpci.htm", "requestData=" + kitFormEscaped(JSON::write(params)),
                           "application/x-www-form-urlencoded;charset=utf-8");
        auto parsed = JSON::parse(answer.body);
        return parsed ? *parsed : Value();
    }
    // Builds a POST with no query (target equals path) and the given content type, and has
    // market->respond answer it in-process for that host; no socket is involved.
    TestHTTPResponse post(Host host, const std::string& path, const std::string& body, const std::string& type) {
        TestHTTPRequest request;
        request.method = "POST";
        request.target = request.path = path;
        request.headers = {{"Content-Type", type}};
        request.body = body;
        // Marks the request as arriving over a secure connection, as the kit's calls would.
        request.secure = true;
        return market->respond(host, request);
    }

    // Stamps the session's tid, session and logon_id and the action's type and method into fields
    // and returns it. These keys are set last, so any same-named entries a caller put in fields
    // are overwritten. Callers that reuse one dictionary for several calls pass a deepCopy().
    Value action(const Session& session, const std::string& type, const std::string& method, Value fields = Value::dictionary()) {
        fields.setObjectForKey(Value(session.tid), "tid");
        fields.setObjectForKey(Value(session.id), "session");
        fields.setObjectForKey(Value(session.logonId), "logon_id");
        fields.setObjectForKey(Value::dictionary({{"type", Value(type)}, {"method", Value(method)}}), "action");
        return fields;
    }
    // The kit's first call. orderInfo is built from quoted key="value" pairs joined by '&', with
    // the trade numbers joined by ';' (two numbers a and b give trade_no="a;b"), and the whole
    // string is then percent-escaped. An empty tid stands for a terminal the server has not seen,
    // which it answers with "initial_invalid". An empty list sends trade_no="", which is refused
    // with "force_exit".
    Value validate(const std::vector<std::string>& numbers, const std::string& sid, const std::string& tid = "") {
        std::string info = "partner=\"PARTNER_QUENDA_ORDER\"&extern_token=\"" + sid + "\"&trade_no=\"" +
                           NSString::componentsJoinedByString(numbers, ";") + "\"&app_name=\"quendasdk\"";
        return gateway(Value::dictionary({{"key", Value("0123456789")},
                                          {"tid", Value(tid)},
                                          {"partner", Value("PARTNER_QUENDA_ORDER")},
                                          {"action", Value::dictionary({{"type", Value("initial")}, {"method", Value("validate")}})},
                                          {"orderInfo", Value(kitFormEscaped(info))}}));
    }
    // A session past the identity check on a new terminal.
    Session verifiedSession(const std::vector<std::string>& numbers) {
        // A new terminal (empty tid) must be answered "initial_invalid", meaning the identity
        // check is still to come.
        Value started = validate(numbers, sidOf(kKitBuyer));
        // Only fields of the answer are kept; every later gateway or card call of this session
        // sends them back through action().
        Session session{started["session"].stringValue(), started["logon_id"].stringValue(), started["tid"].stringValue()};
        EXPECT_EQ(started["status"].stringValue(), "initial_invalid");
        // The right password together with the demo SMS code passes the check on the first try.
        Value checked = gateway(action(session, "initial", "verifyPwd",
                                       Value::dictionary({{"pwd", Value(kKitPayPassword)}, {"smscode", Value(kKitCode)}})));
        EXPECT_EQ(checked["success"].stringValue(), "true");
        // Closing password-free payment is the step that completes the check here; its answer must
        // still carry "otpcode" as "false".
        EXPECT_EQ(gateway(action(session, "initial", "setNoPwd", Value::dictionary({{"nopwd", Value("close")}})))["otpcode"].stringValue(),
                  "false");
        // EXPECT rather than ASSERT, because fatal assertions cannot be used in a function that
        // returns a value; a failed step still hands back the session, and later checks in the
        // test then fail.
        return session;
    }
    // The buyer's payment account; the tests read "coupon" and "balance" in fen and "cards". The
    // coupon shows 1000 before use, which is the "10.00" the cashier offers.
    Value account() { return market->paymentAccountOf(kKitBuyer); }
    // The buyer's order of the cheap item with the return insurance switched on: its payment
    // numbers (the trade's, the insurance's).
    std::vector<std::string> insuredOrder() {
        // Keeps an address for the buyer and yields its id. On failure it reports through EXPECT
        // and returns an empty list, which each caller's ASSERT on two numbers then catches.
        auto address = market->keepAddress(kKitBuyer, "王小明", "文三路 90 号");
        EXPECT_TRUE(address);
        if (!address) return {};
        // returnPostInsurance "1" switches the freight insurance on, so the order makes a second
        // payable trade beside the item's.
        LocalMarketplace::Call order{"kapi.trade.createTradeOrder",
                                     Value::dictionary({{"itemId", Value(kKitCheapItem)},
                                                        {"addressId", Value(*address)},
                                                        {"returnPostInsurance", Value("1")}}),
                                     MarketplaceLogin::userNamed(*market, kKitBuyer), ""};
        // coinwellOrderId holds the payment numbers separated by commas; the callers expect two,
        // with the insurance's number starting with 'Y'.
        return NSString::componentsSeparatedByString(
            MarketplaceMethods::createTradeOrder(*market, order).data["coinwellOrderId"].stringValue(), ",");
    }

    // Read by SetUp. With it true, the portal configuration reports coinwellSecurityEnabled as
    // true.
    bool securePay = true;
    TemporaryHome home;
    // Installed before the marketplace exists, so trade times are stamped from it and a test can
    // push time forward with setTimeIntervalSince1970.
    std::shared_ptr<VirtualClock> clock = VirtualClock::install();
    std::unique_ptr<LocalMarketplace> market;
};

// Walks one terminal through validate, the refusals of verifyPwd, the passing check and setNoPwd,
// then tells a trusted terminal from an unknown one.
TEST_F(PaymentKitServer, IdentityCheckRefusesWrongInputsByFieldThenTrustsTheTerminal) {
    const std::string number = waitingTrade(kKitBuyer, kKitCheapItem);
    const std::string sid = sidOf(kKitBuyer);
    Value started = validate({number}, sid);
    EXPECT_EQ(started["status"].stringValue(), "initial_invalid");
    EXPECT_EQ(started["biztype"].stringValue(), "trade");
    EXPECT_EQ(started["is_mobile"].stringValue(), "true");
    // The tip shown to the user must contain the code that verifyPwd accepts.
    EXPECT_NE(started["smstip"].stringValue().find(kKitCode), std::string::npos);
    Session session{started["session"].stringValue(), started["logon_id"].stringValue(), started["tid"].stringValue()};
    ASSERT_FALSE(session.id.empty());
    ASSERT_FALSE(session.tid.empty());

    // Before the check the cashier is closed.
    EXPECT_EQ(gateway(action(session, "cashier", "getBalance"))["status"].stringValue(), "force_exit");

    // Each case names the fields the answer's errlist must list, in order; the password's entry
    // comes before the SMS code's.
    struct Case {
        const char* name;
        const char* pwd;
        const char* sms;  // nullptr: not sent (password-only mode)
        std::vector<std::string> fields;
    } cases[] = {
        {"wrong password", "111111", kKitCode, {"pwd"}},
        {"wrong SMS code", kKitPayPassword, "000000", {"sms"}},
        {"both wrong", "111111", "000000", {"pwd", "sms"}},
        {"no SMS code", kKitPayPassword, nullptr, {"sms"}},
    };
    // All the refusals use the same session, so failed attempts must not lock it: the right inputs
    // still pass afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value fields = Value::dictionary({{"pwd", Value(c.pwd)}});
        if (c.sms) fields.setObjectForKey(Value(c.sms), "smscode");
        Value answer = gateway(action(session, "initial", "verifyPwd", fields));
        EXPECT_EQ(answer["success"].stringValue(), "false");
        EXPECT_EQ(answer["status"].stringValue(), "not_pop_type");
        std::vector<std::string> named;
        for (const Value& error : *answer["errlist"].arrayPtr()) named.push_back(error["type"].stringValue());
        EXPECT_EQ(named, c.fields);
    }
    Value passed = gateway(action(session, "initial", "verifyPwd",
                                  Value::dictionary({{"pwd", Value(kKitPayPassword)}, {"smscode", Value(kKitCode)}})));
    EXPECT_EQ(passed["success"].stringValue(), "true");
    EXPECT_EQ(passed["nopwd"].stringValue(), "false");
    Value setting = gateway(action(session, "initial", "setNoPwd", Value::dictionary({{"nopwd", Value("close")}})));
    EXPECT_EQ(setting["success"].stringValue(), "true");
    EXPECT_EQ(setting["otpcode"].stringValue(), "false");  // the kit reads a missing one as a token user

    // The same terminal is trusted from now on; a terminal the service never handed out is renewed.
    EXPECT_EQ(validate({number}, sid, session.tid)["status"].stringValue(), "initial_valid");
    // An unknown tid is not an error. It is answered "tid_refresh_invalid" and gets no session, so
    // the kit must start again as a new terminal.
    Value stale = validate({number}, sid, "T-unknown");
    EXPECT_EQ(stale["status"].stringValue(), "tid_refresh_invalid");
    EXPECT_TRUE(stale["session"].isNil());
}

// Pays the cheap trade with the default coupon and the first saved debit card, proving the
// password step, the refusal of a wrong password and that a second pay is refused.
TEST_F(PaymentKitServer, CouponAndSavedDebitCardPayTheTradeAsTheWebCashierDoes) {
    const std::string number = waitingTrade(kKitBuyer, kKitCheapItem);
    Session session = verifiedSession({number});
    Value cashier = gateway(action(session, "cashier", "getBalance"));
    EXPECT_EQ(cashier["tradefee"].stringValue(), "39.00");
    EXPECT_EQ(cashier["pwd"].stringValue(), "true");
    // The cashier offers the coupon already ticked, worth "10.00" (1000 fen in the account).
    EXPECT_EQ(cashier["coupon"]["money"].stringValue(), "10.00");
    EXPECT_EQ(cashier["coupon"]["checked"].stringValue(), "true");
    EXPECT_EQ(cashier["point"]["count"].stringValue(), "600");
    // The two saved cards; the debit card comes first.
    ASSERT_EQ(cashier["cardlist"].count(), 2u);
    EXPECT_EQ(cashier["cardlist"][size_t(0)]["cardid"].stringValue(), kKitDebitCard);
    EXPECT_EQ(cashier["banklist"].count(), 5u);

    Value pay = Value::dictionary({{"cardid", Value(kKitDebitCard)},
                                   {"balance", Value("false")},
                                   {"coupon", Value("true")},
                                   {"point", Value("false")}});
    // Without a password the answer succeeds but has "pwd" as "true": it asks for the password and
    // pays nothing yet.
    Value noPassword = gateway(action(session, "cashier", "pay", pay.deepCopy()));
    EXPECT_EQ(noPassword["success"].stringValue(), "true");
    EXPECT_EQ(noPassword["pwd"].stringValue(), "true");

    // A wrong password is refused with a message, and neither the trade nor the coupon changes.
    Value wrong = pay.deepCopy();
    wrong.setObjectForKey(Value("000000"), "pwd");
    Value refused = gateway(action(session, "cashier", "pay", wrong));
    EXPECT_EQ(refused["status"].stringValue(), "not_pop_type");
    EXPECT_FALSE(refused["msg"].stringValue().empty());
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_PAY");
    EXPECT_EQ(account()["coupon"].longLongValue(), 1000);

    // The same dictionary now carries the right password; it was copied for the earlier calls, so
    // it holds only the four choices plus the password.
    pay.setObjectForKey(Value(kKitPayPassword), "pwd");
    Value result = gateway(action(session, "cashier", "pay", pay));
    EXPECT_EQ(result["success"].stringValue(), "true");
    EXPECT_EQ(result["status"].stringValue(), "payment_result");
    EXPECT_EQ(result["tradefee"].stringValue(), "39.00");
    EXPECT_EQ(result["successcount"].stringValue(), "1");
    // Paying moves the trade to waiting for the buyer to confirm receipt.
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_CONFIRM_GOODS");
    // The ticked coupon is spent in full (1000 fen to 0) while the unticked balance is left
    // untouched.
    EXPECT_EQ(account()["coupon"].longLongValue(), 0);
    EXPECT_EQ(account()["balance"].longLongValue(), 8650);  // not ticked, not taken

    // Paid once: the same session cannot pay it again; handed over again it is a confirmation of receipt.
    EXPECT_NE(gateway(action(session, "cashier", "pay", pay))["success"].stringValue(), "true");
    EXPECT_EQ(account()["balance"].longLongValue(), 8650);
    // Handed over again, the now-paid trade is offered for confirmation of receipt instead of
    // payment.
    EXPECT_EQ(validate({number}, sidOf(kKitBuyer), session.tid)["biztype"].stringValue(), "confirm");
}

TEST_F(PaymentKitServer, PhoneTopUpOrderNamesItsSellerAtTheCashier) {
    // A top-up order is paid to the cards' seller, the catalogue's first shop: the cashier names it,
    // and the order's one line, the card for the number.
    LocalMarketplace::Call order{"", Value::dictionary({{"itemId", Value("19110010050")}, {"phone", Value("13800000001")}}),
                                 MarketplaceLogin::userNamed(*market, kKitBuyer), ""};
    // chargeOrder answers a payment number directly under "tradeNo", and it is passed to validate
    // as it is.
    auto placed = MarketplaceMethods::chargeOrder(*market, order);
    const std::string number = placed.data["tradeNo"].stringValue();
    ASSERT_FALSE(number.empty());
    Session session = verifiedSession({number});
    Value cashier = gateway(action(session, "cashier", "getBalance"));
    // The goods name is built from the operator, the amount, the phone number and a quantity of
    // one.
    EXPECT_EQ(cashier["goodsname"].stringValue(), "中国移动 50元 充值 13800000001 × 1");
    EXPECT_EQ(cashier["merchantname"].stringValue(), "青禾小铺");
    EXPECT_FALSE(cashier["tradefee"].stringValue().empty());
}

// The trade and its freight insurance are paid together in one cashier, to one seller, in two
// charges.
TEST_F(PaymentKitServer, ATradesFreightInsuranceIsPaidBesideItToTheSameSeller) {
    const std::vector<std::string> numbers = insuredOrder();
    ASSERT_EQ(numbers.size(), 2u) << "the trade and its insurance";
    Session session = verifiedSession(numbers);
    Value cashier = gateway(action(session, "cashier", "getBalance"));
    // The fee shown is the sum of both numbers: ¥39.00 + ¥1.00 = "40.00".
    EXPECT_EQ(cashier["tradefee"].stringValue(), "40.00");
    EXPECT_EQ(cashier["merchantname"].stringValue(), "青禾小铺") << "one seller";
    Value result = gateway(action(session, "cashier", "pay",
                                  Value::dictionary({{"cardid", Value(kKitDebitCard)},
                                                     {"coupon", Value("true")},
                                                     {"pwd", Value(kKitPayPassword)}})));
    EXPECT_EQ(result["tradefee"].stringValue(), "40.00");
    // One success for each payment number handed over.
    EXPECT_EQ(result["successcount"].stringValue(), "2");
    int64_t charged = 0;
    // The charges listed for an empty tid are summed in fen and must add up to 4000.
    for (const Value& charge : market->chargesOf("")) charged += charge["fen"].integerValue();
    EXPECT_EQ(charged, 4000) << "the trade's ¥39.00 and the insurance's ¥1.00";
}

// Past its trade's pay-by time, before anything has read and closed the trade, the insurance is
// closed with it: neither cashier takes money for it, alone or beside the trade.
TEST_F(PaymentKitServer, AFreightInsuranceClosesWithItsTradeAtBothCashiers) {
    const std::vector<std::string> numbers = insuredOrder();
    ASSERT_EQ(numbers.size(), 2u) << "the trade and its insurance";
    const std::string insurance = numbers[1];
    // rfind('Y', 0) == 0 checks that the insurance's number starts with 'Y'.
    ASSERT_EQ(insurance.rfind('Y', 0), 0u);
    // Verified before the clock moves, so this session shows what an already open cashier does
    // once the trade expires.
    Session early = verifiedSession(numbers);  // opened while the trade waited
    // Moves the virtual clock three days and one minute on, that is 259260 seconds.
    clock->setTimeIntervalSince1970(clock->timeIntervalSince1970() + 3 * 24 * 3600 + 60);

    const struct {
        const char* what;
        std::vector<std::string> numbers;
    } handOvers[] = {{"the trade and its insurance", numbers}, {"the insurance alone", {insurance}}};
    // Both hand-overs must find nothing payable: the insurance does not outlive its trade, whether
    // it is handed over alone or together with it.
    for (const auto& h : handOvers) {
        SCOPED_TRACE(h.what);
        Value refused = validate(h.numbers, sidOf(kKitBuyer));
        EXPECT_EQ(refused["status"].stringValue(), "force_exit");
        EXPECT_EQ(refused["msg"].stringValue(), "没有可支付的交易。") << "nothing of it waits";
    }
    // The session opened while the trade waited cannot pay it now either.
    Value paid = gateway(action(early, "cashier", "pay",
                                Value::dictionary({{"cardid", Value(kKitDebitCard)}, {"coupon", Value("true")},
                                                   {"pwd", Value(kKitPayPassword)}})));
    EXPECT_EQ(paid["status"].stringValue(), "force_exit") << "a session opened before the pay-by time pays nothing";

    TestHTTPRequest submit;
    submit.method = "POST";
    submit.target = submit.path = "/w/pay_submit.do";
    submit.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // The sid is percent-escaped because it goes both into the form body and into the page's
    // query.
    const std::string sid = NSString::stringByAddingPercentEscapes(sidOf(kKitBuyer), NSUTF8StringEncoding,
                                                                   NSString::kURLReservedCharacters);
    submit.body = "trade_nos=" + insurance + "&s_id=" + sid;
    (void)market->respond(Host::Web, submit);
    TestHTTPRequest page;
    page.method = "GET";
    page.path = "/w/trade_pay.do";
    page.query = "coinwell_trade_no=" + insurance + "&s_id=" + sid;
    page.target = page.path + "?" + page.query;
    // The web cashier page for the insurance must report the trade closed and offer no confirm
    // button.
    const std::string cashier = market->respond(Host::Web, page).body;
    EXPECT_NE(cashier.find("交易已关闭"), std::string::npos) << cashier;
    EXPECT_EQ(cashier.find("确认付款"), std::string::npos) << "no form to pay it";

    EXPECT_TRUE(market->chargesOf("").empty()) << "no cashier charged the closed trade or its insurance";
}

// A saved credit card cannot be combined with the coupon; paid alone, it asks for its codes and
// then offers a ¥5.00 discount that needs one more confirm.
TEST_F(PaymentKitServer, SavedCreditCardPaysAloneAfterItsCodesWithTheBanksDiscount) {
    const std::string number = waitingTrade(kKitBuyer, kKitDearItem);
    Session session = verifiedSession({number});
    // The fee before any discount, kept as text to compare with the paid fee in fen.
    const std::string fee = gateway(action(session, "cashier", "getBalance"))["tradefee"].stringValue();
    Value mixed = gateway(action(session, "cashier", "pay",
                                 Value::dictionary({{"cardid", Value(kKitCreditCard)}, {"coupon", Value("true")},
                                                    {"pwd", Value(kKitPayPassword)}})));
    EXPECT_EQ(mixed["success"].stringValue(), "false");
    // The saved credit card with the coupon ticked is refused as a mixed payment.
    EXPECT_EQ(mixed["status"].stringValue(), "mix_oldcard_pay_illegal");
    // The tip's confirm: the card alone, which asks for the password first.
    EXPECT_EQ(gateway(action(session, "cashier", "pay", Value::dictionary({{"onlycardpay", Value("true")}})))["pwd"].stringValue(), "true");
    // Card alone with the coupon unticked and the password given: the answer asks for cvv2 and
    // validate, with an empty status.
    Value asked = gateway(action(session, "cashier", "pay",
                                 Value::dictionary({{"cardid", Value(kKitCreditCard)}, {"coupon", Value("false")},
                                                    {"pwd", Value(kKitPayPassword)}})));
    EXPECT_EQ(asked["cvv2"].stringValue(), "true");
    EXPECT_EQ(asked["validate"].stringValue(), "true");
    EXPECT_EQ(asked["status"].stringValue(), "");

    struct Case {
        const char* cvv2;
        const char* validate;
        const char* field;
    } wrong[] = {{"12", "0916", "cvv2"}, {"12a", "0916", "cvv2"}, {"123", "1316", "validate"}, {"123", "", "validate"}};
    for (const Case& c : wrong) {
        SCOPED_TRACE(std::string(c.cvv2) + " " + c.validate);
        // The codes go to the card service, not the gateway, under the cashier's "payment" action.
        Value refused = card(action(session, "cashier", "payment",
                                    Value::dictionary({{"cvv2", Value(c.cvv2)}, {"validate", Value(c.validate)}})));
        EXPECT_EQ(refused["status"].stringValue(), "not_pop_type");
        EXPECT_EQ(refused["errlist"][size_t(0)]["type"].stringValue(), c.field);
    }
    // Right codes are accepted and the discount detail shown, but the trade still waits for the
    // discount's confirm.
    Value checked = card(action(session, "cashier", "payment", Value::dictionary({{"cvv2", Value("123")}, {"validate", Value("0916")}})));
    EXPECT_EQ(checked["success"].stringValue(), "true");
    EXPECT_EQ(checked["discountdetail"]["discountamt"].stringValue(), "5.00");
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_PAY");
    // The discount detail's confirm pays.
    Value result = gateway(action(session, "cashier", "payment"));
    EXPECT_EQ(result["status"].stringValue(), "payment_result");
    // The paid fee must be the earlier fee less 500 fen; a fee of "120.00", for example, would
    // give 12000 - 500 = 11500.
    EXPECT_EQ(kitFenOfText(result["tradefee"].stringValue()), kitFenOfText(fee) - 500);
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_CONFIRM_GOODS");
    // The coupon was unticked, so it stays at 1000 fen.
    EXPECT_EQ(account()["coupon"].longLongValue(), 1000);
}

// A new debit card is checked by number and bank, signed with the bank's mobile number, confirmed
// by SMS, used to pay and kept without its number.
TEST_F(PaymentKitServer, NewCardIsCheckedSignedWithItsSMSCodeAndKept) {
    const std::string number = waitingTrade(kKitBuyer, kKitCheapItem);
    Session session = verifiedSession({number});
    struct Refused {
        const char* number;
        const char* bank;
    } refusals[] = {
        {"6222020200112233441", "ICBC"},  // wrong check digit
        {"12345", "ICBC"},                // too short
        {"62220202001122334a", "ICBC"},
        {"6299000000000007", "ICBC"},     // the bank refuses it
        {kKitGoodDebitNumber, "XYZ"},     // no such quick bank
    };
    for (const Refused& r : refusals) {
        SCOPED_TRACE(r.number);
        Value answer = card(action(session, "card", "verifyCardNo",
                                   Value::dictionary({{"cardno", Value(r.number)}, {"bankcode", Value(r.bank)}})));
        EXPECT_EQ(answer["success"].stringValue(), "false");
        EXPECT_EQ(answer["status"].stringValue(), "not_pop_type");
        EXPECT_FALSE(answer["msg"].stringValue().empty());
    }
    // The good number with an accepted bank code and the coupon ticked; the answer names the
    // card's type and the inputs signing will need.
    Value checked = card(action(session, "card", "verifyCardNo",
                                Value::dictionary({{"cardno", Value(kKitGoodDebitNumber)}, {"bankcode", Value("CCB")},
                                                   {"balance", Value("false")}, {"coupon", Value("true")}, {"point", Value("false")}})));
    ASSERT_EQ(checked["success"].stringValue(), "true");
    EXPECT_EQ(checked["cardtype"].stringValue(), "debit");
    EXPECT_EQ(checked["needinput"]["bankmobile"]["display"].stringValue(), "true");
    EXPECT_EQ(checked["needinput"]["cvv2"]["display"].stringValue(), "false");
    EXPECT_EQ(checked["tradefee"].stringValue(), "29.00");  // after the red packet
    // The card comes back as an index, not its number; that index stands for the card in the
    // protocol and sign calls.
    const std::string index = checked["cardno"].stringValue();
    EXPECT_EQ(index.find(kKitGoodDebitNumber), std::string::npos);  // the number is not sent back

    EXPECT_EQ(gateway(action(session, "card", "protocol",
                             Value::dictionary({{"bankcode", Value("CCB")}, {"cardindex", Value(index)}, {"cardtype", Value("debit")}})))
                  ["cardtype"].stringValue(),
              "debit");
    // Signing with savecard "true" and only the bank mobile number, the one input verifyCardNo
    // asked for.
    auto sign = [&](const char* mobile) {
        return card(action(session, "card", "sign",
                           Value::dictionary({{"bankcode", Value("CCB")}, {"cardno", Value(index)}, {"cardtype", Value("debit")},
                                              {"savecard", Value("true")},
                                              {"needinput", Value::dictionary({{"bankmobile", Value(mobile)}})}})));
    };
    // A ten-digit number is refused on the bankmobile field.
    EXPECT_EQ(sign("1380000000")["errlist"][size_t(0)]["type"].stringValue(), "bankmobile");
    EXPECT_EQ(sign("13900000000")["errlist"][size_t(0)]["type"].stringValue(), "bankmobile");  // not the bank's
    // The number the bank holds is accepted, and the answer asks for the SMS code.
    Value signedCard = sign("13800000001");
    EXPECT_EQ(signedCard["success"].stringValue(), "true");
    EXPECT_EQ(signedCard["smscode"].stringValue(), "true");

    // A sign carrying only an SMS code finishes the pending signing; a wrong code is refused and
    // pays nothing.
    Value wrongCode = card(action(session, "card", "sign", Value::dictionary({{"smscode", Value("111111")}})));
    EXPECT_EQ(wrongCode["status"].stringValue(), "not_pop_type");
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_PAY");
    Value result = card(action(session, "card", "sign", Value::dictionary({{"smscode", Value(kKitCode)}})));
    EXPECT_EQ(result["status"].stringValue(), "payment_result");
    EXPECT_EQ(result["success"].stringValue(), "true");
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_CONFIRM_GOODS");
    // The ticked coupon is spent, which matches the fee of "29.00" the check reported.
    EXPECT_EQ(account()["coupon"].longLongValue(), 0);
    Value cards = account()["cards"];
    // The two saved cards plus the new one, kept third because savecard was "true".
    ASSERT_EQ(cards.count(), 3u);
    EXPECT_EQ(cards[size_t(2)]["tail"].stringValue(), "3446");
    EXPECT_TRUE(cards[size_t(2)]["number"].isNil());
}

// A new credit card with the coupon ticked must first pass its SMS code, then is offered to pay
// alone, and only payFullUsingCard pays the whole fee without keeping the card.
TEST_F(PaymentKitServer, NewCreditCardWithFundsIsVerifiedByItsCodeThenPaysAloneFromTheMixedPaymentTip) {
    const std::string number = waitingTrade(kKitBuyer, kKitCheapItem);
    Session session = verifiedSession({number});
    Value checked = card(action(session, "card", "verifyCardNo",
                                Value::dictionary({{"cardno", Value(kKitGoodCreditNumber)}, {"bankcode", Value("ICBC")},
                                                   {"coupon", Value("true")}})));
    ASSERT_EQ(checked["cardtype"].stringValue(), "credit");
    EXPECT_EQ(checked["needinput"]["cvv2"]["display"].stringValue(), "true");
    // The card's index from the check is passed on as the cardno; cvv2 and validate go inside
    // needinput beside the bank mobile number, because the check asked for them.
    Value mixed = card(action(session, "card", "sign",
                              Value::dictionary({{"bankcode", Value("ICBC")}, {"cardno", checked["cardno"]}, {"cardtype", Value("credit")},
                                                 {"savecard", Value("false")},
                                                 {"needinput", Value::dictionary({{"bankmobile", Value("13800000001")},
                                                                                  {"cvv2", Value("321")}, {"validate", Value("1230")}})}})));
    // Signed, it is verified by its SMS code first, as every new card: nothing pays before.
    EXPECT_EQ(mixed["success"].stringValue(), "true");
    EXPECT_EQ(mixed["smscode"].stringValue(), "true");
    // Paying by card alone before the SMS code is refused, and nothing is charged.
    EXPECT_EQ(card(action(session, "card", "payFullUsingCard"))["success"].stringValue(), "false");
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_PAY");
    EXPECT_TRUE(market->chargesOf().empty());
    EXPECT_EQ(card(action(session, "card", "sign", Value::dictionary({{"smscode", Value("111111")}})))["status"].stringValue(),
              "not_pop_type");
    // The right code verifies the card but meets the ticked coupon: "mix_pay_illegal" offers
    // paying by card alone and itself pays nothing.
    Value verified = card(action(session, "card", "sign", Value::dictionary({{"smscode", Value(kKitCode)}})));
    EXPECT_EQ(verified["status"].stringValue(), "mix_pay_illegal");
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_PAY") << "the offer to pay alone pays nothing";
    Value result = card(action(session, "card", "payFullUsingCard"));
    EXPECT_EQ(result["status"].stringValue(), "payment_result");
    EXPECT_EQ(result["tradefee"].stringValue(), "39.00");
    // The full "39.00" came from the card, so the coupon stays at 1000 fen.
    EXPECT_EQ(account()["coupon"].longLongValue(), 1000);  // the card paid it all
    // savecard was "false", so the account still has only its two cards.
    EXPECT_EQ(account()["cards"].count(), 2u);             // not kept
}

// A trade already paid and awaiting receipt is handed to the kit: the cashier shows a confirmation
// without cards, and only the right pay password finishes the trade.
TEST_F(PaymentKitServer, ConfirmationOfReceiptTakesThePayPassword) {
    auto tid = market->placeEarlierOrder(kKitBuyer, kKitCheapItem, false);
    ASSERT_TRUE(tid);
    // The payment number is formed from the tid with a "P" prefix, the form tradeStatus strips.
    Session session = verifiedSession({"P" + tid.value()});
    Value cashier = gateway(action(session, "cashier", "getBalance"));
    EXPECT_EQ(cashier["paytype"].stringValue(), "confirm");
    EXPECT_TRUE(cashier["cardlist"].isNil());
    EXPECT_EQ(gateway(action(session, "cashier", "pay", Value::dictionary({{"pwd", Value("1")}})))["status"].stringValue(),
              "not_pop_type");
    Value done = gateway(action(session, "cashier", "pay", Value::dictionary({{"pwd", Value(kKitPayPassword)}})));
    EXPECT_EQ(done["success"].stringValue(), "true");
    EXPECT_EQ(done["status"].stringValue(), "payment_result");
    EXPECT_EQ(tradeStatus("P" + tid.value()), "TRADE_FINISHED");
}

// Wrong sessions, unknown actions and damaged bodies must all be answered in the kit's shape:
// success "false", a status and a message.
TEST_F(PaymentKitServer, BadRequestsAnswerTheKitsErrorShape) {
    const std::string number = waitingTrade(kKitBuyer, kKitCheapItem);
    Session session = verifiedSession({number});
    // Two forged sessions: another logon id, and a tid the server did not hand out.
    Session other = session;
    other.logonId = "13800000002";
    Session forged = session;
    forged.tid = "T0";
    struct Case {
        const char* name;
        Value answer;
        const char* status;
    } cases[] = {
        {"unknown action", gateway(action(session, "cashier", "refund")), "unknown_action"},
        {"card action on the gateway", gateway(action(session, "card", "verifyCardNo")), "unknown_action"},
        {"gateway action on the card service", card(action(session, "cashier", "getBalance")), "unknown_action"},
        {"another payer", gateway(action(other, "cashier", "getBalance")), "force_exit"},
        {"another terminal", gateway(action(forged, "cashier", "getBalance")), "force_exit"},
        {"no session", gateway(action(Session{}, "cashier", "getBalance")), "force_exit"},
        {"login gone", validate({number}, "no-such-sid"), "force_exit"},
        {"another's trade", validate({number}, sidOf("小青")), "force_exit"},
        {"no trade", validate({}, sidOf(kKitBuyer)), "force_exit"},
        {"no password on setNoPwd", gateway(action(session, "initial", "setNoPwd")), "not_pop_type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer["success"].stringValue(), "false");
        EXPECT_EQ(c.answer["status"].stringValue(), c.status);
        EXPECT_FALSE(c.answer["msg"].stringValue().empty());
    }
    // A refund is not a known action: it must be recorded among the marketplace's unknown requests
    // under this name.
    auto unknown = market->unknownRequests();
    EXPECT_NE(std::find(unknown.begin(), unknown.end(), "payment gateway cashier.refund"), unknown.end());

    // Damaged bodies: a clear refusal (400) in the same shape, never a crash.
    const char* damaged[] = {"", "{", "[]", R"({"data":1})", R"({"data":{"params":[]}})", R"({"data":{"params":{}}})",
                             R"({"data":{"params":{"action":"pay"}}})", R"({"data":{"namespace":"x","params":{"action":{"type":"a","method":"b"}}}})"};
    for (const char* body : damaged) {
        SCOPED_TRACE(body);
        auto answer = post(Host::PaymentGateway, "/gateway.do", body, "application/octet-stream");
        EXPECT_EQ(answer.status, 400);
        auto parsed = JSON::parse(answer.body);
        ASSERT_TRUE(parsed);
        EXPECT_EQ((*parsed)["data"]["params"]["status"].stringValue(), "err_request");
    }
    // The card service's damaged forms get 400 and "err_request" at the top level, matching its
    // unwrapped answers.
    for (const char* body : {"", "requestData=%7B", "other=1", "requestData=%5B%5D"}) {
        SCOPED_TRACE(body);
        auto answer = post(Host::PaymentCard, "/pad/padpci.htm", body, "application/x-www-form-urlencoded");
        EXPECT_EQ(answer.status, 400);
        auto parsed = JSON::parse(answer.body);
        ASSERT_TRUE(parsed);
        EXPECT_EQ((*parsed)["status"].stringValue(), "err_request");
    }
    // Fields of other JSON types are read as text and refused by value.
    Value typed = gateway(action(session, "cashier", "pay", Value::dictionary({{"pwd", Value(int64_t(135790))}, {"cardid", Value::array()}})));
    EXPECT_NE(typed["success"].stringValue(), "true");
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_PAY");
}

TEST_F(PaymentKitServer, ConfigurationNamesTheCertificateAndTheSecurePaySwitch) {
    // Only this test starts the marketplace; the others only prepare it and call respond directly.
    ASSERT_TRUE(market->start());
    Value config = market->configuration();
    EXPECT_EQ(config["hosts"]["paymentGatewayBaseURL"].stringValue(), market->origin(Host::PaymentGateway));
    EXPECT_EQ(config["hosts"]["paymentCardBaseURL"].stringValue().rfind("https://127.0.0.1:", 0), 0u);
    Value files = config["network"]["trustedCertificateFiles"];
    ASSERT_EQ(files.count(), 1u);
    // Exactly one trusted certificate file, read back to check that it holds a certificate and no
    // private key.
    auto pem = AtomicFile::read(files[size_t(0)].stringValue());
    ASSERT_TRUE(pem);
    EXPECT_NE(std::string(pem->begin(), pem->end()).find("BEGIN CERTIFICATE"), std::string::npos);
    EXPECT_EQ(std::string(pem->begin(), pem->end()).find("PRIVATE KEY"), std::string::npos);
    EXPECT_EQ(config["payment"]["placeholderPictureURL"].stringValue().rfind(market->origin(Host::Pictures), 0), 0u)
        << "the kit's order picture comes from here";

    // Reads coinwellSecurityEnabled from the portal configuration of any marketplace, or a nil
    // Value when the body is not JSON.
    auto portal = [&](LocalMarketplace& m) {
        TestHTTPRequest request;
        request.method = "GET";
        request.target = request.path = "/go/rgn/quenda4ipad/portal_configuration.php";
        auto parsed = JSON::parse(m.respond(Host::Web, request).body);
        return parsed ? (*parsed)["coinwellSecurityEnabled"] : Value();
    };
    EXPECT_TRUE(portal(*market).boolValue());
    // A second marketplace in its own data folder, so the two do not share state, with secure pay
    // switched off.
    LocalMarketplace::Options webCashier;
    webCashier.dataFolder = home.path() + "/market2";
    webCashier.securePay = false;
    LocalMarketplace other(webCashier);
    ASSERT_TRUE(other.prepare());
    // The switch must be a real boolean set to false, not just absent.
    EXPECT_TRUE(portal(other).isBool());
    EXPECT_FALSE(portal(other).boolValue());
}

}  // namespace

// Two cashiers reach the credit-card discount step on one trade; once the first pays, every later
// payment step of either one is refused with nothing more taken.
TEST_F(PaymentKitServer, APaidTradeIsChargedOnceAndRefusedAtEveryLaterPaymentStep) {
    // The dear item, so the saved credit card's ¥5.00 discount applies.
    const std::string number = waitingTrade(kKitBuyer, kKitDearItem);
    const std::string tid = number.substr(1);
    // Two cashiers open on the same trade: the first pays it with the discounted credit card.
    Session first = verifiedSession({number});
    // A second verification opens its own session and terminal on the same waiting trade.
    Session second = verifiedSession({number});
    Value creditPay = Value::dictionary({{"cardid", Value(kKitCreditCard)}, {"coupon", Value("false")}, {"pwd", Value(kKitPayPassword)}});
    ASSERT_EQ(gateway(action(first, "cashier", "pay", creditPay.deepCopy()))["cvv2"].stringValue(), "true");
    ASSERT_EQ(card(action(first, "cashier", "payment", Value::dictionary({{"cvv2", Value("123")}, {"validate", Value("1228")}})))
                  ["discountdetail"]["discountamt"].stringValue(),
              "5.00");
    // The second cashier has come as far while the trade still waited.
    ASSERT_EQ(gateway(action(second, "cashier", "pay", creditPay.deepCopy()))["cvv2"].stringValue(), "true");
    // The discount's confirm with no fields pays the trade for the first session.
    Value paid = gateway(action(first, "cashier", "payment"));
    ASSERT_EQ(paid["success"].stringValue(), "true");
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_CONFIRM_GOODS");
    // A snapshot of the account after the one payment, compared as JSON text after the refusals.
    const Value balanceAfter = account();

    // Every payment step of either session is refused now, as the cashier refuses a paid order,
    // and nothing more is taken.
    struct Step {
        const char* name;
        bool cardService;
        const char* type;
        const char* method;
        Value fields;
    } steps[] = {
        {"pay again", false, "cashier", "pay", creditPay.deepCopy()},
        {"the discount's confirm again", false, "cashier", "payment", Value::dictionary()},
        {"the card's codes", true, "cashier", "payment", Value::dictionary({{"cvv2", Value("123")}, {"validate", Value("1228")}})},
        {"an SMS code", false, "cashier", "payment", Value::dictionary({{"smscode", Value(kKitCode)}})},
        {"a new card's number", true, "card", "verifyCardNo",
         Value::dictionary({{"cardno", Value(kKitGoodDebitNumber)}, {"bankcode", Value("CCB")}})},
        {"signing a new card", true, "card", "sign", Value::dictionary({{"cardno", Value("N1")}, {"bankcode", Value("CCB")}})},
        {"the new card alone", true, "card", "payFullUsingCard", Value::dictionary()},
    };
    // Seven steps for each of the two sessions, fourteen refusals in all. Each must end the
    // payment with "force_exit" and echo the session's own logon_id. Each request gets a deep copy
    // of the step's fields, because action() writes into what it is given and the table is reused
    // for the second session.
    for (const Session* session : {&first, &second}) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(session == &first ? "the paying session: " : "the other session: ") + s.name);
            Value params = action(*session, s.type, s.method, s.fields.deepCopy());
            Value refused = s.cardService ? card(params) : gateway(params);
            EXPECT_EQ(refused["success"].stringValue(), "false");
            EXPECT_EQ(refused["status"].stringValue(), "force_exit") << "the payment ends";
            EXPECT_EQ(refused["msg"].stringValue(), "没有可支付的交易。");
            EXPECT_EQ(refused["logon_id"].stringValue(), session->logonId);
        }
    }
    EXPECT_EQ(validate({number}, sidOf(kKitBuyer))["biztype"].stringValue(), "confirm") << "handed over again: a receipt";
    // Comparing the whole account as JSON text catches a change to any field, not only the balance
    // and coupon.
    EXPECT_EQ(JSON::write(account()), JSON::write(balanceAfter)) << "no fund taken by a refused step";
    // Only the kit's charge is recorded for this trade, with a positive amount, and it is the only
    // charge in the whole marketplace.
    auto charges = market->chargesOf(tid);
    ASSERT_EQ(charges.size(), 1u) << "one charge for the paid trade";
    EXPECT_EQ(charges[0]["cashier"].stringValue(), "kit");
    EXPECT_GT(charges[0]["fen"].longLongValue(), 0);
    EXPECT_EQ(market->chargesOf().size(), 1u);
}

// A kit cashier opened before the trade is paid at the web cashier must then refuse to pay it,
// leaving the single web charge.
TEST_F(PaymentKitServer, ATradePaidAtTheWebCashierIsRefusedByAnOpenKitCashier) {
    const std::string number = waitingTrade(kKitBuyer, kKitCheapItem);
    Session session = verifiedSession({number});
    const std::string sid = sidOf(kKitBuyer);
    TestHTTPRequest submit;
    submit.method = "POST";
    submit.target = submit.path = "/w/pay_submit.do";
    submit.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    submit.body = "trade_nos=" + number + "&s_id=" + sid;
    // The web cashier answers its form with a redirect, and the trade is then awaiting receipt.
    EXPECT_EQ(market->respond(Host::Web, submit).status, 302);
    EXPECT_EQ(tradeStatus(number), "WAIT_BUYER_CONFIRM_GOODS");
    // The web cashier's form sent twice (a second tab) charges nothing more.
    EXPECT_EQ(market->respond(Host::Web, submit).status, 302);

    Value refused = gateway(action(session, "cashier", "pay",
                                   Value::dictionary({{"cardid", Value(kKitDebitCard)}, {"coupon", Value("true")}, {"pwd", Value(kKitPayPassword)}})));
    EXPECT_EQ(refused["status"].stringValue(), "force_exit");
    EXPECT_EQ(refused["msg"].stringValue(), "没有可支付的交易。");
    // The refused kit payment leaves the coupon at 1000 fen.
    EXPECT_EQ(account()["coupon"].longLongValue(), 1000) << "the red packet stays";
    auto charges = market->chargesOf(number.substr(1));
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0]["cashier"].stringValue(), "web");
    // The web charge is the cheap item's full ¥39.00, that is 3900 fen.
    EXPECT_EQ(charges[0]["fen"].longLongValue(), 3900);
}
