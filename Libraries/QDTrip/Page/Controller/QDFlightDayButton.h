// A day of the departure calendar: a colour button carrying its day as "yyyy-MM-dd".
#pragma once

#include <string>

#include "Libraries/QDTrip/Page/Controller/QDColorButton.h"

class QDFlightDayButton : public QDColorButton {
    QD_CLASS(QDFlightDayButton, QDColorButton)
public:
    using QDColorButton::QDColorButton;

    const std::string& dateText() const { return dateText_; }
    void setDateText(std::string text) { dateText_ = std::move(text); }

private:
    std::string dateText_;
};
