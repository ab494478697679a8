// A row of the stored-passenger chooser: a subtitle cell whose image shows a tick
// ("choice.png") or an empty box ("no_choice.png").
#pragma once

#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class QDFlightPassgenerCell : public UITableViewCell {
    QD_CLASS(QDFlightPassgenerCell, UITableViewCell)
public:
    QDFlightPassgenerCell() : QDFlightPassgenerCell(UITableViewCellStyleSubtitle, "") {}
    QDFlightPassgenerCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void selectQDFlightPassgenerCell(bool ticked);
    bool isTicked() const { return ticked_; }

private:
    bool ticked_ = false;
};
