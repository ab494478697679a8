// A row of city buttons (64 x 32 points; 136 wide for a name longer than 4 UTF-16
// units) that wraps onto lines of 40 points, 8 points between buttons and lines. A tap
// on a city makes it the user's city at once, puts it first among the recent cities and
// closes the side panel the view's screen is shown in. The user's most recent city is
// marked (orange, white title) wherever it shows. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class QDViewsLayout;
class UIButton;

class QDXSwarmCitiesView : public UIView {
    QD_CLASS(QDXSwarmCitiesView, UIView)
public:
    static constexpr double kButtonWidth = 64;
    static constexpr double kWideButtonWidth = 136;
    static constexpr double kButtonHeight = 32;
    static constexpr double kButtonSpace = 8;
    static constexpr double kLineHeight = 40;
    // Names longer than this (in UTF-16 units) take a wide button.
    static constexpr size_t kShortNameLength = 4;

    QDXSwarmCitiesView() : QDXSwarmCitiesView(CGRectZero) {}
    explicit QDXSwarmCitiesView(const CGRect& frame) : UIView(frame) {}

    // Made on first use with the view's bounds: several lines, 8 points apart.
    std::shared_ptr<QDViewsLayout> citiesLayout();
    // One button per city (a name given twice shows once), reusing the buttons there
    // are; then the most recent city is marked.
    void setCities(const std::vector<std::string>& cities);
    // setCities, with the layout and the view as high as the buttons' lines.
    void setCitiesViewsLayoutWithCities(const std::vector<std::string>& cities);
    // A new button for the city.
    std::shared_ptr<UIButton> buttonWithCity(const std::string& city);
    // "cityButtonSelected:": the tapped city becomes the user's city (see above).
    void cityButtonSelected(const std::shared_ptr<NSObject>& sender);
    // Stores a non-empty name as the user's city and marks the buttons of that name
    // only; an empty or missing name changes nothing.
    void setSelectedCity(const std::optional<std::string>& city);
    // The buttons in order.
    std::vector<std::shared_ptr<UIButton>> cityButtons() const;

    static bool isWideCityName(const std::string& city);
    static double buttonWidthForCity(const std::string& city);
    // How many lines the buttons of the cities take in a width, as the layout places
    // them (at least one).
    static size_t lineCountForCitiesInWidth(const std::vector<std::string>& cities, double width);

private:
    std::shared_ptr<QDViewsLayout> citiesLayout_;
};
