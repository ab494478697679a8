// A row of the city chooser's table: the pinyin letter in a framed box on the left and
// the buttons of the cities with that letter beside it, on as many 40-point lines as
// they take (9 button places to a line; a name longer than 4 characters takes two).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDXSwarmCitiesView;
class UILabel;

class QDXSwarmCityCell : public TableViewCell {
    QD_CLASS(QDXSwarmCityCell, TableViewCell)
public:
    static constexpr CGRect kCitiesFrame{{56, 4}, {648, 0}};
    static constexpr CGRect kLetterFrame{{16, 4}, {32, 0}};
    static constexpr double kLetterInset = 8;

    QDXSwarmCityCell() = default;

    const std::vector<std::string>& cities() const { return cities_; }
    // Made on first use (setObject).
    const std::shared_ptr<QDXSwarmCitiesView>& citiesView() const { return citiesView_; }
    const std::shared_ptr<UILabel>& letterLabel() const { return letterLabel_; }

    // A QDXSwarmListRow of names fills the row; other objects are ignored.
    void setObject(std::shared_ptr<NSObject> object) override;
    // The letter box, made once, as high as the row less 8, with the name's letter.
    void setFirstLetterWithCity(const std::string& city);

    // 40 points for each line the names' buttons take; 0 for anything but a row of names.
    static double rowHeightForCities(const std::vector<std::string>& cities);
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::vector<std::string> cities_;
    std::shared_ptr<QDXSwarmCitiesView> citiesView_;
    std::shared_ptr<UILabel> letterLabel_;
};
