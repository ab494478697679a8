// Flight information: the reply's "results"."flight_info" (an empty dictionary when
// absent).
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightGetFlightInfo : public QDFlightActionSlot {
    QD_CLASS(QDFlightGetFlightInfo, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300009;

    QDFlightGetFlightInfo() : QDFlightActionSlot(kActionID, "ticket/flight_info", Method::GET) {}

protected:
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
