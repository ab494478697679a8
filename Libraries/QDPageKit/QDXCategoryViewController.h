// The category album page: for one category (categoryId, set by name from a "controller"
// URL's "_obj_properties"), the item albums the server offers, on a panel (QDAlbumTagView)
// with three sort segments above a page table of the chosen album's items. Choosing an
// album or a sort switches the page to the album's page URL with the sort written as
// "order" into its data request (changeAlbumURLWithSortType). Made by name with init.
//
// The album document is asked for 0.33 s after each appearance (not when the page leaves
// before) and loaded when not yet loaded or more than an hour old; each load selects the
// first album; a document that gives no album of the category fails the page (its error
// view, whose reload asks again). The sort survives album changes and is "1" again only when the view loads
// again. Clicks: "Button-Album" and "Button-Sort" followed by the sort type. Tracking data:
// "_pageName_" "Page_Category_<id>" when the page has none, "categoryId" and the chosen
// album's name as "tagName".
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDPageKit/QDAlbumTagView.h"
#include "Libraries/QDPageKit/QDXPageTableViewController.h"

class QDAlbum;

class QDXCategoryViewController : public QDXPageTableViewController, public QDAlbumTagViewDelegate {
    QD_CLASS(QDXCategoryViewController, QDXPageTableViewController)
public:
    static constexpr const char* kAlbumClickName = "Button-Album";
    static constexpr double kAlbumTagViewWidth = 768;
    static constexpr double kAlbumRequestDelay = 0.33;

    // The page screen without a page URL.
    QDXCategoryViewController();

    const std::string& categoryId() const { return categoryId_; }
    void setCategoryId(std::string categoryId) { categoryId_ = std::move(categoryId); }
    const std::string& currentSortType() const { return currentSortType_; }
    void setCurrentSortType(std::string sortType) { currentSortType_ = std::move(sortType); }
    const std::shared_ptr<QDAlbum>& currentSelectedAlbum() const { return currentSelectedAlbum_; }
    // Made on first use, 768 wide and 0 high at the top left, for this page's category.
    const std::shared_ptr<QDAlbumTagView>& albumTagView();

    void didSelectAlbum(const std::shared_ptr<QDAlbum>& album) override;
    std::string currentAlbumSortType() override { return currentSortType_; }
    void changeToSortType(const std::string& sortType) override;
    // Before an album has been chosen, the page's error view, whose reload asks for the album
    // document again; afterwards the chosen album's page stays.
    void albumTagsFailed() override;
    void forceReload() override;

    void layoutPageTableView() override;
    void showLoading(bool show) override;
    void showError(bool show) override;
    Value dataForUserTrack() const override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;

private:
    std::string categoryId_;
    std::string currentSortType_;
    std::shared_ptr<QDAlbum> currentSelectedAlbum_;
    std::shared_ptr<QDAlbumTagView> albumTagView_;
};
