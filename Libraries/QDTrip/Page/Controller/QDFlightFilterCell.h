// A check row of the flight filter pane: its name in grey 177 (main font 14) after a
// tick box ("choice.png" / "no_choice.png"); a dark ground (grey 35) while the finger
// is down and no selection look. Main thread only.
#pragma once

#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class QDFlightFilterCell : public UITableViewCell {
    QD_CLASS(QDFlightFilterCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "QDFlightFilterTableViewCell";

    QDFlightFilterCell() : QDFlightFilterCell(UITableViewCellStyleDefault, kReuseIdentifier) {}
    QDFlightFilterCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void selectQDFlightFilterCell(bool selected);
    bool isTicked() const { return ticked_; }
    void setHighlightedAnimated(bool highlighted, bool animated) override;

private:
    bool ticked_ = false;
};
