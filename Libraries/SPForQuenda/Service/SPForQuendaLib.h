// The payment kit's session controller, one per process. The host starts a
// session with the orders to pay, its gateway session id and itself as delegate
// (SPLibService); the controller then drives the payment as a chain of actions
// sent to the payment service, builds every screen the answers call for and hands
// each to the host (SPForQuendaLibDelegate). The kit's screens reach it through
// shareLib().
//
// An action is named by a type and a method. Its parameters always carry the
// stored terminal id, then the payment session and the payer's logon id once the
// session start has given them ("logon_id" only together with "session"), then
// {"type", "method"} under "action" and the action's own fields. Gateway actions
// go wrapped in the envelope, in stream mode, and are answered at "data" →
// "params"; card-endpoint actions go bare, in form mode, and are answered by the
// whole object. Every answer becomes one answer model, or none when it cannot be
// read.
//
// On each answer, on the main thread: the loading overlay goes, the caller's
// completion gets the model (or nothing), then the status check runs, and only
// when it passes the action's own steps. The check shows the network tip for a
// transport failure or an unreadable answer, passes a success and the answers
// that carry a result or a mixed-payment refusal, shows nothing for
// "not_pop_type" and a tip with the service's message for every other failure.
//
// Pay passwords, SMS codes, one-time passwords and the card's details (number,
// security code, expiry date, holder's name, identity number, bank phone number)
// travel as typed inside the HTTPS body, as the service expects; nothing here logs
// a parameter or an answer.
//
// Main thread only; the delegate is not retained.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/SPForQuenda/Service/SPForQuendaLibDelegate.h"
#include "Libraries/SPForQuenda/Service/SPNetwork.h"
#include "Libraries/SPForQuenda/Service/SPOrder.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/WeakDelegate.h"

class SPBaseInfo;
class SPCaisherBalanceInfo;
class SPCaisherBanklistInfo;
class SPCaisherCardlistInfo;
class SPConfirmTradeInfo;
class SPInitalResponeInfo;
class SPNewCardInfo;
class SPOTPResponeInfo;
class SPOldCardPayInfo;
class SPProtcolInfo;
class SPPwdAndOTPResponeInfo;
class SPPwdResponeInfo;
class SPPwdSettingResponeInfo;
class SPResultStatusInfo;
class SPSignCardData;
class SPSignNewCardInfo;
class SPTipDialogInfo;

// Where an action goes: the gateway (envelope, stream mode, answer at "data" →
// "params") or the card endpoint (bare parameters, form mode, whole answer).
enum class SPEndpoint { Gateway, Card };

// What follows an action's answer, each on the main thread and each optional.
template <class Model>
struct SPActionSteps {
    // The caller's completion: the model, or nothing; before the status check.
    std::function<void(const std::shared_ptr<Model>&)> completion;
    // After a passed status check (the model is there).
    std::function<void(const std::shared_ptr<Model>&)> passed;
    // After a failed status check (the model may be missing).
    std::function<void(const std::shared_ptr<Model>&)> failed;
};

class SPForQuendaLib : public NSObject {
    QD_CLASS(SPForQuendaLib, NSObject)
public:
    // Trade types.
    static constexpr int32_t kTradeTypeSingle = 0;
    static constexpr int32_t kTradeTypeMultiple = 1;
    static constexpr int32_t kTradeTypeConfirm = 2;
    // Screen types.
    static constexpr int32_t kScreenCashier = 0;
    static constexpr int32_t kScreenVozPanel = 1;
    static constexpr int32_t kScreenBottomSheet = 2;
    // The status code of a failure that the screen which sent the action shows in place.
    static constexpr const char* kStatusNotPopType = "not_pop_type";
    // An answer that failed with kStatusNotPopType (none for no answer).
    static bool failedInPlace(const std::shared_ptr<SPBaseInfo>& model);

    // The one instance of the process.
    static std::shared_ptr<SPForQuendaLib> shareLib();
    // Replaces the instance by a fresh one (each test starts from a new controller).
    static void resetForTesting();

    // ---- the session
    // Drops the previous session's orders, extoken, session and logon id, keeps the
    // host's session id as extoken, the orders and the delegate, and sends the
    // initial request (nothing at all for an empty order list).
    void initialWithOrderWithSessionIDDelegate(SPOrderList orders, std::string sessionId,
                                               WeakDelegate<SPForQuendaLibDelegate> delegate);
    SPForQuendaLibDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<SPForQuendaLibDelegate> delegate) { delegate_ = std::move(delegate); }
    const SPOrderList& oderlist() const { return orderlist_; }
    const std::string& extoken() const { return extoken_; }
    // The payment session and the payer's account from the initial answer.
    const std::optional<std::string>& sessionId() const { return sessionId_; }
    const std::optional<std::string>& logonId() const { return logonId_; }
    // 0 one order, 1 several orders, 2 a confirmation of receipt.
    int32_t tradeType() const { return tradeType_; }

    // ---- requests
    // Shows the loading overlay, wraps gateway parameters in the envelope, writes
    // the JSON and hands it to the transport.
    void sendRequestURLStringIsStreamComplation(const Dictionary& params, const std::string& url, bool stream,
                                                SPNetwork::Completion completion);
    // {"data": {namespace, api_version, api_name, params, version, mac, imei, imsi,
    // tid, and session once there is one}}.
    Dictionary getStreamQureyDic(const Dictionary& params);
    // The later parameters with the "action" object (note: the method comes first).
    Dictionary getRequestDicWithActionMethodActionType(const std::string& method, const std::string& type);
    // The initial parameters from "key" to "partner".
    Dictionary userinfoDic();
    // "tid", then "session", then "logon_id", ending at the first one missing.
    Dictionary utilyinfo();
    // The encoded order information of the initial request.
    std::string urlEncodeOrderInfo(const SPOrderList& orders);
    static std::string josnStringFromObject(const Dictionary& object);
    // The parsed value; nothing when the text is not JSON.
    static std::optional<Value> objectFromJsonString(const std::optional<std::string>& text);
    // The two endpoints' URLs, from the configuration.
    static std::string endpointURL(SPEndpoint endpoint);

    // One action: the later parameters with the type, method and fields, sent to the
    // endpoint; the answer read into a Model (Model::initWithData), then the steps.
    template <class Model>
    void sendAction(const std::string& type, const std::string& method, const Dictionary& fields,
                    SPEndpoint endpoint, SPActionSteps<Model> steps);

    // ---- session start and the status check
    void sendInitialRequest();
    // Reads the initial answer and updates the session: trade type, session, logon
    // id and the stored terminal id. Nothing (and no change) when the answer has no
    // "data" → "params" object.
    std::shared_ptr<SPInitalResponeInfo> dealWithInitialData(const std::optional<std::string>& answer);
    bool vertifyStatusIsSuccessWithDataAndError(const std::shared_ptr<SPBaseInfo>& model,
                                               const std::shared_ptr<NSError>& error);
    void showNetworkError();
    // The refusal's sheet.
    void showRefusal(const std::shared_ptr<SPBaseInfo>& model);
    void closeOrTellForcedExit(const std::shared_ptr<SPBaseInfo>& refusal);
    // Forgets the terminal id and the random key and starts the session again.
    void refreshTidAndRequest();

    // ---- identity check
    // "verifyPwd" with the password and, when given, the SMS code.
    void sendInitialPwdAndSMSComplation(const std::string& pwd, const std::optional<std::string>& sms,
                                        std::function<void(const std::shared_ptr<SPPwdResponeInfo>&)> completion);
    // "verifyOtp" with the password and the one-time password; on success the
    // cashier follows.
    void sendInitialPwdAndOTPCOmplation(const std::string& pwd, const std::string& otp,
                                        std::function<void(const std::shared_ptr<SPPwdAndOTPResponeInfo>&)> completion);
    // "setNoPwd" ("open" or "close"); unless the payer uses one-time passwords the
    // cashier follows.
    void sendInitialPwdSettingComplation(bool open,
                                         std::function<void(const std::shared_ptr<SPPwdSettingResponeInfo>&)> completion);
    // "verifyOtp" with the one-time password alone; on success the cashier follows.
    void sendInitialOTPComplation(const std::string& otp,
                                  std::function<void(const std::shared_ptr<SPOTPResponeInfo>&)> completion);
    // "getBalance"; on success the cashier is shown.
    void getCaisherBalanceInfo();

    // ---- cashier, cards and payments
    // Booleans go as "true"/"false", card types as "credit" (1) or "debit" (any
    // other); a value given as nothing is left out. Card numbers, security codes,
    // expiry dates and the holder's details travel as typed.
    //
    // The saved cards and the banks for a new card ("getCardList", "getBankList").
    void getCaisherCardInfoWithComplation(std::function<void(const std::shared_ptr<SPCaisherCardlistInfo>&)> completion);
    void getCaisherBankInfoWithComplation(std::function<void(const std::shared_ptr<SPCaisherBanklistInfo>&)> completion);
    // "verifyCardNo" on the card endpoint: a new card's number, with the funds the
    // payer ticked.
    void contractNewCardWithBankCodeCardIDCheckBalanceCheckCouponCheckPointComplation(
        const std::string& bankCode, const std::string& cardNo, bool balance, bool coupon, bool point,
        std::function<void(const std::shared_ptr<SPNewCardInfo>&)> completion);
    // "protocol": the card's quick-payment agreement.
    void watchCardProtcolWithBankCodeCardIDCardTypeComplation(
        const std::string& bankCode, const std::string& cardIndex, int32_t cardType,
        std::function<void(const std::shared_ptr<SPProtcolInfo>&)> completion);
    // "sign" on the card endpoint: the new card with what the form collected
    // ("needinput" holds the inputs that are not empty). Then the SMS code
    // (business type 2), the mixed-payment tip or the result.
    void signNewCardWithDataComplation(const std::shared_ptr<SPSignCardData>& data,
                                       std::function<void(const std::shared_ptr<SPSignNewCardInfo>&)> completion);
    // "sign" with the SMS code alone; closes the code panel (also on a failure that
    // shows a tip or on no answer), then the mixed-payment tip or the result.
    void signNewCardCheckSMSCodeComplation(const std::string& smsCode,
                                           std::function<void(const std::shared_ptr<SPSignNewCardInfo>&)> completion);
    // Confirmation of receipt: "pay" with the pay password, then the SMS code
    // (business type 0) or the confirmation result.
    void confirmTradeWithPWDComplation(const std::string& pwd,
                                       std::function<void(const std::shared_ptr<SPConfirmTradeInfo>&)> completion);
    // "confirm" with the SMS code; on a passed check the code panel closes and the
    // confirmation result follows.
    void confirmTradeCheckSMSCodeComplation(const std::string& smsCode,
                                            std::function<void(const std::shared_ptr<SPConfirmTradeInfo>&)> completion);
    // "pay" with the saved card (none: no "cardid"), the pay password and the funds
    // ticked; then what the answer asks for: the card check, the SMS code (business
    // type 1) or the discount detail, the mixed-payment tip, or the result. An answer
    // that wants the password is left to the completion.
    void payWithOldCardIndexPWDCheckBalanceCouponPointComplation(
        const std::optional<std::string>& cardId, const std::string& pwd, bool balance, bool coupon, bool point,
        std::function<void(const std::shared_ptr<SPOldCardPayInfo>&)> completion);
    // Closes the discount sheet, then "payment"; the result follows.
    void payWithDiscountCard();
    // "payment" with the SMS code; closes the code panel (also on a failure that
    // shows a tip or on no answer), then the discount detail or the result.
    void checkSMSCodeComplation(const std::string& smsCode,
                                std::function<void(const std::shared_ptr<SPOldCardPayInfo>&)> completion);
    // "payment" on the card endpoint with the expiry date and the security code
    // (nothing for one that was not asked for). Unless an SMS code is wanted next,
    // the panel closes and the discount detail follows; a failure closes it as the
    // SMS code's does.
    void checkValidateCvv2Complation(const std::optional<std::string>& validate, const std::optional<std::string>& cvv2,
                                     std::function<void(const std::shared_ptr<SPOldCardPayInfo>&)> completion);

    // ---- dialogs and leaving
    // Asks whether to leave: 0 while the identity check is not passed, else the
    // payment is not finished.
    void exitFortivaWithCurrentStatus(int32_t status);
    void cancelTipDialog();
    void confirmTipDialogWithStatusType(const std::string& statusType);
    // The card-only payments offered by a mixed-payment tip: the new card pays the
    // whole sum, or the saved card pays alone.
    void signNewCardFromMixTipView();
    void payOldCardFromMixTipView();
    // Maps the status word to a dismissal type and tells the host.
    void destoryViewControllerWithStatusType(const std::string& statusWord);

    // ---- screens (each handed to the host, which keeps it)
    void createInitialViewControllerWithLogonIdMobileOrOTPTipInfo(const std::string& logonId, int32_t mode,
                                                                 const std::string& tip);
    void createCaisherViewControllerWithBalanceInfoOrderListIsConfirmOrTradeType(
        const std::shared_ptr<SPCaisherBalanceInfo>& info, const SPOrderList& orders, int32_t tradeType);
    void createCvv2AndValidateViewControllerWithCvv2ValidateAndBizType(bool cvv2, bool validate, int32_t bizType);
    void createSMSCodeViewControllerWithTipAndBizType(const std::string& tip, int32_t bizType);
    void createTipViewControllerWithMessage(const std::shared_ptr<SPTipDialogInfo>& info);
    void createCardPayDiscountDetailViewController(const std::shared_ptr<SPOldCardPayInfo>& info);
    void createCardMixPaymentTipViewControllerWithInfo(const std::shared_ptr<SPBaseInfo>& info);
    // The result dialog of a payment, then the result status.
    void createPaymentStatusViewControllerWithInfo(const std::shared_ptr<SPResultStatusInfo>& info);
    // The result dialog of a confirmation of receipt, then the result status.
    void createConfirmTradeStatusViewControllerWithInfo(const std::shared_ptr<SPConfirmTradeInfo>& info);

private:
    SPForQuendaLib() = default;

    // The object an answer is read from: "data" → "params" of a gateway answer, the
    // whole object of a card-endpoint answer; nothing when it is not there.
    static std::optional<Value> answerObject(const std::optional<std::string>& answer, SPEndpoint endpoint);
    void present(const std::shared_ptr<UIViewController>& controller, int32_t type);
    void dismissLoading();
    // What a passed card payment asks for next: the pay password (left to the
    // cashier's completion, or asked for by notification), the card check, the SMS
    // code or the discount detail.
    void continueCardPayment(const std::shared_ptr<SPOldCardPayInfo>& model, bool notifyPasswordNeeded);
    // The payment result dialog, when the answer carries one.
    void showPaymentResultIfCarried(const std::shared_ptr<SPResultStatusInfo>& model);
    // Closes a code panel after a failed check, unless the screen shows the failure
    // in place ("not_pop_type").
    void closePanelAfterFailure(const std::shared_ptr<SPBaseInfo>& model, const std::string& statusWord);
    // After the service refused to start the session: asks the host what became of its login.
    void checkLoginThenStart(const std::shared_ptr<SPInitalResponeInfo>& refusal);

    SPOrderList orderlist_;
    std::optional<std::string> sessionId_;
    std::optional<std::string> logonId_;
    std::string extoken_;
    int32_t tradeType_ = kTradeTypeSingle;
    WeakDelegate<SPForQuendaLibDelegate> delegate_;
    bool loginChecked_ = false;  // this payment's refusal has asked the host once
};

template <class Model>
void SPForQuendaLib::sendAction(const std::string& type, const std::string& method, const Dictionary& fields,
                                SPEndpoint endpoint, SPActionSteps<Model> steps) {
    Dictionary params = getRequestDicWithActionMethodActionType(method, type);
    for (const auto& [key, value] : fields) params.set(key, value);
    auto self = this->self<SPForQuendaLib>();
    sendRequestURLStringIsStreamComplation(
        params, endpointURL(endpoint), endpoint == SPEndpoint::Gateway,
        [self, endpoint, steps = std::move(steps)](const std::optional<std::string>& answer,
                                                   const std::shared_ptr<NSError>& error) {
            std::shared_ptr<Model> model;
            if (auto object = answerObject(answer, endpoint)) model = Model::initWithData(*object);
            self->dismissLoading();
            if (steps.completion) steps.completion(model);
            if (self->vertifyStatusIsSuccessWithDataAndError(model, error)) {
                if (steps.passed) steps.passed(model);
            } else if (steps.failed) {
                steps.failed(model);
            }
        });
}
