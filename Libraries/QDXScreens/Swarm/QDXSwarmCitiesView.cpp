/*
 * Builds a wrapping set of city buttons inside a multi-line layout. setCities reuses, retitles and
 * resizes the existing buttons, adds or removes buttons to match the distinct names, and then
 * marks the most recent city. lineCountForCitiesInWidth repeats the layout's placing so that the
 * view and the table cells can size themselves before layout. A tap stores the city as the user's
 * city and as a recent city, then closes the container's extra view.
 */
#include "QDXSwarmCitiesView.h"

#include <algorithm>

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"
#include "QDLocationUtility.h"
#include "QDSwarmCityHelper.h"

// Registers the action name used by the buttons' target-action in buttonWithCity.
QD_REGISTER_CLASS(QDXSwarmCitiesView, b) { b.selector("cityButtonSelected:", &QDXSwarmCitiesView::cityButtonSelected); }

namespace {

constexpr double kCityTitleFontSize = 14;
constexpr double kCityTitleWhite = 34.0 / 255;
constexpr double kCityBorderWhite = 204.0 / 255;

std::shared_ptr<UIColor> chosenCityColor() { return UIColor::colorWithRedGreenBlueAlpha(1, 96.0 / 255, 0, 1); }

// The names in order, each once.
std::vector<std::string> distinctCities(const std::vector<std::string>& cities) {
    // The first occurrence keeps its place. The search is linear per name, which is fine for short
    // city lists.
    std::vector<std::string> distinct;
    for (const auto& city : cities)
        if (std::find(distinct.begin(), distinct.end(), city) == distinct.end()) distinct.push_back(city);
    return distinct;
}

}  // namespace

bool QDXSwarmCitiesView::isWideCityName(const std::string& city) { return NSString::length(city) > kShortNameLength; }

double QDXSwarmCitiesView::buttonWidthForCity(const std::string& city) {
    return isWideCityName(city) ? kWideButtonWidth : kButtonWidth;
}

size_t QDXSwarmCitiesView::lineCountForCitiesInWidth(const std::vector<std::string>& cities, double width) {
    // The layout's own placing: left to right, a button that does not fit starts a line.
    size_t lines = 1;
    double x = 0;
    for (const auto& city : distinctCities(cities)) {
        const double own = buttonWidthForCity(city);
        // The x > 0 check keeps a button wider than the line from opening an empty line. For
        // example, in 648 points each narrow button takes 72: the ninth starts at 576 and ends at
        // 640, so it fits, and the tenth starts line two.
        if (x > 0 && x + own > width) {
            ++lines;
            x = 0;
        }
        // Spacing is added after every button; a wide one takes 144, the room of two narrow ones.
        x += own + kButtonSpace;
    }
    return lines;
}

std::shared_ptr<QDViewsLayout> QDXSwarmCitiesView::citiesLayout() {
    if (!citiesLayout_) {
        // The layout takes the view's bounds at creation and afterwards follows the view's width
        // only.
        citiesLayout_ = std::make_shared<QDViewsLayout>(bounds());
        citiesLayout_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        citiesLayout_->setMultableLinesEnabled(true);
        citiesLayout_->setViewSpace(kButtonSpace);
        citiesLayout_->setLineSpace(kButtonSpace);
        addSubview(citiesLayout_);
    }
    return citiesLayout_;
}

std::vector<std::shared_ptr<UIButton>> QDXSwarmCitiesView::cityButtons() const {
    std::vector<std::shared_ptr<UIButton>> buttons;
    if (!citiesLayout_) return buttons;
    for (const auto& view : citiesLayout_->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) buttons.push_back(button);
    return buttons;
}

void QDXSwarmCitiesView::setCities(const std::vector<std::string>& givenCities) {
    auto layout = citiesLayout();
    const auto cities = distinctCities(givenCities);
    auto buttons = cityButtons();
    // Buttons beyond the number of distinct names are removed.
    for (size_t i = cities.size(); i < buttons.size(); ++i) buttons[i]->removeFromSuperview();
    for (size_t i = 0; i < cities.size(); ++i) {
        // A reused button gets the new title and size; its position is left to the layout.
        if (i < buttons.size()) {
            buttons[i]->setTitleForState(cities[i], UIControlStateNormal);
            CGRect frame = buttons[i]->frame();
            frame.size = CGSizeMake(buttonWidthForCity(cities[i]), kButtonHeight);
            buttons[i]->setFrame(frame);
        } else {
            layout->addSubview(buttonWithCity(cities[i]));
        }
    }
    layout->setNeedsLayout();
    // Rebuilt buttons start unselected, so the stored recent city is marked again.
    setSelectedCity(QDSwarmCityHelper::recentlySeletedCity());
}

void QDXSwarmCitiesView::setCitiesViewsLayoutWithCities(const std::vector<std::string>& cities) {
    setCities(cities);
    auto layout = citiesLayout();
    CGRect frame = layout->frame();
    // The height is 40 points per line; names given twice are removed inside the line count too.
    frame.size.height = double(lineCountForCitiesInWidth(cities, frame.size.width)) * kLineHeight;
    layout->setFrame(frame);
    CGRect own = this->frame();
    // The view takes the layout's size and keeps its own origin.
    own.size = frame.size;
    setFrame(own);
}

std::shared_ptr<UIButton> QDXSwarmCitiesView::buttonWithCity(const std::string& city) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, buttonWidthForCity(city), kButtonHeight));
    button->setTitleForState(city, UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    button->titleLabel()->setFont(QDFont::fzltFontOfSize(kCityTitleFontSize));
    button->setTitleEdgeInsets(UIEdgeInsetsZero);
    button->setTitleColorForState(UIColor::colorWithWhiteAlpha(kCityTitleWhite, 1), UIControlStateNormal);
    button->setTitleColorForState(UIColor::whiteColor(), UIControlStateSelected);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor::colorWithWhiteAlpha(kCityBorderWhite, 1)->CGColor());
    button->addTargetActionForControlEvents(this, "cityButtonSelected:", UIControlEventTouchUpInside);
    return button;
}

void QDXSwarmCitiesView::cityButtonSelected(const std::shared_ptr<NSObject>& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button) return;
    // This holds a strong reference for the rest of the method, so the view outlives the panel's
    // dismissal below.
    auto keep = weak_from_this().lock();
    const std::string city = button->titleForState(UIControlStateNormal);
    setSelectedCity(city);
    QDSwarmCityHelper::addRecentCity(city);
    auto controller = FindUIViewController::firstAvailableUIViewController(*this);
    // Without a controller the city is still stored; only the dismissal is skipped.
    if (!controller) return;
    if (auto container = UIViewControllerQDExtraViewController::qdExtraViewContainerController(*controller))
        container->dismissExtraViewControllerAnimated(true);
}

void QDXSwarmCitiesView::setSelectedCity(const std::optional<std::string>& city) {
    if (!city || city->empty()) return;
    // The city is stored even when no button carries that name.
    QDLocationUtility::updateUserDefaultCity(city);
    for (const auto& button : cityButtons()) {
        const bool chosen = button->titleForState(UIControlStateNormal) == *city;
        button->setSelected(chosen);
        // A selected button gets the orange background; every other button is reset to white.
        button->setBackgroundColor(chosen ? chosenCityColor() : UIColor::whiteColor());
    }
}
