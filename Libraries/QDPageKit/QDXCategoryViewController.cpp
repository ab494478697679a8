/*
 * Runs the category album page. The album tag panel reports the chosen album; the controller
 * rewrites that album's page URL with the current sort type, switches the page to it, and places
 * the table below the panel. The panel is made lazily and asked for its album document after a
 * short delay on each appearance. That request is cancelled when the page leaves, and the panel is
 * dropped with the view. While the page has no URL yet, failures and reloads go to the panel
 * instead of the page table.
 */
#include "Libraries/QDPageKit/QDXCategoryViewController.h"

#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDPageKit/QDTagPanel.h"
#include "Libraries/QDSDK/Classes/Models/QDGlobalBrand.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/UIKit/UITableView.h"

// Registering categoryId and currentSortType by name lets a "controller" URL's properties set
// them; changeToSortType: becomes callable by name.
QD_REGISTER_CLASS(QDXCategoryViewController, b) {
    using T = QDXCategoryViewController;
    b.property("categoryId", &T::categoryId, &T::setCategoryId);
    b.property("currentSortType", &T::currentSortType, &T::setCurrentSortType);
    b.readonlyProperty("currentSelectedAlbum", &T::currentSelectedAlbum);
    b.selector("changeToSortType:", &T::changeToSortType);
}

namespace {

constexpr const char* kCategorySortClickPrefix = "Button-Sort";
constexpr const char* kCategoryPageNamePrefix = "Page_Category_";
constexpr const char* kCategoryDefaultSortType = "1";

}  // namespace

// Starts with an empty page URL; the page gets one only when an album is selected.
QDXCategoryViewController::QDXCategoryViewController() { initializePageFields(""); }

const std::shared_ptr<QDAlbumTagView>& QDXCategoryViewController::albumTagView() {
    if (!albumTagView_) {
        albumTagView_ = std::make_shared<QDAlbumTagView>(CGRectMake(0, 0, kAlbumTagViewWidth, 0), categoryId_);
        albumTagView_->setAlbumDelegate(this);
    }
    return albumTagView_;
}

void QDXCategoryViewController::didSelectAlbum(const std::shared_ptr<QDAlbum>& album) {
    // A null album gives an empty URL, which changeAlbumURLWithSortType returns unchanged, so the
    // page is switched to an empty URL.
    const std::string albumURL = album ? album->sucaiURL.value_or("") : std::string();
    changePageURL(changeAlbumURLWithSortType(albumURL, currentSortType_));
    currentSelectedAlbum_ = album;
    QDUserTrack::trackPageControlClicked(Value(self()), kAlbumClickName);
    layoutPageTableView();
}

void QDXCategoryViewController::albumTagsFailed() {
    // Once a page URL exists, the chosen album's page stays; only a page without a URL reports the
    // failure through the model failure path, which shows its error view.
    if (!pageURL().empty()) return;
    modelDidFailLoadWithError(model(), QDPageParsing::pageKitError("QDPageError"));
}

void QDXCategoryViewController::forceReload() {
    // With a page URL this is the normal page reload; without one, the error is cleared, the view
    // invalidated and the panel asked again, and its next album selection sets the page URL.
    if (!pageURL().empty()) {
        QDXPageTableViewController::forceReload();
        return;
    }
    setModelError(nullptr);
    invalidateView();
    albumTagView()->getAlbumTags();
}

void QDXCategoryViewController::changeToSortType(const std::string& sortType) {
    QDXPage::ctrlClickedOnPage(kCategorySortClickPrefix + sortType, Value(self()));
    // The sort is stored before didSelectAlbum re-applies it to the current album, so the
    // rewritten URL carries the new order; sort "2", for example, is recorded as the click
    // "Button-Sort2".
    currentSortType_ = sortType;
    didSelectAlbum(currentSelectedAlbum_);
}

void QDXCategoryViewController::layoutPageTableView() {
    auto& table = loadedTableView();
    // Needs both the table and the loaded view; if either is missing, a later appearance, rotation
    // or selection places the table.
    if (table && isViewLoaded()) QDTagPanel::placeTableBelowPanel(*table, *view(), *albumTagView());
}

void QDXCategoryViewController::showLoading(bool show) {
    QDXPageTableViewController::showLoading(show);
    // The panel is raised after the base class has shown or hidden its loading view, so it stays
    // in front of it.
    if (albumTagView_ && isViewLoaded()) QDTagPanel::bringPanelToFront(*view(), albumTagView_);
}

void QDXCategoryViewController::showError(bool show) {
    QDXPageTableViewController::showError(show);
    if (albumTagView_ && isViewLoaded()) QDTagPanel::bringPanelToFront(*view(), albumTagView_);
}

Value QDXCategoryViewController::dataForUserTrack() const {
    Value base = QDXPageTableViewController::dataForUserTrack();
    Dictionary data = base.isDictionary() ? *base.dictionaryPtr() : Dictionary();
    const Value pageName = data.get("_pageName_");
    // The name falls back only when the base data has none, e.g. categoryId "12" gives
    // "Page_Category_12".
    if ((pageName.isNil() || pageName.stringValue().empty()) && !categoryId_.empty())
        data.set("_pageName_", kCategoryPageNamePrefix + categoryId_);
    if (!categoryId_.empty()) data.set("categoryId", categoryId_);
    if (currentSelectedAlbum_ && !QDDataItem::isEmpty(currentSelectedAlbum_->catName))
        data.set("tagName", *currentSelectedAlbum_->catName);
    return Value(std::move(data));
}

void QDXCategoryViewController::loadView() {
    QDXPageTableViewController::loadView();
    // The sort goes back to "1" on every view load, before the panel is added.
    currentSortType_ = kCategoryDefaultSortType;
    view()->addSubview(albumTagView());
}

void QDXCategoryViewController::viewWillAppear(bool animated) {
    QDXPageTableViewController::viewWillAppear(animated);
    // This is a delayed request; viewWillDisappear cancels the same target, selector and object if
    // the page leaves before it fires.
    performSelectorWithObjectAfterDelay(albumTagView(), "getAlbumTags", Value(), kAlbumRequestDelay);
    layoutPageTableView();
}

void QDXCategoryViewController::viewWillDisappear(bool animated) {
    QDXPageTableViewController::viewWillDisappear(animated);
    if (albumTagView_) cancelPreviousPerformRequestsWithTargetSelectorObject(albumTagView_.get(), "getAlbumTags", Value());
}

void QDXCategoryViewController::viewDidUnload() {
    QDXPageTableViewController::viewDidUnload();
    // Every pending perform on the panel is cancelled before it is dropped, and the page URL is
    // cleared, so the next view load starts from the panel again.
    if (albumTagView_) cancelPreviousPerformRequestsWithTarget(albumTagView_.get());
    albumTagView_ = nullptr;
    changePageURL("");
}

void QDXCategoryViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    QDXPageTableViewController::didRotateFromInterfaceOrientation(fromOrientation);
    layoutPageTableView();
}
