/*
 * Exposes dateText as a named runtime property through its getter and setter.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightDayButton.h"

QD_REGISTER_CLASS(QDFlightDayButton, b) {
    b.property("dateText", &QDFlightDayButton::dateText, &QDFlightDayButton::setDateText);
}
