/*
 * Registers the flight slots and decides whether a failed flight action with a lapsed token may be
 * retried once the session is renewed. lapsedTokenTakeOver returns an empty callback when no retry
 * applies. Otherwise the callback marks the action as pushed again and either renews the session
 * or finds it already renewed. It then fails the action or pushes it again with the new session
 * id.
 */
#include "Libraries/QDTrip/Common/API/QDFlightModule.h"

#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"

namespace {

constexpr const char* kFlightTokenKey = "token";
constexpr const char* kFlightLapsedStatus = "unauthorized";

}  // namespace

QD_IMPLEMENT_CLASS(QDFlightModule)

QDFlightModule::QDFlightModule() : EasyModule(kModuleID, true) {
    // In this order: the price calendar, registered after the cabin check, takes the
    // action id they share (300017).
    for (const char* slot :
         {"QDFlightTicketSlot", "QDFlightAgentSlot", "QDFlightTicketOnSaleSlot", "QDFlightTicketDetailSlot",
          "QDFlightTicketOrderSubmitSlot", "QDFlightTicketOrderPaySlot", "QDFlightTicketOrdersSlot", "QDFlightCheckSlot",
          "QDFlightTickerOrderCancelSlot", "QDFlightGetFlightInfo", "QDFlightGetPassengerSlot",
          "QDFlightAddPassengerSlot", "QDFlightDelPassengerSlot", "QDFlightGetFocusAirlineSlot",
          "QDFlightAddFocusAirlineSlot", "QDFlightDelFocusAirlineSlot", "QDFlightTicketTuigaiqianSlot",
          "QDFlightPriceTrendSlot", "QDFlightGetRelationSlot"})
        addSlotWith(slot);
}

EasyAction::Callback QDFlightModule::lapsedTokenTakeOver(const std::shared_ptr<EasyAction>& action) {
    // An action already pushed again is never taken over, because the callback below marks it
    // before retrying, so each action is retried at most once.
    if (!action || action->moduleID() != kModuleID || action->isPushedAgain()) return {};
    const Value table = action->metaTable();
    const std::string token = table[kFlightTokenKey].asString().value_or("");
    if (token.empty() || table["errorInfo"]["status"] != Value(kFlightLapsedStatus) || !VOX::isLoggedIn()) return {};
    return [token](const std::shared_ptr<EasyAction>& refused) {
        refused->setPushedAgain(true);
        auto pushAgain = [refused](const SessionRenewal& renewal) {
            // A cancelled action is neither retried nor failed.
            if (refused->isCancel()) return;
            if (renewal.failedOnTheWay() && VOX::isLoggedIn()) {
                // The re-login failed on the way: the action failed on the way too, and says so
                // as a transport failure does; the login stays for the next action.
                Value table = refused->metaTable();
                table.removeObjectForKey("errorInfo");
                table.setObjectForKey(Value(std::static_pointer_cast<NSError>(
                                          VOXRequest::networkFailureOfRenewal(renewal.error))),
                                      "error");
                refused->doFailedCallback();
                return;
            }
            if (!renewal.renewed() || !VOX::isLoggedIn()) {
                Value info = refused->metaTable()["errorInfo"];
                // The lapse is flagged on the message only when the user has ended up logged out.
                if (!VOX::isLoggedIn() && info.isDictionary()) info.setObjectForKey(Value(true), kLapseToldKey);
                refused->doFailedCallback();
                return;
            }
            Value table = refused->metaTable();
            table.removeObjectForKey("errorInfo");
            // The stale "errorInfo" is removed and the token becomes the current session id before
            // the action is pushed again.
            table.setObjectForKey(Value(VOX::wapSID()), kFlightTokenKey);
            EasyCore::getInstace()->pushEasyActionAsync(refused);
        };
        // A session renewed since the action left needs no other re-login.
        if (token != VOX::wapSID()) pushAgain(true);
        else QDSDKShellServices::reactivateSession(pushAgain);
    };
}
