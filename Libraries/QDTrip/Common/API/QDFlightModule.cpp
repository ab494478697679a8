#include "Libraries/QDTrip/Common/API/QDFlightModule.h"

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
