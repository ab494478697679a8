// The tablet's page table screen: every "tablepage" URL opens one (made by name with
// "initWithPageURL:"), and the home, services, featured-category, brand-map and
// category-album screens derive from it. On top of the page table screen it
//
// - passes page URLs through the shell's URL hook (SystemHelper::tmsURL);
// - reports its own page enter and leave (userTrackManually): one enter per appearance once
//   the page is shown, one leave per disappearance, none while a load runs;
// - reloads when the application returns to the foreground while it is on screen, its model
//   is not loading and its page is loaded and outdated, or failed;
// - shows a 128-point title header (QDXPageTitleView) at the top of the table for a page
//   pushed onto a navigation stack (not its root) with a title or subtitle;
// - for material item lists (a page URL whose "_initialData" names a "dataURL" of one of the
//   two material APIs) offers sort segments that rewrite the data URL's "order" and reload.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDPageKit/QDPageTableViewController.h"
#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"

class QDXPageTableViewController : public QDPageTableViewController, public QDUserTrackPage {
    QD_CLASS(QDXPageTableViewController, QDPageTableViewController)
public:
    static constexpr double kTitleHeaderHeight = 128;
    static constexpr const char* kDefaultSortType = "1";

    QDXPageTableViewController() = default;
    ~QDXPageTableViewController() override;
    static std::shared_ptr<QDXPageTableViewController> initWithPageURL(const std::string& pageURL);

    bool userTrackManually() const override { return true; }
    bool userTrackEnabled() const { return userTrackEnabled_; }
    bool userTrackEntered() const { return userTrackEntered_; }
    bool userTrackLeaved() const { return userTrackLeaved_; }
    const std::string& defaultSubtitle() const { return defaultSubtitle_; }
    void setDefaultSubtitle(std::string subtitle) { defaultSubtitle_ = std::move(subtitle); }
    const std::string& sortTypeForSUCAIItems() const { return sortTypeForSUCAIItems_; }

    void changePageURL(const std::string& pageURL) override;
    // A QDXPageTableView.
    std::shared_ptr<UITableView> makeTableView(const CGRect& frame, UITableViewStyle style) override;
    // No default title bar: the default title goes into the title header.
    std::shared_ptr<UIView> defaultTitleView() override { return nullptr; }
    // Takes the controller off its navigation stack.
    void popViewController();
    void autoReloadPageFromBackgroundWhenAppearing();
    void enterPage();
    void leavePage();
    // A material item list whose sorting is not switched off ("_obj_properties"
    // {"without_sucai_sorting": true}).
    bool isSUCAIItemListPage();

    // A copy of the parameters with the value under the key; the parameters as they are
    // when any of the three is missing.
    static Value setValueForKeyToParameters(const Value& value, const std::string& key, const Value& parameters);
    // Scheme, host, a port other than 80 and the path of the URL, then the parameters as a
    // query (keys and values escaped with the URL-reserved characters too); the URL's own
    // query is dropped. Empty when the text is no URL.
    static std::string setQueryParametersForURL(const Dictionary& parameters, const std::string& url);
    // The page URL of a material list for a sort type; the URL unchanged when any part of it
    // cannot be read.
    static std::string changeAlbumURLWithSortType(const std::string& pageURL, const std::string& sortType);
    // Records the click, keeps the sort and loads the page for it.
    void didChangeSUCAIAlbumURLWithSortType(const std::string& sortType);

    void didShowModel(bool firstTime) override;
    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    Value dataForUserTrack() const override;

    void loadView() override;

protected:
    void initializeWithPageURL(const std::string& pageURL);
    // What initWithPageURL sets, without the foreground observer: a screen made by name with
    // init calls it from its constructor and observes once its view loads.
    void initializePageFields(const std::string& pageURL);
    void observeReturnToForeground();

private:
    // Gives a pushed page without a title item the title header's view item.
    void addTitleHeaderItemIfNeeded(QDPage& page);
    // Moves a title header item of the page into a header layout of the table.
    void moveTitleHeaderIntoTable(QDPage& page);

    bool userTrackEnabled_ = false, userTrackEntered_ = false, userTrackLeaved_ = false;
    bool observesForeground_ = false;
    std::string defaultSubtitle_;
    std::string sortTypeForSUCAIItems_ = kDefaultSortType;
};
