// Cancels an order; finishes without "results".
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTickerOrderCancelSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTickerOrderCancelSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300008;

    // Takes the same base arguments as the submit and pay slots, a POST with the last flag set;
    // the GET slots leave that flag out.
    QDFlightTickerOrderCancelSlot() : QDFlightActionSlot(kActionID, "ticket/order/cancel", Method::POST, true) {}

protected:
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
