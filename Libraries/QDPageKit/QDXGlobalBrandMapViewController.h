// The brand map page: the brands of the global shopping site as a page table, filtered by
// the category and country chosen on the tag panel (QDBrandTagView) fixed above the
// table. Each choice switches the page to the brand page definition whose initial data
// names the brand list data URL for the chosen ids; the page kit loads the list page by
// page. Made by name with init ("controller" URLs); it has no page URL until the tag
// document has been loaded.
//
// The tag document is loaded when the page has appeared, and again on a later appearance
// or page reload once it is more than an hour old. The table starts right below the panel,
// also after a rotation. A choice is recorded as the click "Button-Global-Tag", and the
// page's tracking data carry the chosen tag's name ("tagName").
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDPageKit/QDBrandTagView.h"
#include "Libraries/QDPageKit/QDXPageTableViewController.h"

class QDGlobalBrand;

class QDXGlobalBrandMapViewController : public QDXPageTableViewController, public QDBrandTagViewDelegate {
    QD_CLASS(QDXGlobalBrandMapViewController, QDXPageTableViewController)
public:
    static constexpr const char* kTagClickName = "Button-Global-Tag";
    static constexpr double kBrandTagViewWidth = 768;

    // The page screen without a page URL.
    QDXGlobalBrandMapViewController();

    // Made on first use, 768 wide and 0 high at the top left, with this page as its delegate.
    const std::shared_ptr<QDBrandTagView>& brandTagView();
    const std::shared_ptr<QDGlobalBrand>& currentSelectedBrandTag() const { return currentSelectedBrandTag_; }

    // The brand page definition's address with the initial data naming the list URL.
    static std::string brandPageURLForBrandListURL(const std::string& brandListURL);
    void didSelectBrandTagBrandTagURL(const std::shared_ptr<QDGlobalBrand>& tag, const std::string& url) override;

    void layoutPageTableView() override;
    void showLoading(bool show) override;
    Value dataForUserTrack() const override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;

private:
    std::shared_ptr<QDBrandTagView> brandTagView_;
    std::shared_ptr<QDGlobalBrand> currentSelectedBrandTag_;
};
