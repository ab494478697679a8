/*
 * Runs a payment session for a list of orders. It starts the session with an initial validate
 * request, keeps the session id, logon id and trade type from the answer, and then goes on to the
 * identity check, a tid refresh or the cashier balance. Requests are built as dictionaries,
 * wrapped in a gateway envelope when streamed, and sent through SPNetwork. The models made from
 * the answers decide which screen the delegate is asked to present or dismiss. All state (orders,
 * external token, session and logon ids, trade type, loginChecked_) lives on the instance from
 * shareLib, and each callback captures a shared self. initialWithOrderWithSessionIDDelegate must
 * come first, and a "force_exit" refusal goes through the host's checkLoginAfterRefusal before
 * anything is shown.
 */
#include "SPForQuendaLib.h"

#include <mutex>

#include "Libraries/SPForQuenda/Controllers/SPConfirmViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPDiscountViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPMsgCodeViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPSafecertifyViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPTipdialogViewController.h"
#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Models/SPCaisherBanklistInfo.h"
#include "Libraries/SPForQuenda/Models/SPCaisherCardlistInfo.h"
#include "Libraries/SPForQuenda/Models/SPConfirmTradeInfo.h"
#include "Libraries/SPForQuenda/Models/SPDiscountTipInfo.h"
#include "Libraries/SPForQuenda/Models/SPInitalResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPOldCardPayInfo.h"
#include "Libraries/SPForQuenda/Models/SPProtcolInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdAndOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdSettingResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPSignCardData.h"
#include "Libraries/SPForQuenda/Models/SPSignNewCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPTipDialogInfo.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Utilities/SPUserInfo.h"
#include "Libraries/SPForQuenda/Widgets/SPLoadingView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

QD_IMPLEMENT_CLASS(SPForQuendaLib)

namespace {

// The envelope of gateway requests.
constexpr const char* kSPGatewayNamespace = "com.coinwell.vexopad";
// getStreamQureyDic sends this version with the namespace above, which also goes out as api_name.
constexpr const char* kSPGatewayApiVersion = "1.0.0";
// What the initial request says about the caller.
constexpr const char* kSPPartner = "PARTNER_QUENDA_ORDER";
// The partner and the app name are quoted into the URL-encoded orderInfo string; the partner also
// goes into userinfoDic.
constexpr const char* kSPAppName = "quendasdk";
// Sent as "sid" only by userinfoDic, so only the initial request carries it.
constexpr const char* kSPSid = "1";

// The endpoints: a base URL from the configuration and a fixed path.
constexpr const char* kSPGatewayBaseURLKey = "hosts.paymentGatewayBaseURL";
// endpointURL appends this path to the configured base, so a base B becomes B + "/gateway.do".
constexpr const char* kSPGatewayPath = "/gateway.do";
// answerObject takes answers from the card endpoint as the bare top-level object, with no
// data/params unwrapping.
constexpr const char* kSPCardBaseURLKey = "hosts.paymentCardBaseURL";
constexpr const char* kSPCardPath = "/pad/padpci.htm";

// Status codes with a meaning in the flow.
constexpr const char* kSPStatusNotPop = SPForQuendaLib::kStatusNotPopType;
// showRefusal gives a refusal with this code dialog kind 3 instead of 1.
constexpr const char* kSPStatusPop = "pop_type";
// vertifyStatusIsSuccessWithDataAndError lets this code through even when status is false, so the
// follow-ups can open the result dialog.
constexpr const char* kSPStatusPaymentResult = "payment_result";
// The mixed-payment codes open a question dialog, and confirming it starts the matching card-only
// request in confirmTipDialogWithStatusType.
constexpr const char* kSPStatusMixPayIllegal = "mix_pay_illegal";
constexpr const char* kSPStatusMixOldCardPayIllegal = "mix_oldcard_pay_illegal";
// A successful initial answer with this code opens the identity-check panel instead of the
// cashier.
constexpr const char* kSPStatusInitialInvalid = "initial_invalid";
// Makes sendInitialRequest renew the tid and key and then send the initial request again.
constexpr const char* kSPStatusTidRefreshInvalid = "tid_refresh_invalid";
// Only the network-error dialog carries this word, and it falls to dismissal type 1.
constexpr const char* kSPStatusNetworkError = "err_network";
// Both exit words and "payment_result" map to dismissal type 0 in spDismissalTypeForStatusWord.
constexpr const char* kSPStatusExit = "Exit_Fortiva";
constexpr const char* kSPStatusForceExit = "force_exit";
constexpr const char* kSPStatusCancelTip = "Cancel_TipDialog";
// The four "Over" words close a verification panel and all map to dismissal type 3.
constexpr const char* kSPStatusInitialOver = "Vertify_Initial_Over";
constexpr const char* kSPStatusPayOver = "Vertify_Pay_Over";
constexpr const char* kSPStatusConfirmOver = "Vertify_Confirm_Over";
constexpr const char* kSPStatusSignNewCardOver = "Vertify_SignNewCard_Over";
// Not in any list of spDismissalTypeForStatusWord, so it maps to the default type 1.
constexpr const char* kSPStatusDiscountOver = "Discount_View_Over";

// Dialog kinds.
constexpr int32_t kSPDialogSuccess = 0;
constexpr int32_t kSPDialogFailure = 1;
// Used by the exit prompt and the mixed-payment prompts.
constexpr int32_t kSPDialogQuestion = 2;
// Used for "pop_type" refusals and for a partly paid set of several orders.
constexpr int32_t kSPDialogPopFailure = 3;

// Result statuses.
constexpr int32_t kSPResultDone = 0;
// Sent to the host through paymentReslutStatusType after each result dialog.
constexpr int32_t kSPResultFailed = 1;
// Reported only when several orders were paid and the failed count is above zero.
constexpr int32_t kSPResultPartly = 2;

// Business types of the SMS and card-check screens.
constexpr int32_t kSPBizConfirm = 0;
// These business types tell the SMS and CVV2 screens which flow they serve: kSPBizConfirm is for
// confirming receipt, payment for an old card, sign for a new card.
constexpr int32_t kSPBizPayment = 1;
constexpr int32_t kSPBizSignCard = 2;

// The mutex guards only the creation and replacement of the shared pointer, not the instance's own
// fields.
std::mutex gSPForQuendaLibMutex;
std::shared_ptr<SPForQuendaLib> gSPForQuendaLibInstance;

// The dismissal type the host carries out for a status word.
int32_t spDismissalTypeForStatusWord(const std::string& word) {
    // A worked mapping: "Vertify_Pay_Over" gives 3, "force_exit" gives 0, "reset_cashier" gives 6,
    // and any other word, such as "Cancel_TipDialog" or "mix_pay_illegal", gives 1.
    if (word == kSPStatusInitialOver || word == kSPStatusPayOver || word == kSPStatusConfirmOver ||
        word == kSPStatusSignNewCardOver)
        return 3;
    if (word == kSPStatusForceExit || word == kSPStatusExit || word == kSPStatusPaymentResult) return 0;
    if (word == "reset_cashier") return 6;
    return 1;
}

// Only the kind, title and status word are set, so the account, amount, device and tips stay at
// their defaults.
std::shared_ptr<SPTipDialogInfo> spTipDialog(int32_t dialogtype, const std::string& title,
                                             const std::string& statusType) {
    auto info = std::make_shared<SPTipDialogInfo>();
    info->setDialogtype(dialogtype);
    info->setTitle(title);
    info->setStatusType(statusType);
    return info;
}

// How the service writes a boolean and a card type.
const char* spFieldBool(bool value) { return value ? "true" : "false"; }
// Any value but 1 is written as "debit", for example 0 or 2.
const char* spFieldCardType(int32_t cardType) { return cardType == 1 ? "credit" : "debit"; }

// Sets the field when there is a value.
void spSetIfGiven(Dictionary& fields, const char* key, const std::optional<std::string>& value) {
    // An absent value leaves the key out, but a present empty string is still written, unlike
    // spNeedInputFields, which drops empty values.
    if (value) fields.set(key, *value);
}

// The "needinput" object of the sign action: the inputs that were given.
Dictionary spNeedInputFields(const SPNeedInputData* input) {
    Dictionary fields;
    // A null input still gives an empty object, so the sign request always carries "needinput".
    if (!input) return fields;
    const std::pair<const char*, const std::string*> inputs[] = {
        {"certno", &input->certNum()},   {"certType", &input->certType()}, {"cvv2", &input->cvv2()},
        {"validate", &input->validate()}, {"pwd", &input->pwd()},          {"username", &input->userName()},
        {"bankmobile", &input->bankMobile()},
    };
    // Empty inputs are skipped. If only a CVV2 of "123" is given, the result is {"cvv2":"123"}.
    for (const auto& [key, value] : inputs)
        if (!value->empty()) fields.set(key, *value);
    return fields;
}

}  // namespace

// ---------------------------------------------------------------- the instance

std::shared_ptr<SPForQuendaLib> SPForQuendaLib::shareLib() {
    // The first caller creates the instance under the lock, and every later caller gets the same
    // pointer.
    std::lock_guard lock(gSPForQuendaLibMutex);
    if (!gSPForQuendaLibInstance) gSPForQuendaLibInstance = std::shared_ptr<SPForQuendaLib>(new SPForQuendaLib());
    return gSPForQuendaLibInstance;
}

void SPForQuendaLib::resetForTesting() {
    std::lock_guard lock(gSPForQuendaLibMutex);
    // The replacement is unconditional. Callbacks that captured the old instance keep it alive and
    // go on working on its state.
    gSPForQuendaLibInstance = std::shared_ptr<SPForQuendaLib>(new SPForQuendaLib());
}

// ---------------------------------------------------------------- the session

void SPForQuendaLib::initialWithOrderWithSessionIDDelegate(SPOrderList orders, std::string sessionId,
                                                           WeakDelegate<SPForQuendaLibDelegate> delegate) {
    // Clears the previous session so utilyinfo and the stream envelope stop sending a stale
    // session or logon id.
    orderlist_.clear();
    extoken_.clear();
    sessionId_.reset();
    logonId_.reset();
    extoken_ = std::move(sessionId);
    orderlist_ = std::move(orders);
    delegate_ = std::move(delegate);
    // Cleared for each new session, so a session gets at most one login renewal through
    // checkLoginThenStart.
    loginChecked_ = false;
    // With an empty order list this does nothing: no request, no loading and no callback.
    sendInitialRequest();
}

// ---------------------------------------------------------------- requests

void SPForQuendaLib::sendRequestURLStringIsStreamComplation(const Dictionary& params, const std::string& url,
                                                            bool stream, SPNetwork::Completion completion) {
    // The loading view is shown here, but this method never dismisses it.
    SPLoadingView::share()->showLoading();
    // A streamed request is wrapped as {"data":{...,"params":params}}; otherwise the params go out
    // unwrapped.
    std::string json = josnStringFromObject(stream ? getStreamQureyDic(params) : params);
    SPNetwork::shareLib()->requestWithRequestStringURLStringIsStreamComplation(std::move(json), url, stream,
                                                                               std::move(completion));
}

// Identity values are read from SPUserInfo at each call, so a refreshed tid takes effect on the
// next request.
Dictionary SPForQuendaLib::getStreamQureyDic(const Dictionary& params) {
    auto identity = SPUserInfo::share();
    Dictionary data{
        {"namespace", kSPGatewayNamespace},
        {"api_version", kSPGatewayApiVersion},
        {"api_name", kSPGatewayNamespace},
        {"params", Value(params)},
        {"version", identity->spVersion()},
        {"mac", identity->macValue().value_or("")},
        {"imei", identity->imei()},
        {"imsi", identity->imsi()},
        {"tid", identity->tid()},
    };
    // "session" is added only after an initial answer has supplied one.
    if (sessionId_) data.set("session", *sessionId_);
    // The outer object has only "data", which mirrors the data.params path answerObject reads from
    // gateway answers.
    return Dictionary{{"data", Value(std::move(data))}};
}

// Example: method "verifyPwd" and type "initial" give
// {"tid":...,"session":...,"action":{"type":"initial","method":"verifyPwd"}}.
Dictionary SPForQuendaLib::getRequestDicWithActionMethodActionType(const std::string& method,
                                                                   const std::string& type) {
    Dictionary params = utilyinfo();
    params.set("action", Value(Dictionary{{"type", type}, {"method", method}}));
    return params;
}

// This fuller identity, with the random key, user agent, device, sid and partner, is built only
// for the initial request.
Dictionary SPForQuendaLib::userinfoDic() {
    auto identity = SPUserInfo::share();
    return Dictionary{
        {"key", identity->randomKey()},
        {"version", identity->spVersion()},
        {"tid", identity->tid()},
        {"mac", identity->macValue().value_or("")},
        {"sid", kSPSid},
        {"imei", identity->imei()},
        {"imsi", identity->imsi()},
        {"user_agent", identity->useragent()},
        {"device", identity->deviceInfo()},
        {"partner", kSPPartner},
    };
}

Dictionary SPForQuendaLib::utilyinfo() {
    Dictionary params{{"tid", SPUserInfo::share()->tid()}};
    if (sessionId_) {
        params.set("session", *sessionId_);
        // logon_id is sent only alongside a session, so a logon id with no session is dropped.
        if (logonId_) params.set("logon_id", *logonId_);
    }
    return params;
}

// Joins the trade numbers with ";". Orders A, null, B give "A;B", and an empty list gives an empty
// trade_no.
std::string SPForQuendaLib::urlEncodeOrderInfo(const SPOrderList& orders) {
    std::string tradeNumbers;
    bool first = true;
    for (const auto& order : orders) {
        if (!order) continue;
        // The separator goes before every number except the first one written, so skipped null
        // orders leave no stray ";".
        if (!first) tradeNumbers += ";";
        tradeNumbers += order->tradeNum();
        first = false;
    }
    // extoken_ becomes extern_token, so a token renewed in checkLoginThenStart reaches the retried
    // initial request through this string.
    std::string text = NSString::stringWithFormat("partner=\"%@\"&extern_token=\"%@\"&trade_no=\"%@\"&app_name=\"%@\"",
                                                  kSPPartner, extoken_, tradeNumbers, kSPAppName);
    return SPNetwork::urlEncode(text);
}

std::string SPForQuendaLib::josnStringFromObject(const Dictionary& object) { return JSON::write(Value(object)); }

// Absent text and unparseable text both give nullopt, so callers cannot tell the two apart.
std::optional<Value> SPForQuendaLib::objectFromJsonString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto parsed = JSON::parse(*text);
    if (!parsed.ok()) return std::nullopt;
    return *parsed;
}

std::string SPForQuendaLib::endpointURL(SPEndpoint endpoint) {
    // Every endpoint other than Gateway resolves to the card base and path.
    if (endpoint == SPEndpoint::Gateway) return Configuration::stringForKeyPath(kSPGatewayBaseURLKey) + kSPGatewayPath;
    return Configuration::stringForKeyPath(kSPCardBaseURLKey) + kSPCardPath;
}

// Example: a gateway answer {"data":{"params":{"status":...}}} gives {"status":...}, while
// {"data":[]} or a top-level array gives nullopt.
std::optional<Value> SPForQuendaLib::answerObject(const std::optional<std::string>& answer, SPEndpoint endpoint) {
    // Only objects make models: anything else is an answer that cannot be read.
    auto parsed = objectFromJsonString(answer);
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    if (endpoint == SPEndpoint::Card) return parsed;
    const Value* data = parsed->dictionaryPtr()->find("data");
    if (!data || !data->isDictionary()) return std::nullopt;
    const Value* params = data->dictionaryPtr()->find("params");
    if (!params || !params->isDictionary()) return std::nullopt;
    return *params;
}

void SPForQuendaLib::dismissLoading() { SPLoadingView::share()->dismissLoading(); }

// ---------------------------------------------------------------- session start and the status check

void SPForQuendaLib::sendInitialRequest() {
    // This guard stops a request with an empty orderInfo; callers get no signal that nothing was
    // sent.
    if (orderlist_.empty()) return;
    // The initial request is built on userinfoDic rather than utilyinfo, because no session exists
    // yet.
    Dictionary params = userinfoDic();
    params.set("action", Value(Dictionary{{"type", "initial"}, {"method", "validate"}}));
    params.set("orderInfo", urlEncodeOrderInfo(orderlist_));
    SPLoadingView::share()->showLoading();
    // The captured shared self keeps the instance alive until the answer arrives, even if shareLib
    // replaces it.
    auto self = this->self<SPForQuendaLib>();
    SPNetwork::shareLib()->requestWithRequestStringURLStringIsStreamComplation(
        josnStringFromObject(getStreamQureyDic(params)), endpointURL(SPEndpoint::Gateway), true,
        [self](const std::optional<std::string>& answer, const std::shared_ptr<NSError>& error) {
            // The answer is parsed before the loading view is dismissed; a readable answer also
            // refreshes the session, logon id, trade type and tid.
            auto model = self->dealWithInitialData(answer);
            self->dismissLoading();
            // A "force_exit" refusal gets one login check per session and a plain refusal dialog
            // after that. It is tested only when there is no transport error.
            if (!error && model && !model->status() && model->statusCode() == kSPStatusForceExit) {
                if (self->loginChecked_) self->showRefusal(model);
                else self->checkLoginThenStart(model);
                return;
            }
            // vertify returns true for "payment_result" and the mixed-pay codes even when status
            // is false, so the extra status test stops those here.
            if (!self->vertifyStatusIsSuccessWithDataAndError(model, error) || !model->status()) return;
            const std::string& code = model->statusCode();
            if (code == kSPStatusInitialInvalid) {
                // A mobile user gets mode 0 even if also an OTP user; an OTP-only user gets 1, and
                // anyone else gets 2.
                int32_t mode = model->isMobileUser() ? 0 : model->isOtpUser() ? 1 : 2;
                // logonId_ was just taken from this answer, so it is empty when the answer had no
                // "logon_id".
                self->createInitialViewControllerWithLogonIdMobileOrOTPTipInfo(self->logonId_.value_or(""), mode,
                                                                              model->tipInfo());
            } else if (code == kSPStatusTidRefreshInvalid) {
                // Renews the tid and key, then sends the whole initial request again under the new
                // tid.
                self->refreshTidAndRequest();
            } else {
                // Any other successful code goes on to the balance request, which opens the
                // cashier.
                self->getCaisherBalanceInfo();
            }
        });
}

// The refusal may be the lapse of the login handed over: the host renews it where it can,
// and the session starts once more with the renewed login (once); a lapse the host could not
// mend was told by the host, so the kit only closes; any other refusal is shown.
void SPForQuendaLib::checkLoginThenStart(const std::shared_ptr<SPInitalResponeInfo>& refusal) {
    // Set before asking the host, so a second "force_exit" after a renewal goes straight to
    // showRefusal in sendInitialRequest.
    loginChecked_ = true;
    auto host = delegate_.lock();
    // showRefusal presents through present, which also needs the host, so with no host nothing is
    // presented.
    if (!host) {
        showRefusal(refusal);
        return;
    }
    SPLoadingView::share()->showLoading();
    auto self = this->self<SPForQuendaLib>();
    // A copy of the orders taken now. The callback compares it with the current list to tell
    // whether a newer session replaced this one.
    const SPOrderList orders = orderlist_;
    host->checkLoginAfterRefusal([self, refusal, orders](SPForQuendaLibDelegate::LoginCheck check, const std::string& token) {
        self->dismissLoading();
        if (self->orderlist_ != orders) return;  // another payment started meanwhile
        switch (check) {
            case SPForQuendaLibDelegate::LoginCheck::Renewed:
                // The renewed token replaces extoken_ and reaches the retry as extern_token in
                // orderInfo.
                self->extoken_ = token;
                self->sendInitialRequest();
                return;
            case SPForQuendaLibDelegate::LoginCheck::Lapsed:
                // "force_exit" maps to dismissal type 0, so the host closes the kit without a
                // dialog.
                self->destoryViewControllerWithStatusType(kSPStatusForceExit);
                return;
            case SPForQuendaLibDelegate::LoginCheck::Stands:
                self->showRefusal(refusal);
                return;
        }
    });
}

std::shared_ptr<SPInitalResponeInfo> SPForQuendaLib::dealWithInitialData(const std::optional<std::string>& answer) {
    // An unreadable answer returns null and leaves the previous session id, logon id, trade type
    // and tid untouched.
    auto object = answerObject(answer, SPEndpoint::Gateway);
    if (!object) return nullptr;
    // Cleared before reading, so a key missing from this answer leaves the id unset instead of
    // keeping the old one.
    sessionId_.reset();
    logonId_.reset();
    const Dictionary& params = *object->dictionaryPtr();
    // Reads a key through SPReading::comparableText; a missing key gives nullopt.
    auto text = [&params](std::string_view key) -> std::optional<std::string> {
        const Value* value = params.find(key);
        return value ? SPReading::comparableText(*value) : std::nullopt;
    };
    // Example: "trade" with 3 orders gives kTradeTypeMultiple, with 1 order kTradeTypeSingle. Any
    // other biztype, or none, gives kTradeTypeConfirm.
    if (text("biztype") == "trade")
        tradeType_ = orderlist_.size() < 2 ? kTradeTypeSingle : kTradeTypeMultiple;
    else
        tradeType_ = kTradeTypeConfirm;
    sessionId_ = text("session");
    logonId_ = text("logon_id");
    // The shared tid changes only when the answer carries one.
    if (auto tid = text("tid")) SPUserInfo::share()->updateTid(*tid);
    return SPInitalResponeInfo::initWithData(*object);
}

bool SPForQuendaLib::vertifyStatusIsSuccessWithDataAndError(const std::shared_ptr<SPBaseInfo>& model,
                                                           const std::shared_ptr<NSError>& error) {
    // A transport error or an unreadable answer both show the network-error dialog.
    if (error || !model) {
        showNetworkError();
        return false;
    }
    if (model->status()) return true;
    const std::string& code = model->statusCode();
    // A not-pop failure returns false with no dialog, so the screen that made the request handles
    // it in place.
    if (code == kSPStatusNotPop) return false;
    // These codes count as readable results even with a false status, and each follow-up branches
    // on the code.
    if (code == kSPStatusPaymentResult || code == kSPStatusMixOldCardPayIllegal || code == kSPStatusMixPayIllegal)
        return true;
    // Without a host, a "force_exit" refusal falls through to the plain refusal dialog.
    if (code == kSPStatusForceExit && delegate_.lock()) {
        closeOrTellForcedExit(model);
        return false;
    }
    showRefusal(model);
    return false;
}

void SPForQuendaLib::showRefusal(const std::shared_ptr<SPBaseInfo>& model) {
    // The code is kept as the dialog's status word, so confirming it dismisses with that word's
    // mapped type.
    const std::string& code = model->statusCode();
    createTipViewControllerWithMessage(
        spTipDialog(code == kSPStatusPop ? kSPDialogPopFailure : kSPDialogFailure, model->message(), code));
}

// The service ended the kit's session under way. Where that is because the login handed over
// has lapsed for good, the host has told the person and asks for the login, so the kit closes
// without a sheet of its own; otherwise the refusal is the kit's to show (the session cannot be
// taken up again: the payment starts anew).
void SPForQuendaLib::closeOrTellForcedExit(const std::shared_ptr<SPBaseInfo>& refusal) {
    // The only caller here checks that the host exists just before calling, so host is expected to
    // be non-null.
    auto host = delegate_.lock();
    SPLoadingView::share()->showLoading();
    auto self = this->self<SPForQuendaLib>();
    const SPOrderList orders = orderlist_;
    // The token is ignored here: Renewed and Stands both show the refusal, and only Lapsed closes
    // the kit.
    host->checkLoginAfterRefusal([self, refusal, orders](SPForQuendaLibDelegate::LoginCheck check, const std::string&) {
        self->dismissLoading();
        if (self->orderlist_ != orders) return;  // another payment started meanwhile
        if (check == SPForQuendaLibDelegate::LoginCheck::Lapsed)
            self->destoryViewControllerWithStatusType(kSPStatusForceExit);
        else
            self->showRefusal(refusal);
    });
}

// True only for a non-null failed model with the not-pop code; a null model gives false.
bool SPForQuendaLib::failedInPlace(const std::shared_ptr<SPBaseInfo>& model) {
    return model && !model->status() && model->statusCode() == kStatusNotPopType;
}

void SPForQuendaLib::showNetworkError() {
    // The network-error dialog has kind 1 and the word "err_network", which maps to dismissal type
    // 1 when confirmed.
    createTipViewControllerWithMessage(spTipDialog(kSPDialogFailure, "网络错误，请重试！", kSPStatusNetworkError));
}

void SPForQuendaLib::refreshTidAndRequest() {
    // Both the tid and the random key change, and the next initial request sends the new ones.
    SPUserInfo::share()->refreshTidAndKey();
    sendInitialRequest();
}

// ---------------------------------------------------------------- identity check

void SPForQuendaLib::sendInitialPwdAndSMSComplation(
    const std::string& pwd, const std::optional<std::string>& sms,
    std::function<void(const std::shared_ptr<SPPwdResponeInfo>&)> completion) {
    Dictionary fields{{"pwd", pwd}};
    // "smscode" is sent only when an SMS code is given. The model goes only to the caller's
    // completion, with no follow-up.
    if (sms) fields.set("smscode", *sms);
    sendAction<SPPwdResponeInfo>("initial", "verifyPwd", fields, SPEndpoint::Gateway, {std::move(completion)});
}

void SPForQuendaLib::sendInitialPwdAndOTPCOmplation(
    const std::string& pwd, const std::string& otp,
    std::function<void(const std::shared_ptr<SPPwdAndOTPResponeInfo>&)> completion) {
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPPwdAndOTPResponeInfo>("initial", "verifyOtp", Dictionary{{"pwd", pwd}, {"otpcode", otp}},
                                       SPEndpoint::Gateway,
                                       {std::move(completion), [self](const auto& model) {
                                            // A failed check leaves the panel open for another
                                            // try. Success closes it (type 3) and then loads the
                                            // balance.
                                            if (!model->status()) return;
                                            self->destoryViewControllerWithStatusType(kSPStatusInitialOver);
                                            self->getCaisherBalanceInfo();
                                        }});
}

void SPForQuendaLib::sendInitialPwdSettingComplation(
    bool open, std::function<void(const std::shared_ptr<SPPwdSettingResponeInfo>&)> completion) {
    auto self = this->self<SPForQuendaLib>();
    // The switch is sent as the string "open" or "close".
    sendAction<SPPwdSettingResponeInfo>("initial", "setNoPwd", Dictionary{{"nopwd", open ? "open" : "close"}},
                                        SPEndpoint::Gateway,
                                        {std::move(completion), [self](const auto& model) {
                                             // A payer with one-time passwords is asked for one first.
                                             if (model->isOtpUser()) return;
                                             // Closes the identity panel (type 3) before the
                                             // balance request opens the cashier.
                                             self->destoryViewControllerWithStatusType(kSPStatusInitialOver);
                                             self->getCaisherBalanceInfo();
                                         }});
}

void SPForQuendaLib::sendInitialOTPComplation(const std::string& otp,
                                              std::function<void(const std::shared_ptr<SPOTPResponeInfo>&)> completion) {
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPOTPResponeInfo>("initial", "verifyOtp", Dictionary{{"otpcode", otp}}, SPEndpoint::Gateway,
                                 {std::move(completion), [self](const auto& model) {
                                      // Same as the password-and-OTP follow-up: only a successful
                                      // check closes the panel and moves on.
                                      if (!model->status()) return;
                                      self->destoryViewControllerWithStatusType(kSPStatusInitialOver);
                                      self->getCaisherBalanceInfo();
                                  }});
}

void SPForQuendaLib::getCaisherBalanceInfo() {
    auto self = this->self<SPForQuendaLib>();
    // There is no caller completion. The follow-up opens the cashier with the orders and the
    // tradeType_ set by dealWithInitialData.
    sendAction<SPCaisherBalanceInfo>("cashier", "getBalance", {}, SPEndpoint::Gateway,
                                     {nullptr, [self](const auto& model) {
                                          if (!model->status()) return;
                                          self->createCaisherViewControllerWithBalanceInfoOrderListIsConfirmOrTradeType(
                                              model, self->orderlist_, self->tradeType_);
                                      }});
}

// ---------------------------------------------------------------- cashier, cards and payments

void SPForQuendaLib::getCaisherCardInfoWithComplation(
    std::function<void(const std::shared_ptr<SPCaisherCardlistInfo>&)> completion) {
    // Plain lookup whose model goes only to the caller's completion.
    sendAction<SPCaisherCardlistInfo>("cashier", "getCardList", {}, SPEndpoint::Gateway, {std::move(completion)});
}

void SPForQuendaLib::getCaisherBankInfoWithComplation(
    std::function<void(const std::shared_ptr<SPCaisherBanklistInfo>&)> completion) {
    sendAction<SPCaisherBanklistInfo>("cashier", "getBankList", {}, SPEndpoint::Gateway, {std::move(completion)});
}

void SPForQuendaLib::contractNewCardWithBankCodeCardIDCheckBalanceCheckCouponCheckPointComplation(
    const std::string& bankCode, const std::string& cardNo, bool balance, bool coupon, bool point,
    std::function<void(const std::shared_ptr<SPNewCardInfo>&)> completion) {
    // The three flags go out as the strings "true" and "false", and the request uses the card
    // endpoint.
    Dictionary fields{{"cardno", cardNo},
                      {"bankcode", bankCode},
                      {"balance", spFieldBool(balance)},
                      {"coupon", spFieldBool(coupon)},
                      {"point", spFieldBool(point)}};
    sendAction<SPNewCardInfo>("card", "verifyCardNo", fields, SPEndpoint::Card, {std::move(completion)});
}

void SPForQuendaLib::watchCardProtcolWithBankCodeCardIDCardTypeComplation(
    const std::string& bankCode, const std::string& cardIndex, int32_t cardType,
    std::function<void(const std::shared_ptr<SPProtcolInfo>&)> completion) {
    // The card type is written by spFieldCardType, so 1 becomes "credit" and anything else
    // "debit".
    Dictionary fields{{"bankcode", bankCode}, {"cardindex", cardIndex}, {"cardtype", spFieldCardType(cardType)}};
    sendAction<SPProtcolInfo>("card", "protocol", fields, SPEndpoint::Gateway, {std::move(completion)});
}

void SPForQuendaLib::signNewCardWithDataComplation(
    const std::shared_ptr<SPSignCardData>& data,
    std::function<void(const std::shared_ptr<SPSignNewCardInfo>&)> completion) {
    Dictionary fields;
    // A null data sends an empty field set. Note that cardIndex is sent under "cardno".
    if (data) {
        fields = Dictionary{{"bankcode", data->bankCode()},
                            {"cardno", data->cardIndex()},
                            {"cardtype", spFieldCardType(data->cardType())},
                            {"savecard", spFieldBool(data->saveCard())},
                            {"needinput", Value(spNeedInputFields(data->needinputData().get()))}};
    }
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPSignNewCardInfo>(
        "card", "sign", fields, SPEndpoint::Card,
        {std::move(completion), [self](const std::shared_ptr<SPSignNewCardInfo>& model) {
             // A mixed-pay refusal opens a question dialog, and a success that needs SMS opens the
             // SMS panel for signing. The result check then runs in either case.
             if (!model->status() && model->statusCode() == kSPStatusMixPayIllegal)
                 self->createCardMixPaymentTipViewControllerWithInfo(model);
             else if (model->status() && model->needSmscode())
                 self->createSMSCodeViewControllerWithTipAndBizType(model->smsTip(), kSPBizSignCard);
             self->showPaymentResultIfCarried(model);
         }});
}

void SPForQuendaLib::signNewCardCheckSMSCodeComplation(
    const std::string& smsCode, std::function<void(const std::shared_ptr<SPSignNewCardInfo>&)> completion) {
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPSignNewCardInfo>(
        "card", "sign", Dictionary{{"smscode", smsCode}}, SPEndpoint::Card,
        {std::move(completion),
         [self](const std::shared_ptr<SPSignNewCardInfo>& model) {
             // Every model that reaches this follow-up first closes the SMS panel (type 3) before
             // any next screen.
             self->destoryViewControllerWithStatusType(kSPStatusSignNewCardOver);
             if (model->statusCode() == kSPStatusMixPayIllegal) self->createCardMixPaymentTipViewControllerWithInfo(model);
             self->showPaymentResultIfCarried(model);
         },
         [self](const auto& model) { self->closePanelAfterFailure(model, kSPStatusSignNewCardOver); }});
}

void SPForQuendaLib::confirmTradeWithPWDComplation(
    const std::string& pwd, std::function<void(const std::shared_ptr<SPConfirmTradeInfo>&)> completion) {
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPConfirmTradeInfo>(
        "cashier", "pay", Dictionary{{"pwd", pwd}}, SPEndpoint::Gateway,
        {std::move(completion), [self](const std::shared_ptr<SPConfirmTradeInfo>& model) {
             // The SMS panel opens only when no password is needed and an SMS code is.
             // "payment_result" opens the receipt-confirmation result dialog.
             if (!model->needPwd() && model->needSmsCode())
                 self->createSMSCodeViewControllerWithTipAndBizType(model->smsTip(), kSPBizConfirm);
             if (model->statusCode() == kSPStatusPaymentResult)
                 self->createConfirmTradeStatusViewControllerWithInfo(model);
         }});
}

void SPForQuendaLib::confirmTradeCheckSMSCodeComplation(
    const std::string& smsCode, std::function<void(const std::shared_ptr<SPConfirmTradeInfo>&)> completion) {
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPConfirmTradeInfo>("cashier", "confirm", Dictionary{{"smscode", smsCode}}, SPEndpoint::Gateway,
                                   {std::move(completion), [self](const std::shared_ptr<SPConfirmTradeInfo>& model) {
                                        // Closes the SMS panel and then shows the confirmation
                                        // result for whatever model arrives here.
                                        self->destoryViewControllerWithStatusType(kSPStatusConfirmOver);
                                        self->createConfirmTradeStatusViewControllerWithInfo(model);
                                    }});
}

void SPForQuendaLib::payWithOldCardIndexPWDCheckBalanceCouponPointComplation(
    const std::optional<std::string>& cardId, const std::string& pwd, bool balance, bool coupon, bool point,
    std::function<void(const std::shared_ptr<SPOldCardPayInfo>&)> completion) {
    Dictionary fields;
    // "cardid" is left out when there is no card id.
    spSetIfGiven(fields, "cardid", cardId);
    fields.set("balance", spFieldBool(balance));
    fields.set("coupon", spFieldBool(coupon));
    fields.set("point", spFieldBool(point));
    fields.set("pwd", pwd);
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPOldCardPayInfo>(
        "cashier", "pay", fields, SPEndpoint::Gateway,
        {std::move(completion), [self](const std::shared_ptr<SPOldCardPayInfo>& model) {
             // false: a password-needed answer here posts no notification, unlike the card-only
             // retry from the mixed-pay dialog.
             if (model->status())
                 self->continueCardPayment(model, false);
             else if (model->statusCode() == kSPStatusMixOldCardPayIllegal)
                 self->createCardMixPaymentTipViewControllerWithInfo(model);
             self->showPaymentResultIfCarried(model);
         }});
}

void SPForQuendaLib::payWithDiscountCard() {
    // The discount view closes (type 1) before the request, and the answer always ends in the
    // result dialog.
    destoryViewControllerWithStatusType(kSPStatusDiscountOver);
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPOldCardPayInfo>("cashier", "payment", {}, SPEndpoint::Gateway,
                                 {nullptr, [self](const std::shared_ptr<SPOldCardPayInfo>& model) {
                                      self->createPaymentStatusViewControllerWithInfo(model);
                                  }});
}

void SPForQuendaLib::checkSMSCodeComplation(const std::string& smsCode,
                                            std::function<void(const std::shared_ptr<SPOldCardPayInfo>&)> completion) {
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPOldCardPayInfo>(
        "cashier", "payment", Dictionary{{"smscode", smsCode}}, SPEndpoint::Gateway,
        {std::move(completion),
         [self](const std::shared_ptr<SPOldCardPayInfo>& model) {
             // Closes the SMS panel, shows the discount detail when the answer carries one, then
             // shows the result if it is "payment_result".
             self->destoryViewControllerWithStatusType(kSPStatusPayOver);
             if (model->discountinfo()) self->createCardPayDiscountDetailViewController(model);
             self->showPaymentResultIfCarried(model);
         },
         [self](const auto& model) { self->closePanelAfterFailure(model, kSPStatusPayOver); }});
}

void SPForQuendaLib::checkValidateCvv2Complation(const std::optional<std::string>& validate,
                                                 const std::optional<std::string>& cvv2,
                                                 std::function<void(const std::shared_ptr<SPOldCardPayInfo>&)> completion) {
    Dictionary fields;
    // Only the values that are given are sent, so a card needing just a CVV2 sends only "cvv2".
    spSetIfGiven(fields, "cvv2", cvv2);
    spSetIfGiven(fields, "validate", validate);
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPOldCardPayInfo>(
        "cashier", "payment", fields, SPEndpoint::Card,
        {std::move(completion),
         [self](const std::shared_ptr<SPOldCardPayInfo>& model) {
             // The panel stays open when the answer still asks for an SMS code.
             if (!model->needSmsCode()) {
                 self->destoryViewControllerWithStatusType(kSPStatusPayOver);
                 if (model->discountinfo()) self->createCardPayDiscountDetailViewController(model);
             }
             self->showPaymentResultIfCarried(model);
         },
         [self](const auto& model) { self->closePanelAfterFailure(model, kSPStatusPayOver); }});
}

// Checks in priority order: password, then CVV2 or expiry, then SMS, then discount. Needing both
// CVV2 and SMS opens only the CVV2 panel; needing none of them and having no discount opens
// nothing.
void SPForQuendaLib::continueCardPayment(const std::shared_ptr<SPOldCardPayInfo>& model, bool notifyPasswordNeeded) {
    if (model->needPwd()) {
        // The notification is posted only when asked, which happens in the card-only retry path.
        if (notifyPasswordNeeded)
            NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationCardPayNeedPwd);
    } else if (model->needCvv2() || model->needValidate()) {
        createCvv2AndValidateViewControllerWithCvv2ValidateAndBizType(model->needCvv2(), model->needValidate(),
                                                                      kSPBizPayment);
    } else if (model->needSmsCode()) {
        createSMSCodeViewControllerWithTipAndBizType(model->smsTip(), kSPBizPayment);
    } else if (model->discountinfo()) {
        createCardPayDiscountDetailViewController(model);
    }
}

void SPForQuendaLib::showPaymentResultIfCarried(const std::shared_ptr<SPResultStatusInfo>& model) {
    // Every other code leaves the screen unchanged.
    if (model->statusCode() == kSPStatusPaymentResult) createPaymentStatusViewControllerWithInfo(model);
}

void SPForQuendaLib::closePanelAfterFailure(const std::shared_ptr<SPBaseInfo>& model, const std::string& statusWord) {
    // A null model or any code but not-pop closes the panel; a not-pop failure keeps it open.
    if (!model || model->statusCode() != kSPStatusNotPop) destoryViewControllerWithStatusType(statusWord);
}

// ---------------------------------------------------------------- dialogs and leaving

void SPForQuendaLib::exitFortivaWithCurrentStatus(int32_t status) {
    // A non-zero status asks about leaving an unpaid trade, and zero asks about leaving an
    // unfinished security check.
    const char* title = status != 0 ? "您的交易尚未完成付款，确认退出快捷支付？" : "安全认证尚未成功，确认退出快捷支付？";
    // Confirming gives "Exit_Fortiva", which maps to dismissal type 0.
    createTipViewControllerWithMessage(spTipDialog(kSPDialogQuestion, title, kSPStatusExit));
}

void SPForQuendaLib::cancelTipDialog() { destoryViewControllerWithStatusType(kSPStatusCancelTip); }

void SPForQuendaLib::confirmTipDialogWithStatusType(const std::string& statusType) {
    // The mixed-pay words start their card-only request before the dialog is dismissed. Every word
    // is then dismissed with its mapped type, for example "mix_pay_illegal" gives 1.
    if (statusType == kSPStatusMixPayIllegal)
        signNewCardFromMixTipView();
    else if (statusType == kSPStatusMixOldCardPayIllegal)
        payOldCardFromMixTipView();
    destoryViewControllerWithStatusType(statusType);
}

void SPForQuendaLib::signNewCardFromMixTipView() {
    auto self = this->self<SPForQuendaLib>();
    // Sends "payFullUsingCard" with no fields to the card endpoint, and its answer goes straight
    // to the result dialog.
    sendAction<SPSignNewCardInfo>("card", "payFullUsingCard", {}, SPEndpoint::Card,
                                  {nullptr, [self](const auto& model) {
                                       self->createPaymentStatusViewControllerWithInfo(model);
                                   }});
}

void SPForQuendaLib::payOldCardFromMixTipView() {
    auto self = this->self<SPForQuendaLib>();
    sendAction<SPOldCardPayInfo>("cashier", "pay", Dictionary{{"onlycardpay", "true"}}, SPEndpoint::Gateway,
                                 {nullptr, [self](const std::shared_ptr<SPOldCardPayInfo>& model) {
                                      // true: a password-needed answer posts
                                      // kSPNotificationCardPayNeedPwd for the screen already
                                      // showing.
                                      if (model->status()) self->continueCardPayment(model, true);
                                      self->showPaymentResultIfCarried(model);
                                  }});
}

void SPForQuendaLib::destoryViewControllerWithStatusType(const std::string& statusWord) {
    // Without a host, nothing is dismissed.
    if (auto host = delegate_.lock()) host->destoryViewControllerWithType(spDismissalTypeForStatusWord(statusWord));
}

// ---------------------------------------------------------------- screens

void SPForQuendaLib::present(const std::shared_ptr<UIViewController>& controller, int32_t type) {
    // A copy: the host may start another session from inside the call.
    SPOrderList orders = orderlist_;
    // Without a host, the screen is dropped.
    if (auto host = delegate_.lock()) host->viewControllerWithOrderViewControllerAndviewControllerType(orders, controller, type);
}

void SPForQuendaLib::createInitialViewControllerWithLogonIdMobileOrOTPTipInfo(const std::string& logonId, int32_t mode,
                                                                             const std::string& tip) {
    auto controller = SPSafecertifyViewController::initWithNibNameBundle();
    // The mode from sendInitialRequest (0, 1 or 2) and the service tip set up the safety-check
    // panel.
    controller->setSafeParamSetMobileSetTip(logonId, mode, tip);
    present(controller, kScreenVozPanel);
}

void SPForQuendaLib::createCaisherViewControllerWithBalanceInfoOrderListIsConfirmOrTradeType(
    const std::shared_ptr<SPCaisherBalanceInfo>& info, const SPOrderList& orders, int32_t tradeType) {
    // Opens the cashier with the balance, the orders and the trade type, so single, multiple and
    // confirm trades share one screen.
    present(SPConfirmViewController::initWithNibNameBundleOrderListTypeCashInfo(orders, tradeType, info),
            kScreenCashier);
}

void SPForQuendaLib::createCvv2AndValidateViewControllerWithCvv2ValidateAndBizType(bool cvv2, bool validate,
                                                                                  int32_t bizType) {
    // Both flags go to the panel, so one screen can ask for the CVV2, the expiry or both.
    present(SPMsgCodeViewController::initSetCVV2SetType(validate, cvv2, bizType), kScreenVozPanel);
}

void SPForQuendaLib::createSMSCodeViewControllerWithTipAndBizType(const std::string& tip, int32_t bizType) {
    present(SPMsgCodeViewController::initSetType(tip, bizType), kScreenVozPanel);
}

void SPForQuendaLib::createTipViewControllerWithMessage(const std::shared_ptr<SPTipDialogInfo>& info) {
    present(SPTipdialogViewController::init(info), kScreenBottomSheet);
}

void SPForQuendaLib::createCardPayDiscountDetailViewController(const std::shared_ptr<SPOldCardPayInfo>& info) {
    // The discount amount and text are set only when discount info is present; the bank name, fee
    // and tips (empty if absent) are always set.
    auto detail = std::make_shared<SPDiscountTipInfo>();
    detail->setCarinfo(info->bankName());
    if (const auto& discount = info->discountinfo()) {
        detail->setDiscount(discount->discountamt());
        detail->setDiscountinfo(discount->discountdesc());
    }
    detail->setPaymoney(info->tradeFee());
    detail->setTipArray(info->tipArray().value_or(std::vector<std::string>{}));
    present(SPDiscountViewController::init(detail), kScreenBottomSheet);
}

void SPForQuendaLib::createCardMixPaymentTipViewControllerWithInfo(const std::shared_ptr<SPBaseInfo>& info) {
    // The service's message and code go into a question dialog, and confirming it routes through
    // confirmTipDialogWithStatusType.
    createTipViewControllerWithMessage(spTipDialog(kSPDialogQuestion, info->message(), info->statusCode()));
}

void SPForQuendaLib::createPaymentStatusViewControllerWithInfo(const std::shared_ptr<SPResultStatusInfo>& info) {
    auto dialog = std::make_shared<SPTipDialogInfo>();
    dialog->setTipsArray(info->tipArray().value_or(std::vector<std::string>{}));
    dialog->setDeviceName(info->deviceName());
    dialog->setAccountInfo(info->logonId());
    dialog->setStatusType(info->statusCode());
    // Counts and partial success are considered only when the trade type is multiple.
    bool several = tradeType_ == kTradeTypeMultiple;
    int32_t result;
    if (!info->status()) {
        dialog->setDialogtype(kSPDialogFailure);
        dialog->setTitle(info->message());
        if (several) dialog->setPayCount(info->failedCount());
        result = kSPResultFailed;
    } else if (several && !info->failedCount().empty() && Value(info->failedCount()).integerValue() > 0) {
        dialog->setTitle(NSString::stringWithFormat("成功付款%@笔订单，共%@元，您还有%@订单待付款！", info->successCount(),
                                                    info->tradeFee(), info->failedCount()));
        dialog->setDialogtype(kSPDialogPopFailure);
        dialog->setPayCount(info->failedCount());
        result = kSPResultPartly;
    } else {
        dialog->setTitle(NSString::stringWithFormat("成功付款%@元！", info->tradeFee()));
        dialog->setDialogtype(kSPDialogSuccess);
        // A single-order success shows no count; with several orders the count is the success
        // count.
        if (several) dialog->setPayCount(info->successCount());
        result = kSPResultDone;
    }
    createTipViewControllerWithMessage(dialog);
    // The result reaches the host after the dialog has been requested.
    if (auto host = delegate_.lock()) host->paymentReslutStatusType(result);
}

void SPForQuendaLib::createConfirmTradeStatusViewControllerWithInfo(const std::shared_ptr<SPConfirmTradeInfo>& info) {
    auto dialog = std::make_shared<SPTipDialogInfo>();
    int32_t result;
    // Receipt confirmation has only two outcomes, with no partial case and no counts.
    if (info->status()) {
        dialog->setDialogtype(kSPDialogSuccess);
        dialog->setTitle("确认收货成功！");
        result = kSPResultDone;
    } else {
        dialog->setDialogtype(kSPDialogFailure);
        dialog->setTitle(info->message());
        result = kSPResultFailed;
    }
    dialog->setAccountInfo(info->logonId());
    dialog->setStatusType(info->statusCode());
    createTipViewControllerWithMessage(dialog);
    if (auto host = delegate_.lock()) host->paymentReslutStatusType(result);
}
