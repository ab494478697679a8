// Module 30000 of the action framework: the flight API, one slot per call
// (Slots/). A flight action carries its request parameters in its metaTable as they go
// on the wire and comes back with "results" (success), "errorInfo" (the server refused:
// "title", "msg", "status", and "unauthorized_user" when the user must log in) or
// "error" (transport failure).
//
//   auto action = std::make_shared<EasyAction>(QDFlightModule::kModuleID, QDFlightTicketSlot::kActionID);
//   action->metaTable().setObjectForKey("BJS", "depart_city_code"); ...
//   EasyCore::getInstace()->pushEasyActionAsyncFinishFailed(action, onFinish, onFailed);
//
// Register it through QDTripCore, after the HTTP module.
//
// A flight action the server refused with the status "unauthorized" for the user's token
// alone (it carried nothing out) is taken over before its failure is delivered: the
// service client's silent re-login renews the session, and the action goes once more with
// the renewed token; only a re-login that renews nothing delivers the refusal. When that
// re-login ended the stored login, the application has told the person and asked for the
// login: the refusal's "errorInfo" then carries kLapseToldKey and the screen adds nothing.
// A re-login that failed on the way fails the action as a transport failure does ("error"
// in place of "errorInfo"), so the screen says the network failed; the login stays.
#pragma once

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyModule.h"

class QDFlightModule : public EasyModule {
    QD_CLASS(QDFlightModule, EasyModule)
public:
    static constexpr uint32_t kModuleID = 30000;
    static constexpr const char* kLapseToldKey = "session_lapse_told";

    QDFlightModule();

    // EasyAction's failure take-over for flight actions refused for a lapsed token: empty
    // for every other failure and for an action pushed again already.
    static EasyAction::Callback lapsedTokenTakeOver(const std::shared_ptr<EasyAction>& action);
};
