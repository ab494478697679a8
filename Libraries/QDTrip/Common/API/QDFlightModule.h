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
#pragma once

#include "Libraries/QDTrip/EasyCore/EasyModule.h"

class QDFlightModule : public EasyModule {
    QD_CLASS(QDFlightModule, EasyModule)
public:
    static constexpr uint32_t kModuleID = 30000;

    QDFlightModule();
};
