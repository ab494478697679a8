// A services list of the portal: a device page table whose row taps all open a further
// services page for the featured categories page (hosts.mainWebBaseURL +
// "/go/rgn/quenda4ipad/featured_categories.php"), pushed with a fade onto the detail of the
// container two levels up (the split screen around the page's stack). The tapped row's own
// URL is not used; the row is deselected either way.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDPageKit/QDXPageTableViewController.h"

class QDSplitViewController;

class QDXServicesViewController : public QDXPageTableViewController {
    QD_CLASS(QDXServicesViewController, QDXPageTableViewController)
public:
    static constexpr const char* kFeaturedCategoriesPath = "/go/rgn/quenda4ipad/featured_categories.php";
    static constexpr const char* kMainWebBaseURLKey = "hosts.mainWebBaseURL";

    QDXServicesViewController() = default;
    static std::shared_ptr<QDXServicesViewController> initWithPageURL(const std::string& pageURL);

    // The featured categories page's address on the configured main web host.
    static std::string featuredCategoriesURL();
    // The first split screen up the container chain.
    std::shared_ptr<QDSplitViewController> hdSplitViewController();

    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
};
