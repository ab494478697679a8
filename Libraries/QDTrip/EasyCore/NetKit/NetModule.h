// Module 10000 of the action framework: HTTP exchanges (slot 10001, NetCommandSlot)
// and file downloads (slot 10002, NetResourceSlot), on the core thread.
//
//   auto a = std::make_shared<EasyAction>(NetModule::kModuleID, NetCommandSlot::kActionID);
//   a->metaTable().setObjectForKey(url, "url");           // "method" "POST" + "body" bytes, "head"
//   → "statuscode", "responsedata" on success (status 1-399) or failure; "error" on a transport failure
#pragma once

#include "Libraries/QDTrip/EasyCore/EasyModule.h"

class NetModule : public EasyModule {
    QD_CLASS(NetModule, EasyModule)
public:
    static constexpr uint32_t kModuleID = 10000;

    NetModule();
};
