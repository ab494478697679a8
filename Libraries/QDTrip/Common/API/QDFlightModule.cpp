#include "Libraries/QDTrip/Common/API/QDFlightModule.h"

#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Libraries/QDSDK/Classes/VOX.h"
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
    if (!action || action->moduleID() != kModuleID || action->isPushedAgain()) return {};
    const Value table = action->metaTable();
    const std::string token = table[kFlightTokenKey].asString().value_or("");
    if (token.empty() || table["errorInfo"]["status"] != Value(kFlightLapsedStatus) || !VOX::isLoggedIn()) return {};
    return [token](const std::shared_ptr<EasyAction>& refused) {
        refused->setPushedAgain(true);
        auto pushAgain = [refused](bool renewed) {
            if (refused->isCancel()) return;
            if (!renewed || !VOX::isLoggedIn()) {
                Value info = refused->metaTable()["errorInfo"];
                if (!VOX::isLoggedIn() && info.isDictionary()) info.setObjectForKey(Value(true), kLapseToldKey);
                refused->doFailedCallback();
                return;
            }
            Value table = refused->metaTable();
            table.removeObjectForKey("errorInfo");
            table.setObjectForKey(Value(VOX::wapSID()), kFlightTokenKey);
            EasyCore::getInstace()->pushEasyActionAsync(refused);
        };
        // A session renewed since the action left needs no other re-login.
        if (token != VOX::wapSID()) pushAgain(true);
        else QDSDKShellServices::reactivateSession(pushAgain);
    };
}
