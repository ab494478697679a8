/*
 * Assembles the item search screen from three parts: a result list made on demand, an icon column
 * of three filter icons, and a container that shows the list and unfolds panels over it. Each
 * getter creates its part on first use, so the calls may come in any order. The setters pass the
 * keyword, the positive-search flag and the view mode on to the list. Tapping row 0, 1 or 2 of the
 * column returns the category, location or filter panel. Each panel is made once with the list as
 * its filter delegate. Unloading the view drops the panels.
 */
#include "QDItemSearchSplitViewController.h"

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "QDXItemSearchCategoryViewController.h"
#include "QDXItemSearchFilterViewController.h"
#include "QDXItemSearchIconViewController.h"
#include "QDXItemSearchLocationFilterViewController.h"
#include "QDXItemSearchViewController.h"

// These names let the navigator and the main screen create and configure the screen by string.
QD_REGISTER_CLASS(QDItemSearchSplitViewController, b) {
    b.initializer("init", &QDItemSearchSplitViewController::init);
    b.initializer("initWithQueryUrl:", &QDItemSearchSplitViewController::initWithQueryUrl);
    b.property("keyword", &QDItemSearchSplitViewController::keyword, &QDItemSearchSplitViewController::setKeyword);
    b.property("positiveSearch", &QDItemSearchSplitViewController::positiveSearch,
               &QDItemSearchSplitViewController::setPositiveSearch);
    b.property("viewMode", &QDItemSearchSplitViewController::viewMode, &QDItemSearchSplitViewController::setViewMode);
    b.property("trackCode", &QDItemSearchSplitViewController::trackCode, &QDItemSearchSplitViewController::setTrackCode);
    b.property("preContentViewController", &QDItemSearchSplitViewController::preContentViewController,
               &QDItemSearchSplitViewController::setPreContentViewController);
}

std::shared_ptr<QDItemSearchSplitViewController> QDItemSearchSplitViewController::init() {
    return QDIconSplitViewController::init<QDItemSearchSplitViewController>();
}

std::shared_ptr<QDItemSearchSplitViewController> QDItemSearchSplitViewController::initWithQueryUrl(
    const std::string& url) {
    auto screen = init();
    // searchViewController creates the list here, and the list takes the query before anything is
    // shown.
    screen->searchViewController()->configureFromQueryUrl(url);
    return screen;
}

const std::shared_ptr<QDXItemSearchViewController>& QDItemSearchSplitViewController::searchViewController() {
    if (!searchViewController_) searchViewController_ = std::make_shared<QDXItemSearchViewController>(UITableViewStylePlain);
    return searchViewController_;
}

// Returns null when the master controller is of any other class.
std::shared_ptr<QDXItemSearchIconViewController> QDItemSearchSplitViewController::iconColumn() {
    return std::dynamic_pointer_cast<QDXItemSearchIconViewController>(iconMasterController());
}

std::shared_ptr<QDIconTableViewController> QDItemSearchSplitViewController::iconMasterController() {
    if (!iconMasterController_) {
        // The three icons share one loading image and appear in the order category, location,
        // filter, which matches rows 0 to 2 below.
        auto loading = URLImageResponse::cachedImageForURL(kLoadingIconURL);
        QDIconTableViewController::Items icons;
        for (const char* icon : {kCategoryIconURL, kLocationIconURL, kFilterIconURL})
            icons.push_back(QDIconTableItem::itemWithIconImageLoadingImage(URLImageResponse::cachedImageForURL(icon), loading));
        iconMasterController_ = QDXItemSearchIconViewController::initWithItems(std::move(icons));
    }
    return iconMasterController_;
}

std::shared_ptr<QDExtraViewContainerController> QDItemSearchSplitViewController::iconDetailController() {
    // The container wraps the same list that searchViewController returns.
    if (!iconDetailController_)
        iconDetailController_ = QDExtraViewContainerController::initWithMainViewController(searchViewController());
    return iconDetailController_;
}

std::optional<std::string> QDItemSearchSplitViewController::keyword() const {
    // This reads the field directly, so asking for the keyword never creates the list; it returns
    // null before the list exists.
    return searchViewController_ ? searchViewController_->keyword() : std::nullopt;
}

void QDItemSearchSplitViewController::setKeyword(const std::optional<std::string>& keyword) {
    searchViewController()->setKeyword(keyword);
    // Closing the panel means none stays open over the results of the new keyword.
    iconDetailController()->dismissExtraViewControllerAnimated(true);
}

void QDItemSearchSplitViewController::setPositiveSearch(bool value) {
    positiveSearch_ = value;
    searchViewController()->setPositiveSearch(value);
}

void QDItemSearchSplitViewController::setViewMode(int mode) {
    viewMode_ = mode;
    searchViewController()->setViewMode(mode);
}

std::shared_ptr<UIViewController> QDItemSearchSplitViewController::preContentViewController() const {
    // This reads the field rather than calling iconMasterController, so a const read never builds
    // the column and returns null before the column exists.
    auto column = std::dynamic_pointer_cast<QDXItemSearchIconViewController>(iconMasterController_);
    return column ? column->preContentViewController() : nullptr;
}

void QDItemSearchSplitViewController::setPreContentViewController(const std::shared_ptr<UIViewController>& controller) {
    // iconColumn builds the column if needed, so a controller set before the first display is
    // kept.
    if (auto column = iconColumn()) column->setPreContentViewController(controller);
}

std::shared_ptr<UIViewController> QDItemSearchSplitViewController::controllerForObjectAtIndexPath(
    const std::shared_ptr<NSObject>&, const NSIndexPath& indexPath) {
    auto list = searchViewController();
    auto request = list->searchRequest();
    switch (indexPath.row()) {
        case 0:
            // Panels are made once and then reused. The category and location panels are primed
            // again from the current request on every tap. The filter panel keeps the request it
            // was created with.
            if (!categoryPanel_) {
                categoryPanel_ = std::make_shared<QDXItemSearchCategoryViewController>(UITableViewStylePlain);
                categoryPanel_->setFilterDelegate(list);
            }
            categoryPanel_->setKeyword(request->keyword());
            categoryPanel_->setSelectedCatId(request->categoryId());
            return categoryPanel_;
        case 1:
            if (!locationPanel_) {
                locationPanel_ = std::make_shared<QDXItemSearchLocationFilterViewController>(UITableViewStylePlain);
                locationPanel_->setFilterDelegate(list);
            }
            locationPanel_->setSelectedLocation(request->location());
            return locationPanel_;
        case 2:
            if (!switchPanel_) {
                switchPanel_ = QDXItemSearchFilterViewController::initWithSearchRequest(request);
                switchPanel_->setFilterDelegate(list);
            }
            return switchPanel_;
        default:
            // Any other row has no panel.
            return nullptr;
    }
}

Value QDItemSearchSplitViewController::dataForUserTrack() const {
    // searchViewController may create the list, so this const method casts away const to call it.
    auto* self = const_cast<QDItemSearchSplitViewController*>(this);
    auto list = self->searchViewController();
    Dictionary data;
    // _pageName_ is sent only when a non-empty track code is set.
    if (trackCode_ && !trackCode_->empty()) data.set("_pageName_", Value(*trackCode_));
    data.set("search_action", Value(list->searchType()));
    const auto& request = list->searchModel()->searchRequest();
    // A keyword wins over a category. With keyword "shoes" and category "16", only search_keyword
    // is sent; with no keyword or an empty one, search_catid "16" is sent.
    if (list->keyword() && !list->keyword()->empty()) data.set("search_keyword", Value(*list->keyword()));
    else if (request->categoryId() && !request->categoryId()->empty())
        data.set("search_catid", Value(*request->categoryId()));
    return Value(std::move(data));
}

void QDItemSearchSplitViewController::viewDidUnload() {
    QDIconSplitViewController::viewDidUnload();
    // A panel dropped here is rebuilt on the next tap, again with the list as its delegate.
    categoryPanel_.reset();
    locationPanel_.reset();
    switchPanel_.reset();
}
