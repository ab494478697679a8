// The payment kit's servers: the gateway ("/gateway.do", a JSON envelope whose "data" →
// "params" carries the action; answered under "data" → "params") and the card service
// ("/pad/padpci.htm", the action as "requestData" of a form; answered as a whole), both over
// HTTPS with the certificate kept in the state. Every user of the catalogue has a payment
// account (balance, red-packet coupon, points and two saved cards, Catalogue.json's
// "payment"), kept in the state from its first use. A payment settles the trades exactly as
// the web cashier does (settleAtCashier).
#include <filesystem>

#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/AtomicFile.h"
#include <set>

#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

// Each payment host answers only its own path; any other path gets 404 before the method is even
// checked.
constexpr const char* kKitGatewayPath = "/gateway.do";
constexpr const char* kKitCardPath = "/pad/padpci.htm";
// A gateway request whose data names a namespace must name this one; a request naming none is
// accepted. The namespace and version are echoed in every gateway answer.
constexpr const char* kKitNamespace = "com.coinwell.vexopad";
constexpr const char* kKitApiVersion = "1.0.0";
// File name, inside the data folder, that loadPaymentCertificate writes the certificate PEM to.
constexpr const char* kKitCertificateFile = "payment-certificate.pem";
// The answers' status codes the kit acts on, and the marketplace's own for other failures.
constexpr const char* kKitPaymentResult = "payment_result";
// Refusals shown in place, without ending the payment: input errors from kitInputFailure, plus the
// card-number and setting refusals.
constexpr const char* kKitNotPop = "not_pop_type";
// validate answers initial_invalid when the terminal is not yet proven for the account (a password
// step must follow) and initial_valid when it is.
constexpr const char* kKitInitialInvalid = "initial_invalid";
constexpr const char* kKitInitialValid = "initial_valid";
// Sent by validate, with success "true", when the tid is unknown to the terminal records; no
// session is made.
constexpr const char* kKitTidRefresh = "tid_refresh_invalid";
// Ends the payment: the session is unknown or unverified, the trades no longer wait, or the login
// has expired.
constexpr const char* kKitForceExit = "force_exit";
// The chosen or newly added card can no longer be used, and the cashier must start over.
constexpr const char* kKitResetCashier = "reset_cashier";
// mix_pay_illegal is answered by card.sign for a new credit card with funds ticked;
// mix_oldcard_pay_illegal by cashier.pay for a saved one.
constexpr const char* kKitMixPayIllegal = "mix_pay_illegal";
constexpr const char* kKitMixOldCardIllegal = "mix_oldcard_pay_illegal";
constexpr const char* kKitPayFailed = "pay_failed";
// Answered with HTTP 400 for a wrong method, unparsable JSON or a missing action. An unknown
// action instead comes back as 200 with unknown_action.
constexpr const char* kKitBadRequest = "err_request";
constexpr const char* kKitUnknownAction = "unknown_action";
// The cashier's words for trades that no longer wait for payment: none, or not all of them.
constexpr const char* kKitNothingToPay = "没有可支付的交易。";
constexpr const char* kKitTradeChanged = "交易状态已改变，请刷新后再试。";
// What the state keeps: accounts by nick, payment sessions and terminals by id.
constexpr const char* kKitAccountKind = "payAccount";
// Session and terminal records are keyed by random hex ids; accounts by nick.
constexpr const char* kKitSessionKind = "paySession";
constexpr const char* kKitTerminalKind = "payTerminal";
// With the small-amount setting on, payments up to this many fen need no password.
constexpr int64_t kKitNoPasswordLimitFen = 20000;
// A saved debit card paying more than this many fen asks for an SMS code.
constexpr int64_t kKitSMSLimitFen = 50000;
// New card numbers the issuing bank refuses start with this.
constexpr const char* kKitRefusedPrefix = "6299";
constexpr const char* kKitCardholderName = "持卡人";

// The quick banks: code, name, tip, and the discount each offers on credit cards (reduce
// the amount by "reduceamt" from "baseline" on), or none.
struct KitBank {
    const char* code;
    const char* name;
    const char* tip;
    const char* reduce;    // yuan, "" without a discount
    const char* baseline;  // yuan
};
// The order here is the order of the bank list sent to the kit. Only the last entry carries a
// discount: 5.00 off a credit share of at least 100.00.
constexpr KitBank kKitBanks[] = {
    {"ICBC", "中国工商银行", "储蓄卡、信用卡", "", ""},
    {"ABC", "中国农业银行", "储蓄卡", "", ""},
    {"CCB", "中国建设银行", "储蓄卡、信用卡", "", ""},
    {"COMM", "交通银行", "储蓄卡、信用卡", "", ""},
    {"CMB", "招商银行", "信用卡满100元立减5元", "5.00", "100.00"},
};

// Linear lookup by exact code. Unknown codes give nullptr, which verifyCardNumber and
// cardAgreement refuse and the discount helpers treat as no discount.
const KitBank* kitBank(const std::string& code) {
    for (const KitBank& bank : kKitBanks)
        if (code == bank.code) return &bank;
    return nullptr;
}

// Callers build this only for a bank whose reduce is not empty, since the description joins the
// name with baseline and reduce.
Value kitDiscountOf(const KitBank& bank) {
    return Value::dictionary({{"cardtype", Value("credit")},
                              {"type", Value("reduce")},
                              {"name", Value(std::string(bank.name) + "立减")},
                              {"description", Value(std::string(bank.name) + "信用卡满" + bank.baseline + "元立减" + bank.reduce + "元")},
                              {"reduceamt", Value(bank.reduce)},
                              {"baseline", Value(bank.baseline)}});
}

// Fen the bank takes off a credit card's share (0 without a discount or below its baseline).
int64_t kitDiscountFen(const std::string& bankCode, const std::string& cardType, int64_t cardFen) {
    // Debit cards, unknown banks and banks with an empty reduce give nothing.
    const KitBank* bank = kitBank(bankCode);
    if (!bank || !*bank->reduce || cardType != "credit") return 0;
    // For example, with the discount bank, a credit share of 10000 fen (100.00) or more takes 500
    // off, while 9999 fen takes nothing.
    return cardFen >= fenOf(bank->baseline) ? fenOf(bank->reduce) : 0;
}

// Both hex cases are accepted. A '%' not followed by two hex digits is kept as it stands, and '+'
// is not turned into a space.
std::string kitPercentDecoded(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hex(text[i + 1]), low = hex(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The order information of the initial request: key="value" pairs joined by "&".
std::map<std::string, std::string> kitOrderInfo(const std::string& encoded) {
    std::map<std::string, std::string> info;
    for (const std::string& pair : splitList(kitPercentDecoded(encoded), "&")) {
        auto equals = pair.find('=');
        if (equals == std::string::npos) continue;
        std::string value = pair.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        info[pair.substr(0, equals)] = value;
    }
    return info;
}

// An empty text is not all digits, so empty CVV2, expiry and mobile fields fail their checks.
bool kitAllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The check digit rule card numbers follow.
bool kitLuhnValid(const std::string& number) {
    int sum = 0;
    bool doubled = false;
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        int digit = *it - '0';
        if (doubled && (digit *= 2) > 9) digit -= 9;
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

// Only the exact text "true" counts; a JSON boolean true or "1" reads as off.
bool kitFlag(const Value& params, const char* key) { return textOf(params[key]) == "true"; }

std::string kitMaskedMobile(const std::string& mobile) {
    // An 11-character mobile keeps its first three and last four, for example 13812345678 becomes
    // 138****5678; other lengths are shown whole.
    return mobile.size() == 11 ? mobile.substr(0, 3) + "****" + mobile.substr(7) : mobile;
}

std::string kitSMSTip(const Value& account) {
    // The tip shows LocalMarketplace::kPaymentSMSCode, the one code every SMS and
    // one-time-password check here accepts.
    return "校验码已发送至手机" + kitMaskedMobile(textOf(account["mobile"])) + "（本地演示市场的校验码：" +
           LocalMarketplace::kPaymentSMSCode + "）";
}

Value kitFailure(const std::string& status, const std::string& message) {
    // success is the text "false", not a boolean, as in every answer of this kit.
    return Value::dictionary({{"success", Value("false")}, {"status", Value(status)}, {"msg", Value(message)}});
}

// A refusal of typed inputs: shown at the fields ("pwd", "sms", "otp", "cvv2", ...).
Value kitInputFailure(const std::vector<std::pair<std::string, std::string>>& errors) {
    Value list = Value::array();
    for (const auto& [type, message] : errors) list.addObject(Value::dictionary({{"type", Value(type)}, {"msg", Value(message)}}));
    Value answer = kitFailure(kKitNotPop, errors.empty() ? std::string() : errors.front().second);
    answer.setObjectForKey(list, "errlist");
    return answer;
}

// How the amount is shared out, in the order the cashier's funds panel takes the funds:
// coupon, points, balance; what is left goes to a card.
struct KitShares {
    // Amounts in fen. card is what is left after the ticked funds.
    int64_t coupon = 0, points = 0, balance = 0, card = 0;
};

// Each ticked fund covers what the earlier ones left, and the first fund that covers it all ends
// the walk. For example, with fee 10000, coupon 500, pointsValue 2000 and balance 3000 all ticked,
// the shares are coupon 500, points 2000, balance 3000 and card 4500.
KitShares kitShares(int64_t fee, const Value& account, bool useBalance, bool useCoupon, bool usePoints) {
    KitShares shares;
    int64_t left = fee, rest = 0;
    // With no fund ticked, the card takes the whole fee and the account is not read.
    if (!useBalance && !useCoupon && !usePoints) {
        shares.card = fee;
        return shares;
    }
    auto take = [&](int64_t available, int64_t& share) -> bool {
        // base is the fee for the first fund tried and the remainder after that. A fund of 0
        // leaves the remainder unchanged and takes a share of 0.
        int64_t base = rest > 0 ? rest : fee;
        if (available >= base) {
            share = base;
            left = 0;
            return true;
        }
        rest = base - available;
        left = rest;
        share = available;
        return false;
    };
    if (useCoupon && take(integerOf(account["coupon"]), shares.coupon)) return shares;
    if (usePoints && take(integerOf(account["pointsValue"]), shares.points)) return shares;
    if (useBalance) take(integerOf(account["balance"]), shares.balance);
    shares.card = left;
    return shares;
}

}  // namespace

// The operations, one function each, on the session of the request.
struct MarketplacePaymentKit {
    // The context of one request. session and account are loaded for every step but validate, and
    // changes to them reach the store only through saveSession and saveAccount.
    struct Call {
        LocalMarketplace& market;
        LocalMarketplace::Host host;
        Value params;
        std::string sessionId;
        Value session;  // the payment session's record, nil for the initial request
        // The payment account of the session's nick, as paymentAccountOf returns it.
        Value account;
    };
    using Operation = Value (*)(Call&);

    static MarketplaceStore& store(Call& call) { return *call.market.store_; }

    // The catalogue user whose nick is the session's, or nil. It is needed by cashierLines and
    // settleAtCashier.
    static Value userOf(Call& call) {
        for (const Value& user : listOf(call.market.catalogue_["users"]))
            if (textOf(user["nick"]) == textOf(call.session["nick"])) return user;
        return Value();
    }

    // Sessions are stored under their random id and owned by the payer's user id.
    static bool saveSession(Call& call) {
        return bool(store(call).put(kKitSessionKind, call.sessionId, textOf(call.session["userId"]), call.session));
    }
    static bool saveAccount(Call& call) {
        return bool(store(call).put(kKitAccountKind, textOf(call.session["nick"]), textOf(call.session["userId"]), call.account));
    }

    // Summed from cashierLines on every call, so the amount follows the trades' current state
    // rather than the one at validate, whatever each line's status.
    static int64_t sessionFee(Call& call) {
        int64_t fee = 0;
        for (const auto& line : call.market.cashierLines(sessionNumbers(call), userOf(call))) fee += line.fen;
        return fee;
    }
    static std::vector<std::string> sessionNumbers(Call& call) {
        std::vector<std::string> numbers;
        for (const Value& number : listOf(call.session["numbers"])) numbers.push_back(textOf(number));
        return numbers;
    }
    // An empty pwd never matches, even against an empty stored payPassword.
    static bool passwordMatches(Call& call) {
        return !textOf(call.params["pwd"]).empty() && textOf(call.params["pwd"]) == textOf(call.account["payPassword"]);
    }
    // Looks up a saved card by the kit's cardid; nil when the account has no such card.
    static Value savedCard(Call& call, const std::string& cardId) {
        for (const Value& card : listOf(call.account["cards"]))
            if (textOf(card["cardid"]) == cardId) return card;
        return Value();
    }
    // A successful answer about a card: its bank, number and kind, then the step's own fields.
    static Value cardAnswerFor(const Value& card, std::initializer_list<std::pair<const char*, Value>> more = {}) {
        Value answer = Value::dictionary({{"success", Value("true")},
                                          {"bankcode", card["bankcode"]},
                                          {"bankname", card["bankname"]},
                                          {"cardid", card["cardid"]},
                                          {"cardtype", card["cardtype"]}});
        for (const auto& [key, value] : more) answer.setObjectForKey(value, key);
        return answer;
    }
    // The cashier's view of a saved card. instname gets the card's tail appended in brackets, and
    // a discount is attached only to a credit card of the discount bank.
    static Value cardRecord(const Value& card) {
        Value record = Value::dictionary({{"bankname", card["bankname"]},
                                          {"bankcode", card["bankcode"]},
                                          {"cardid", card["cardid"]},
                                          {"instname", Value(textOf(card["instname"]) + "(尾号" + textOf(card["tail"]) + ")")},
                                          {"cardtype", card["cardtype"]}});
        if (const KitBank* bank = kitBank(textOf(card["bankcode"])); bank && *bank->reduce && textOf(card["cardtype"]) == "credit")
            record.setObjectForKey(kitDiscountOf(*bank), "discount");
        return record;
    }
    // Each bank's entry lists its discount under "discounts" only when it has one.
    static Value bankList() {
        Value banks = Value::array();
        for (const KitBank& bank : kKitBanks) {
            Value entry = Value::dictionary({{"bankname", Value(bank.name)}, {"bankcode", Value(bank.code)}, {"banktip", Value(bank.tip)}});
            if (*bank.reduce) entry.setObjectForKey(Value::array({kitDiscountOf(bank)}), "discounts");
            banks.addObject(entry);
        }
        return banks;
    }
    static bool needsPassword(Call& call, int64_t fee) {
        // The password is skipped only when the small-amount setting is on and the fee is at most
        // 20000 fen. For example, 20000 needs none and 20001 needs one.
        return !(call.account["noPassword"].boolValue() && fee <= kKitNoPasswordLimitFen);
    }

    // ----- the identity check

    static Value validate(Call& call) {
        // The kit sends the merchant's order string; its trade_no lists the trades separated by
        // ';' and its extern_token is the web login.
        auto info = kitOrderInfo(textOf(call.params["orderInfo"]));
        std::vector<std::string> numbers = splitList(info["trade_no"], ";");
        if (numbers.empty()) return kitFailure(kKitForceExit, "订单信息不完整，请重新发起付款。");
        LocalMarketplace& market = call.market;
        // The payer is whoever the marketplace's "sid" login token names; an expired or unknown
        // token ends the payment.
        Value user = market.sessionUser("sid", info["extern_token"]);
        if (user.isNil()) return kitFailure(kKitForceExit, "登录信息已过期，请重新登录后再付款。");
        auto lines = market.cashierLines(numbers, user);
        // Any number that yields no cashier line makes the whole request fail as nothing to pay.
        if (lines.size() != numbers.size()) return kitFailure(kKitForceExit, kKitNothingToPay);
        size_t waitingPay = 0, waitingReceipt = 0;
        for (const auto& line : lines) {
            if (line.status == "WAIT_BUYER_PAY") ++waitingPay;
            else if (line.status == "WAIT_BUYER_CONFIRM_GOODS" && !line.flight) ++waitingReceipt;
        }
        // All lines must wait for payment, or all must wait for receipt on non-flight trades; a
        // mix is refused. The message is "nothing to pay" when no line is in either state and
        // "trade changed" otherwise.
        if (waitingPay != lines.size() && waitingReceipt != lines.size())
            return kitFailure(kKitForceExit, waitingPay == 0 && waitingReceipt == 0 ? kKitNothingToPay : kKitTradeChanged);
        const std::string nick = textOf(user["nick"]);
        call.session = Value::dictionary({{"nick", Value(nick)}, {"userId", user["userId"]}});
        call.account = market.paymentAccountOf(nick);
        // A catalogue user without a "payment" entry has no account, and the payment ends.
        if (call.account.isNil()) return kitFailure(kKitForceExit, "该账户未开通快捷支付。");

        // The terminal: handed out on a first request; one this service does not know makes the
        // kit drop its own and ask again.
        std::string tid = textOf(call.params["tid"]);
        // A tid that was sent but is not stored answers tid_refresh with success "true"; the kit
        // then retries without one.
        if (!tid.empty() && !store(call).record(kKitTerminalKind, tid))
            return Value::dictionary({{"success", Value("true")}, {"status", Value(kKitTidRefresh)}});
        if (tid.empty()) {
            // A new terminal is stored with the kit's "key" and no owner before any session uses
            // it.
            tid = "T" + LocalMarketplace::randomHex(8);
            if (!store(call).put(kKitTerminalKind, tid, "", Value::dictionary({{"key", Value(textOf(call.params["key"]))}})))
                return kitFailure(kKitForceExit, "服务暂时不可用，请稍后再试。");
        }
        bool trusted = false;
        // A terminal is trusted when an earlier proveIdentity added it to this account. The
        // session then starts verified, and the status tells the kit no password step is needed.
        for (const Value& known : listOf(call.account["terminals"])) trusted = trusted || textOf(known) == tid;
        call.sessionId = LocalMarketplace::randomHex(16);
        Value numberList = Value::array();
        for (const auto& number : numbers) numberList.addObject(Value(number));
        // A receipt session confirms delivery rather than paying; pay routes it to confirmReceipt
        // and balance omits the funds.
        const bool receipt = waitingReceipt == lines.size();
        call.session.setObjectForKey(Value(textOf(call.account["logonId"])), "logonId");
        call.session.setObjectForKey(Value(tid), "tid");
        call.session.setObjectForKey(numberList, "numbers");
        call.session.setObjectForKey(Value(receipt), "receipt");
        call.session.setObjectForKey(Value(trusted), "verified");
        // The session exists only once saved; its id, logon_id and tid must accompany every later
        // step.
        if (!saveSession(call)) return kitFailure(kKitForceExit, "服务暂时不可用，请稍后再试。");
        return Value::dictionary({{"success", Value("true")},
                                  {"status", Value(trusted ? kKitInitialValid : kKitInitialInvalid)},
                                  {"session", Value(call.sessionId)},
                                  {"logon_id", call.account["logonId"]},
                                  {"tid", Value(tid)},
                                  {"biztype", Value(receipt ? "confirm" : "trade")},
                                  {"is_mobile", Value("true")},
                                  {"otpcode", Value("false")},
                                  {"smstip", Value(kitSMSTip(call.account))}});
    }

    // The pay password with the SMS code (or alone): the identity is proven on this terminal.
    static Value verifyPassword(Call& call) {
        std::vector<std::pair<std::string, std::string>> errors;
        // Both the password and the SMS code are checked every time, so one answer can report both
        // fields.
        if (!passwordMatches(call)) errors.push_back({"pwd", "支付密码不正确，请重新输入。"});
        if (call.params.objectForKey("smscode").isNil() || textOf(call.params["smscode"]) != LocalMarketplace::kPaymentSMSCode)
            errors.push_back({"sms", "短信校验码不正确，请重新输入。"});
        if (!errors.empty()) return kitInputFailure(errors);
        // nopwd tells the kit whether the small-amount setting is already on.
        return proveIdentity(call, Value::dictionary({{"success", Value("true")},
                                                       {"nopwd", Value(call.account["noPassword"].boolValue() ? "true" : "false")}}));
    }
    static Value verifyOneTimePassword(Call& call) {
        std::vector<std::pair<std::string, std::string>> errors;
        // The password is optional here only for a session already verified; when sent, it must
        // match.
        if (!call.params.objectForKey("pwd").isNil() && !passwordMatches(call)) errors.push_back({"pwd", "支付密码不正确，请重新输入。"});
        if (call.params.objectForKey("pwd").isNil() && !call.session["verified"].boolValue())
            errors.push_back({"pwd", "请先输入支付密码。"});
        // The one-time password is compared with the same fixed SMS code.
        if (textOf(call.params["otpcode"]) != LocalMarketplace::kPaymentSMSCode) errors.push_back({"otp", "动态口令不正确，请重新输入。"});
        if (!errors.empty()) return kitInputFailure(errors);
        return proveIdentity(call, Value::dictionary({{"success", Value("true")}}));
    }
    // Marks the session verified and moves its tid to the end of the account's terminal list
    // without duplicating it. The next validate from this terminal then starts verified.
    static Value proveIdentity(Call& call, Value answer) {
        call.session.setObjectForKey(Value(true), "verified");
        Value terminals = Value::array();
        const std::string tid = textOf(call.session["tid"]);
        for (const Value& known : listOf(call.account["terminals"]))
            if (textOf(known) != tid) terminals.addObject(known);
        terminals.addObject(Value(tid));
        call.account.setObjectForKey(terminals, "terminals");
        if (!saveSession(call) || !saveAccount(call)) return kitFailure(kKitPayFailed, "服务暂时不可用，请稍后再试。");
        return answer;
    }
    static Value setNoPassword(Call& call) {
        // Changing the setting needs a verified session, even though this initial.* action may run
        // before verification.
        if (!call.session["verified"].boolValue()) return kitFailure(kKitNotPop, "请先完成安全认证。");
        const std::string choice = textOf(call.params["nopwd"]);
        // Only "open" or "close" is accepted; the choice applies to the whole account, not only to
        // this session.
        if (choice != "open" && choice != "close") return kitFailure(kKitNotPop, "请选择是否开通小额免密支付。");
        call.account.setObjectForKey(Value(choice == "open"), "noPassword");
        if (!saveAccount(call)) return kitFailure(kKitNotPop, "服务暂时不可用，请稍后再试。");
        return Value::dictionary({{"success", Value("true")}, {"otpcode", Value("false")}, {"pwd", Value("true")}});
    }

    // ----- the cashier

    static Value balance(Call& call) {
        // Unlike settle, the fee here sums every line the numbers yield, whatever its status.
        auto lines = call.market.cashierLines(sessionNumbers(call), userOf(call));
        if (lines.empty()) return kitFailure(kKitForceExit, kKitNothingToPay);
        int64_t fee = 0;
        std::set<std::string> sellers;  // a trade and its insurance are paid to one seller
        for (const auto& line : lines) {
            fee += line.fen;
            sellers.insert(line.seller);
        }
        std::string goods = lines.front().title;
        if (lines.size() > 1) goods += " 等" + std::to_string(lines.size()) + "笔订单";
        const bool receipt = call.session["receipt"].boolValue();
        Value answer = Value::dictionary({{"success", Value("true")},
                                          {"logon_id", call.account["logonId"]},
                                          {"goodsname", Value(goods)},
                                          {"merchantname", Value(sellers.size() > 1 ? "多个卖家" : lines.front().seller)},
                                          {"paytype", Value(receipt ? "confirm" : "trade")},
                                          {"tradefee", Value(yuan(fee))},
                                          {"pwd", Value(receipt || needsPassword(call, fee) ? "true" : "false")},
                                          {"nopwdtip", Value(call.account["noPassword"].boolValue() ? "true" : "false")}});
        // Receipt sessions get no funds, cards or banks.
        if (receipt) return answer;
        // Balance is always offered, unticked. Coupon is offered ticked and points unticked, each
        // only when positive.
        answer.setObjectForKey(Value::dictionary({{"money", Value(yuan(integerOf(call.account["balance"])))}, {"checked", Value("false")}}),
                               "balance");
        if (integerOf(call.account["coupon"]) > 0)
            answer.setObjectForKey(Value::dictionary({{"money", Value(yuan(integerOf(call.account["coupon"])))}, {"checked", Value("true")}}),
                                   "coupon");
        if (integerOf(call.account["points"]) > 0)
            answer.setObjectForKey(Value::dictionary({{"money", Value(yuan(integerOf(call.account["pointsValue"])))},
                                                      {"count", Value(std::to_string(integerOf(call.account["points"])))},
                                                      {"checked", Value("false")}}),
                                   "point");
        // The saved-card list is built the same way as cashier.getCardList builds it.
        answer.setObjectForKey(cardList(call)["cardlist"], "cardlist");
        answer.setObjectForKey(bankList(), "banklist");
        answer.setObjectForKey(Value("true"), "bankdiscount");
        return answer;
    }
    static Value cardList(Call& call) {
        Value cards = Value::array();
        for (const Value& card : listOf(call.account["cards"])) cards.addObject(cardRecord(card));
        return Value::dictionary({{"success", Value("true")}, {"cardlist", cards}});
    }
    static Value banks(Call&) { return Value::dictionary({{"success", Value("true")}, {"banklist", bankList()}}); }

    // The result of a payment: the funds taken, the trades settled as at the web cashier.
    static Value settle(Call& call, bool useBalance, bool useCoupon, bool usePoints, const Value& card) {
        // Charges only for what settleAtCashier actually settles. The shares are first checked on
        // the lines still waiting for payment, then worked out again over the settled ones.
        Value user = userOf(call);
        auto numbers = sessionNumbers(call);
        auto lines = call.market.cashierLines(numbers, user);
        int64_t fee = 0;
        for (const auto& line : lines)
            if (line.status == "WAIT_BUYER_PAY") fee += line.fen;
        KitShares shares = kitShares(fee, call.account, useBalance, useCoupon, usePoints);
        // Checked before settling, so no trade changes state when the funds fall short and no card
        // was given.
        if (shares.card > 0 && card.isNil()) return kitFailure(kKitPayFailed, "余额不足，请选择一张银行卡付款。");
        // The same call confirmReceipt makes with true; it returns the numbers it settled, here
        // marked as paid through the kit.
        auto done = call.market.settleAtCashier(numbers, user, false, "kit");
        Value answer = Value::dictionary({{"status", Value(kKitPaymentResult)},
                                          {"logon_id", call.account["logonId"]},
                                          {"device", Value("本机")},
                                          {"successcount", Value(std::to_string(done.size()))},
                                          {"failedcount", Value(std::to_string(numbers.size() - done.size()))}});
        // When nothing was settled, the account is not touched and the pending step stays in the
        // session.
        if (done.empty()) {
            answer.setObjectForKey(Value("false"), "success");
            answer.setObjectForKey(Value("付款未完成：交易状态已改变，请刷新后再试。"), "msg");
            answer.setObjectForKey(Value(yuan(0)), "tradefee");
            return answer;
        }
        // Only what was settled is charged: the shares over the settled trades' amount.
        int64_t paid = 0;
        // Settled numbers are matched against a flight line's number and against any other line's
        // tid.
        for (const auto& line : lines)
            for (const auto& number : done)
                if ((line.flight ? line.number : line.tid) == number) paid += line.fen;
        // For example, if trades of 6000 and 4000 fen wait and only the first settles, paid is
        // 6000. With 3000 of balance ticked, the card share is 3000.
        shares = kitShares(paid, call.account, useBalance, useCoupon, usePoints);
        // The bank discount applies only to the card's share and is not taken from the account.
        const int64_t discount = card.isNil() ? 0 : kitDiscountFen(textOf(card["bankcode"]), textOf(card["cardtype"]), shares.card);
        call.account.setObjectForKey(Value(integerOf(call.account["coupon"]) - shares.coupon), "coupon");
        call.account.setObjectForKey(Value(integerOf(call.account["balance"]) - shares.balance), "balance");
        if (shares.points > 0) {
            int64_t value = integerOf(call.account["pointsValue"]), count = integerOf(call.account["points"]);
            // Points are used in proportion to the value taken, rounded down. For example, 200
            // points worth 2000 fen, with 500 fen used, gives 200*500/2000 = 50 points.
            int64_t used = value > 0 ? count * shares.points / value : 0;
            call.account.setObjectForKey(Value(value - shares.points), "pointsValue");
            call.account.setObjectForKey(Value(count - used), "points");
        }
        Value tips = Value::array();
        if (shares.coupon > 0) tips.addObject(Value::dictionary({{"tip", Value("红包抵扣¥" + yuan(shares.coupon))}}));
        if (shares.points > 0) tips.addObject(Value::dictionary({{"tip", Value("点数泉抵扣¥" + yuan(shares.points))}}));
        if (shares.balance > 0) tips.addObject(Value::dictionary({{"tip", Value("余额支付¥" + yuan(shares.balance))}}));
        if (shares.card > 0)
            tips.addObject(Value::dictionary({{"tip", Value(textOf(card["instname"]) + "(尾号" + textOf(card["tail"]) + ")支付¥" +
                                                            yuan(shares.card - discount))}}));
        if (discount > 0) tips.addObject(Value::dictionary({{"tip", Value("银行立减¥" + yuan(discount))}}));
        // Clearing the pending step keeps a repeated cashier.payment from settling again.
        call.session.setObjectForKey(Value(), "pending");
        if (!saveAccount(call) || !saveSession(call)) return kitFailure(kKitPayFailed, "服务暂时不可用，请稍后再试。");
        answer.setObjectForKey(Value("true"), "success");
        // tradefee is what was settled minus the bank's discount.
        answer.setObjectForKey(Value(yuan(paid - discount)), "tradefee");
        answer.setObjectForKey(tips, "tips");
        return answer;
    }

    // What a payment still needs, kept with the session until the next step.
    static Value pending(Call& call) { return call.session["pending"]; }
    // Stores the step that a later call must finish. If the session cannot be saved, a failure is
    // answered instead of the step's answer.
    static Value keepPending(Call& call, Value pendingStep, Value answer) {
        call.session.setObjectForKey(pendingStep, "pending");
        if (!saveSession(call)) return kitFailure(kKitPayFailed, "服务暂时不可用，请稍后再试。");
        return answer;
    }
    // Everything settle needs later: the step's kind, the card and which funds were ticked.
    static Value pendingFor(const std::string& step, const Value& card, bool useBalance, bool useCoupon, bool usePoints) {
        return Value::dictionary({{"step", Value(step)},
                                  {"card", card},
                                  {"balance", Value(useBalance)},
                                  {"coupon", Value(useCoupon)},
                                  {"point", Value(usePoints)}});
    }
    static Value settlePending(Call& call, const Value& step) {
        return settle(call, step["balance"].boolValue(), step["coupon"].boolValue(), step["point"].boolValue(), step["card"]);
    }

    static Value pay(Call& call) {
        // A receipt session confirms receipt whatever the parameters, and always with the
        // password.
        if (call.session["receipt"].boolValue()) return confirmReceipt(call);
        const int64_t fee = sessionFee(call);
        if (fee <= 0) return kitFailure(kKitForceExit, kKitNothingToPay);
        const bool onlyCard = kitFlag(call.params, "onlycardpay");
        // Without a pwd, the kit is asked for one when paying by card only or when needsPassword
        // holds. Otherwise the payment goes on without a password.
        if (textOf(call.params["pwd"]).empty()) {
            if (onlyCard || needsPassword(call, fee)) return Value::dictionary({{"success", Value("true")}, {"pwd", Value("true")}});
        } else if (!passwordMatches(call)) {
            return kitInputFailure({{"pwd", "支付密码不正确，请重新输入。"}});
        }
        // onlycardpay turns every fund off, so the card takes the whole fee.
        const bool useBalance = !onlyCard && kitFlag(call.params, "balance");
        const bool useCoupon = !onlyCard && kitFlag(call.params, "coupon");
        const bool usePoints = !onlyCard && kitFlag(call.params, "point");
        KitShares shares = kitShares(fee, call.account, useBalance, useCoupon, usePoints);
        Value card;
        if (!textOf(call.params["cardid"]).empty()) {
            card = savedCard(call, textOf(call.params["cardid"]));
            if (card.isNil()) return kitFailure(kKitResetCashier, "这张银行卡已不可用，请选择其他银行卡。");
        }
        // When the ticked funds cover the fee, the payment settles at once and no card is needed.
        if (shares.card == 0) return settle(call, useBalance, useCoupon, usePoints, Value());
        if (card.isNil()) return kitFailure(kKitPayFailed, "余额不足，请选择一张银行卡付款。");
        Value cardAnswer = cardAnswerFor(card);
        if (textOf(card["cardtype"]) == "credit") {
            // A credit card pays alone, after its security code and expiry are checked.
            if (useBalance || useCoupon || usePoints)
                return kitFailure(kKitMixOldCardIllegal, "信用卡不能与余额、红包或点数泉组合付款，是否用这张信用卡支付全部金额？");
            // The codes go to the card service as cashier.payment. The pending step has the funds
            // off, since a credit card pays alone.
            cardAnswer.setObjectForKey(Value("true"), "cvv2");
            cardAnswer.setObjectForKey(Value("true"), "validate");
            return keepPending(call, pendingFor("card", card, false, false, false), cardAnswer);
        }
        // A debit card paying more than 50000 fen waits for the SMS code; exactly 50000 settles at
        // once.
        if (shares.card > kKitSMSLimitFen) {
            cardAnswer.setObjectForKey(Value("true"), "smscode");
            cardAnswer.setObjectForKey(Value(kitSMSTip(call.account)), "smstip");
            return keepPending(call, pendingFor("sms", card, useBalance, useCoupon, usePoints), cardAnswer);
        }
        return settle(call, useBalance, useCoupon, usePoints, card);
    }

    // The next step of a payment the gateway asked more for: an SMS code, or the discount the
    // payer saw; on the card service, the card's security code and expiry.
    static Value payment(Call& call) {
        Value step = pending(call);
        const std::string kind = textOf(step["step"]);
        // The card service only finishes a credit card's "card" step.
        if (call.host == LocalMarketplace::Host::PaymentCard) {
            if (kind != "card") return kitFailure(kKitPayFailed, "没有等待校验的银行卡，请重新付款。");
            std::vector<std::pair<std::string, std::string>> errors;
            const std::string cvv2 = textOf(call.params["cvv2"]), validate = textOf(call.params["validate"]);
            if (cvv2.size() != 3 || !kitAllDigits(cvv2)) errors.push_back({"cvv2", "CVV2不正确，请重新输入。"});
            // Expiry is MMYY, and only the month 01 to 12 is checked; for example, "0916" gives
            // month 9.
            int64_t month = validate.size() == 4 && kitAllDigits(validate) ? integerOf(Value(validate.substr(0, 2))) : 0;
            if (month < 1 || month > 12) errors.push_back({"validate", "有效期不正确，请重新输入。"});
            if (!errors.empty()) return kitInputFailure(errors);
            Value card = step["card"];
            // The discount is worked out on the whole session fee, since a credit card pays alone.
            // For example, 12000 fen on the discount bank gives 500 off and a tradefee of 11500
            // fen.
            int64_t discount = kitDiscountFen(textOf(card["bankcode"]), textOf(card["cardtype"]), sessionFee(call));
            if (discount > 0) {
                const KitBank* bank = kitBank(textOf(card["bankcode"]));
                // With a discount, the payer is first shown the reduced amount. A later gateway
                // cashier.payment without smscode, now in step "discount", settles it.
                step.setObjectForKey(Value("discount"), "step");
                return keepPending(
                    call, step,
                    cardAnswerFor(card, {{"tradefee", Value(yuan(sessionFee(call) - discount))},
                                         {"tips", Value::array({Value::dictionary({{"tip", kitDiscountOf(*bank)["description"]}})})},
                                         {"discountdetail", Value::dictionary({{"discountamt", Value(yuan(discount))},
                                                                               {"discountdesc", kitDiscountOf(*bank)["description"]}})}}));
            }
            return settlePending(call, step);
        }
        // On the gateway, a request with smscode finishes a debit "sms" step; one without finishes
        // a "discount" step.
        if (!call.params.objectForKey("smscode").isNil()) {
            if (kind != "sms") return kitFailure(kKitPayFailed, "没有等待校验码的付款，请重新付款。");
            if (textOf(call.params["smscode"]) != LocalMarketplace::kPaymentSMSCode)
                return kitInputFailure({{"sms", "短信校验码不正确，请重新输入。"}});
            return settlePending(call, step);
        }
        if (kind != "discount") return kitFailure(kKitPayFailed, "没有等待确认的优惠，请重新付款。");
        return settlePending(call, step);
    }

    // Confirmation of receipt: the pay password, then the trades finished as at the web cashier.
    static Value confirmReceipt(Call& call) {
        // Confirmation always needs the password; the small-amount setting does not apply.
        if (!passwordMatches(call)) return kitInputFailure({{"pwd", "支付密码不正确，请重新输入。"}});
        auto numbers = sessionNumbers(call);
        auto done = call.market.settleAtCashier(numbers, userOf(call), true, "kit");
        // When nothing settles, the answer is a failure with the payment_result status rather than
        // force_exit.
        if (done.empty()) return Value::dictionary({{"success", Value("false")}, {"status", Value(kKitPaymentResult)},
                                                    {"msg", Value("确认收货未完成：交易状态已改变。")}, {"logon_id", call.account["logonId"]}});
        return Value::dictionary({{"success", Value("true")}, {"status", Value(kKitPaymentResult)}, {"logon_id", call.account["logonId"]}});
    }
    // Whatever the session, this always refuses; the message changes only when the session is a
    // receipt.
    static Value confirmWithCode(Call& call) {
        if (!call.session["receipt"].boolValue()) return kitFailure(kKitPayFailed, "没有等待确认收货的交易。");
        return kitFailure(kKitPayFailed, "确认收货无需短信校验码，请用支付密码确认。");
    }

    // ----- a new card

    static Value verifyCardNumber(Call& call) {
        const std::string number = textOf(call.params["cardno"]);
        // A card number must be 12 to 19 digits and pass the check-digit rule; the bank comes from
        // the sent bankcode, not from the number.
        if (number.size() < 12 || number.size() > 19 || !kitAllDigits(number) || !kitLuhnValid(number))
            return kitFailure(kKitNotPop, "卡号有误，请核对后重新输入。");
        const KitBank* bank = kitBank(textOf(call.params["bankcode"]));
        if (!bank) return kitFailure(kKitNotPop, "暂不支持该银行的银行卡，请换一张卡。");
        if (number.rfind(kKitRefusedPrefix, 0) == 0) return kitFailure(kKitNotPop, "发卡行拒绝了这张卡的快捷支付，请换一张卡。");
        // The card's kind is read from its first digit: 4 or 5 is credit, anything else debit.
        const bool credit = number[0] == '4' || number[0] == '5';
        const bool useBalance = kitFlag(call.params, "balance"), useCoupon = kitFlag(call.params, "coupon"),
                   usePoints = kitFlag(call.params, "point");
        // The tradefee shown is the card's share after the ticked funds.
        KitShares shares = kitShares(sessionFee(call), call.account, useBalance, useCoupon, usePoints);
        // A temporary index that the kit sends back as cardno in card.sign; the full number lives
        // only in the pending step.
        const std::string index = "N" + LocalMarketplace::randomHex(6);
        Value card = Value::dictionary({{"cardid", Value(index)},
                                        {"number", Value(number)},
                                        {"tail", Value(number.substr(number.size() - 4))},
                                        {"bankcode", Value(bank->code)},
                                        {"bankname", Value(bank->name)},
                                        {"instname", Value(std::string(bank->name) + (credit ? "信用卡" : "储蓄卡"))},
                                        {"cardtype", Value(credit ? "credit" : "debit")}});
        // The mobile is always asked for; CVV2 and expiry only for a credit card.
        auto input = [](const char* tip, bool shown) {
            return Value::dictionary({{"tip", Value(tip)}, {"display", Value(shown ? "true" : "false")}});
        };
        Value answer = Value::dictionary(
            {{"success", Value("true")},
             {"bankname", Value(bank->name)},
             {"bankcode", Value(bank->code)},
             {"cardtype", Value(credit ? "credit" : "debit")},
             {"cardno", Value(index)},
             {"savecard", Value("true")},
             {"needinput", Value::dictionary({{"bankmobile", input("请输入在银行预留的手机号码", true)},
                                              {"cvv2", input("信用卡背面签名栏末三位数字", credit)},
                                              {"validate", input("信用卡正面的有效期，如 09/16 填 0916", credit)},
                                              {"username", input("持卡人姓名", false)},
                                              {"certno", input("证件号码", false)},
                                              {"pwd", input("支付密码", false)}})},
             {"tradefee", Value(yuan(shares.card))},
             {"tips", Value::array({Value::dictionary({{"tip", Value("添加后的银行卡可在下次付款时直接使用。")}})})}});
        // The discount shown is worked out on the card's share.
        if (int64_t discount = kitDiscountFen(bank->code, credit ? "credit" : "debit", shares.card))
            answer.setObjectForKey(Value::dictionary({{"discountamt", Value(yuan(discount))},
                                                      {"discountdesc", kitDiscountOf(*bank)["description"]}}),
                                   "discountdetail");
        return keepPending(call, pendingFor("newcard", card, useBalance, useCoupon, usePoints), answer);
    }
    static Value cardAgreement(Call& call) {
        // The card's kind is reported as debit only for exactly "debit"; anything else reads as
        // credit.
        const KitBank* bank = kitBank(textOf(call.params["bankcode"]));
        if (!bank) return kitFailure(kKitNotPop, "暂不支持该银行的银行卡。");
        return Value::dictionary({{"success", Value("true")},
                                  {"bankname", Value(bank->name)},
                                  {"bankcode", Value(bank->code)},
                                  {"cardindex", Value(textOf(call.params["cardindex"]))},
                                  {"cardtype", Value(textOf(call.params["cardtype"]) == "debit" ? "debit" : "credit")},
                                  {"protocol", Value(std::string("《快捷支付服务协议》\n本协议是您与本地演示市场的支付服务之间就") + bank->name +
                                                     "银行卡快捷支付所订立的协议。付款时只需输入支付密码和短信校验码，"
                                                     "资金由发卡行直接划付。本市场的一切交易均为演示，不涉及真实资金。")}});
    }
    // Two calls. Without smscode, the card's inputs are checked and the step becomes "signed".
    // With smscode, the code is checked and the payment settles, or a credit card with funds
    // ticked waits at "verified".
    static Value signCard(Call& call) {
        Value step = pending(call);
        const std::string kind = textOf(step["step"]);
        Value card = step["card"];
        if (!call.params.objectForKey("smscode").isNil()) {
            if (kind != "signed") return kitFailure(kKitResetCashier, "银行卡信息已失效，请重新添加。");
            if (textOf(call.params["smscode"]) != LocalMarketplace::kPaymentSMSCode)
                return kitInputFailure({{"sms", "短信校验码不正确，请重新输入。"}});
            // A verified credit card with funds ticked: it may pay the whole sum alone.
            const bool mixed = step["balance"].boolValue() || step["coupon"].boolValue() || step["point"].boolValue();
            if (textOf(card["cardtype"]) == "credit" && mixed) {
                step.setObjectForKey(Value("verified"), "step");
                return keepPending(call, step,
                                   kitFailure(kKitMixPayIllegal, "信用卡不能与余额、红包或点数泉组合付款，是否用这张信用卡支付全部金额？"));
            }
            return settleNewCard(call, step);
        }
        // The step must be a new card's, and cardno must be the temporary index that
        // verifyCardNumber handed out.
        if (kind != "newcard" || textOf(call.params["cardno"]) != textOf(card["cardid"]))
            return kitFailure(kKitResetCashier, "银行卡信息已失效，请重新添加。");
        Value input = call.params["needinput"];
        std::vector<std::pair<std::string, std::string>> errors;
        const std::string mobile = textOf(input["bankmobile"]);
        // The mobile must be 11 digits and equal to the account's own mobile.
        if (mobile.size() != 11 || !kitAllDigits(mobile)) errors.push_back({"bankmobile", "手机号码应为11位数字。"});
        else if (mobile != textOf(call.account["mobile"])) errors.push_back({"bankmobile", "手机号码与银行预留的不一致。"});
        if (textOf(card["cardtype"]) == "credit") {
            const std::string cvv2 = textOf(input["cvv2"]), validate = textOf(input["validate"]);
            if (cvv2.size() != 3 || !kitAllDigits(cvv2)) errors.push_back({"cvv2", "CVV2不正确，请重新输入。"});
            // Only the form of the expiry (four digits) is checked here, not the month.
            if (validate.size() != 4 || !kitAllDigits(validate)) errors.push_back({"validate", "有效期不正确，请重新输入。"});
        }
        if (!errors.empty()) return kitInputFailure(errors);
        // Every new card is verified by its SMS code before it pays.
        step.setObjectForKey(Value(kitFlag(call.params, "savecard")), "save");
        step.setObjectForKey(Value("signed"), "step");
        return keepPending(call, step,
                           cardAnswerFor(card, {{"smscode", Value("true")}, {"smstip", Value(kitSMSTip(call.account))}}));
    }
    static Value payFullUsingCard(Call& call) {
        Value step = pending(call);
        if (textOf(step["step"]) != "verified") return kitFailure(kKitResetCashier, "银行卡信息已失效，请重新添加。");
        // Turns the funds off in a step that reached "verified", so the new credit card pays the
        // whole amount.
        step.setObjectForKey(Value(false), "balance");
        step.setObjectForKey(Value(false), "coupon");
        step.setObjectForKey(Value(false), "point");
        return settleNewCard(call, step);
    }
    // Settles the pending new-card step. On success with "save", the card is added to the account
    // with a cardid of 9100 plus the store's "paymentCard" counter.
    static Value settleNewCard(Call& call, const Value& step) {
        Value card = step["card"];
        Value answer = settlePending(call, step);
        if (textOf(answer["success"]) == "true" && step["save"].boolValue()) {
            // The card is kept (its number is not): the next payment offers it among the saved ones.
            Value saved = Value::dictionary({{"cardid", Value(std::to_string(9100 + store(call).nextNumber("paymentCard")))},
                                             {"bankcode", card["bankcode"]},
                                             {"bankname", card["bankname"]},
                                             {"cardtype", card["cardtype"]},
                                             {"instname", card["instname"]},
                                             {"tail", card["tail"]}});
            // A copy of the list is extended and set back; an account without a list starts an
            // empty one.
            Value cards = call.account["cards"].isArray() ? call.account["cards"].copy() : Value::array();
            cards.addObject(saved);
            call.account.setObjectForKey(cards, "cards");
            (void)saveAccount(call);
        }
        // The answer names the card's bank and kind, and its cardid is the temporary index the kit
        // knows.
        for (const char* key : {"bankcode", "bankname", "cardtype"}) answer.setObjectForKey(card[key], key);
        answer.setObjectForKey(card["cardid"], "cardid");
        return answer;
    }

    // The steps that pay (or start paying with a card), and the refusal of one on a session
    // whose trades no longer all wait for payment (paid at another cashier or by an earlier
    // step): the cashier's answer for a paid order, which ends the payment; no step goes on.
    static bool paysOrAddsCard(const std::string& action) {
        return action == "cashier.pay" || action == "cashier.payment" || action == "card.verifyCardNo" ||
               action == "card.sign" || action == "card.payFullUsingCard";
    }
    static std::optional<Value> refusalOfPaidSession(Call& call) {
        // Receipt sessions are not checked here.
        if (call.session["receipt"].boolValue()) return std::nullopt;
        auto numbers = sessionNumbers(call);
        auto lines = call.market.cashierLines(numbers, userOf(call));
        size_t waiting = 0;
        for (const auto& line : lines)
            if (line.status == "WAIT_BUYER_PAY") ++waiting;
        // Every number must yield a line still waiting for payment. Otherwise the pending step is
        // dropped and the payment ends.
        if (waiting == numbers.size()) return std::nullopt;
        call.session.setObjectForKey(Value(), "pending");
        (void)saveSession(call);
        return kitFailure(kKitForceExit, waiting == 0 ? kKitNothingToPay : kKitTradeChanged);
    }

    // Keys are the action's "type.method". An action missing from the table is answered with
    // unknown_action.
    static const std::map<std::string, Operation>& operations() {
        static const std::map<std::string, Operation> table = {
            {"initial.validate", validate},
            {"initial.verifyPwd", verifyPassword},
            {"initial.verifyOtp", verifyOneTimePassword},
            {"initial.setNoPwd", setNoPassword},
            {"cashier.getBalance", balance},
            {"cashier.getCardList", cardList},
            {"cashier.getBankList", banks},
            {"cashier.pay", pay},
            {"cashier.payment", payment},
            {"cashier.confirm", confirmWithCode},
            {"card.verifyCardNo", verifyCardNumber},
            {"card.protocol", cardAgreement},
            {"card.sign", signCard},
            {"card.payFullUsingCard", payFullUsingCard},
        };
        return table;
    }
    // Which endpoint takes each action: the card service these (and "payment" with a card's
    // codes), the gateway the rest.
    static bool served(const std::string& action, bool gateway) {
        // cashier.payment is taken by both hosts. The three card actions go only to the card
        // service, and every other action only to the gateway; for example, card.sign sent to the
        // gateway is treated as unknown.
        if (action == "cashier.payment") return true;
        const bool card = action == "card.verifyCardNo" || action == "card.sign" || action == "card.payFullUsingCard";
        return card != gateway;
    }
};

std::string LocalMarketplace::paymentCertificatePath() const {
    return (std::filesystem::path(options_.dataFolder) / kKitCertificateFile).string();
}

// The certificate of the payment kit's hosts: made once per data folder and kept with the
// signing material, written where the configuration names it.
Status LocalMarketplace::loadPaymentCertificate() {
    paymentCertificatePEM_ = store_->setting("paymentCertificate").value_or("");
    paymentKeyPEM_ = store_->setting("paymentCertificateKey").value_or("");
    if (paymentCertificatePEM_.empty() || paymentKeyPEM_.empty()) {
        try {
            auto made = TestCertificate::selfSigned({"127.0.0.1", "localhost"});
            paymentCertificatePEM_ = made.certificatePEM();
            paymentKeyPEM_ = made.privateKeyPEM();
        } catch (const std::exception& e) {
            // A failure to make the certificate is reported as error 8 of LocalMarketplace.
            return NSError::make("LocalMarketplace", 8, std::string("cannot make the payment certificate: ") + e.what());
        }
        if (auto st = store_->setSetting("paymentCertificate", paymentCertificatePEM_); !st) return st;
        if (auto st = store_->setSetting("paymentCertificateKey", paymentKeyPEM_); !st) return st;
    }
    return AtomicFile::write(paymentCertificatePath(), paymentCertificatePEM_, 0644);
}

Value LocalMarketplace::paymentAccountOf(const std::string& nick) {
    // A stored account wins over the catalogue, so balances and cards spent or added persist.
    if (auto kept = store_->record(kKitAccountKind, nick)) return kept->body;
    for (const Value& user : listOf(catalogue_["users"])) {
        if (textOf(user["nick"]) != nick) continue;
        const Value& payment = user["payment"];
        if (!payment.isDictionary()) return Value();
        // The first use copies the catalogue's "payment" entry, with yuan texts turned into fen.
        // The small-amount setting starts off, and no terminal starts trusted.
        Value account = Value::dictionary({{"logonId", payment["logonId"]},
                                           {"payPassword", payment["payPassword"]},
                                           {"mobile", payment["mobile"]},
                                           {"balance", Value(fenOf(textOf(payment["balance"])))},
                                           {"coupon", Value(fenOf(textOf(payment["coupon"])))},
                                           {"points", Value(integerOf(payment["points"]))},
                                           {"pointsValue", Value(fenOf(textOf(payment["pointsValue"])))},
                                           {"cards", payment["cards"].isArray() ? payment["cards"].deepCopy() : Value::array()},
                                           {"noPassword", Value(false)},
                                           {"terminals", Value::array()}});
        // An account that cannot be stored is reported as nil, as if the user had no payment
        // account.
        if (!store_->put(kKitAccountKind, nick, textOf(user["userId"]), account)) return Value();
        return account;
    }
    return Value();
}

TestHTTPResponse LocalMarketplace::respondPaymentKit(Host host, const TestHTTPRequest& request) {
    const bool gateway = host == Host::PaymentGateway;
    if (request.path != (gateway ? kKitGatewayPath : kKitCardPath)) return TestHTTPResponse::text("not found", 404);
    // The card service answers the params as they are; the gateway wraps them in data with the
    // namespace and version.
    auto answer = [gateway](const Value& params, int status = 200) {
        if (!gateway) return jsonAnswer(params, status);
        return jsonAnswer(Value::dictionary({{"data", Value::dictionary({{"namespace", Value(kKitNamespace)},
                                                                          {"api_version", Value(kKitApiVersion)},
                                                                          {"params", params}})}}),
                          status);
    };
    // Refusals of the request itself carry err_request with HTTP 400.
    auto refused = [&](const std::string& message) { return answer(kitFailure(kKitBadRequest, message), 400); };
    if (request.method != "POST") return refused("请求方式不正确。");

    // The action's parameters: the envelope's "data" → "params" on the gateway, the form's
    // "requestData" on the card service.
    std::string text = gateway ? request.body : request.formItems()["requestData"];
    auto parsed = JSON::parse(text);
    if (!parsed || !parsed->isDictionary()) return refused("请求格式不正确。");
    Value params = *parsed;
    if (gateway) {
        const Value& data = (*parsed)["data"];
        if (!data.isDictionary() || !data["params"].isDictionary()) return refused("请求格式不正确：缺少 data.params。");
        if (!data.objectForKey("namespace").isNil() && textOf(data["namespace"]) != kKitNamespace) return refused("请求的服务不存在。");
        params = data["params"];
    }
    const Value& action = params["action"];
    // The name is built before the action is checked, so a missing type or method still gives an
    // answer of 400.
    const std::string name = textOf(action["type"]) + "." + textOf(action["method"]);
    if (!action.isDictionary() || textOf(action["type"]).empty() || textOf(action["method"]).empty())
        return refused("请求格式不正确：缺少 action。");

    const auto& table = MarketplacePaymentKit::operations();
    auto operation = table.find(name);
    // Unknown actions and actions sent to the wrong host are recorded with noteUnknownRequest and
    // answered 200 with unknown_action.
    if (operation == table.end() || !MarketplacePaymentKit::served(name, gateway)) {
        noteUnknownRequest(std::string(gateway ? "payment gateway " : "payment card ") + name);
        return answer(kitFailure(kKitUnknownAction, "不支持的操作：" + name));
    }
    // Each step reads the session and account, then writes them back. paymentMutex_ keeps two
    // steps from interleaving those writes.
    std::lock_guard lock(paymentMutex_);
    MarketplacePaymentKit::Call call{*this, host, params, "", Value(), Value()};
    if (name != "initial.validate") {
        // Every later step names its session, the payer and the terminal the session began on.
        call.sessionId = textOf(params["session"]);
        auto session = call.sessionId.empty() ? std::nullopt : store_->record(kKitSessionKind, call.sessionId);
        // A later step must name a stored session, and its logon_id and tid must be the ones that
        // session began with.
        if (!session || textOf(params["logon_id"]) != textOf(session->body["logonId"]) ||
            textOf(params["tid"]) != textOf(session->body["tid"]))
            return answer(kitFailure(kKitForceExit, "支付会话已失效，请重新发起付款。"));
        call.session = session->body;
        // The account is reloaded on every step, so settings and funds changed by other sessions
        // are seen.
        call.account = paymentAccountOf(textOf(call.session["nick"]));
        if (call.account.isNil()) return answer(kitFailure(kKitForceExit, "该账户未开通快捷支付。"));
        // Before verification only initial.* actions run; any other action ends the payment.
        const bool identityStep = name.rfind("initial.", 0) == 0;
        if (!identityStep && !call.session["verified"].boolValue())
            return answer(kitFailure(kKitForceExit, "请先完成安全认证。"));
        if (MarketplacePaymentKit::paysOrAddsCard(name)) {
            if (auto refusal = MarketplacePaymentKit::refusalOfPaidSession(call)) {
                // A refusal of a paid session also names the payer.
                refusal->setObjectForKey(call.account["logonId"], "logon_id");
                return answer(*refusal);
            }
        }
    }
    Value result = operation->second(call);
    // Every answer names the payer, as the kit's models read it.
    if (result.objectForKey("logon_id").isNil() && !call.account.isNil())
        result.setObjectForKey(call.account["logonId"], "logon_id");
    return answer(result);
}
