// Slot 10001 of the HTTP module: one HTTP exchange per action, at most 16 open at once.
#pragma once

#include "Libraries/QDTrip/EasyCore/NetKit/NetActionSlot.h"

class NetCommandSlot : public NetActionSlot {
    QD_CLASS(NetCommandSlot, NetActionSlot)
public:
    static constexpr uint32_t kActionID = 10001;
    static constexpr uint32_t kConcurrency = 16;

    NetCommandSlot() : NetActionSlot(kActionID, kConcurrency) {}
};
