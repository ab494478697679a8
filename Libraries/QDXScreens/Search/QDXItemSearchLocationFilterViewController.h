// The item search's seller location panel ("所在地"): the places of
// QDXItemSearchLocationFilterDataSource with the chosen one marked. A tap saves the
// place as the recent one ("ItemSearchLocationSelectPlace") and reports
// {"location": the place, or "" for "所有地区"}.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "QDXFilterViewController.h"
#include "QDXItemSearchLocationFilterDataSource.h"

// The panel's section headers: none for the first section, 30 points with the
// section's title on the list-header picture for the others.
class QDXLocationFilterDelegate : public QDXTitleTableDelegate {
    QD_CLASS(QDXLocationFilterDelegate, QDXTitleTableDelegate)
public:
    static constexpr double kHeaderHeight = 30;
    static constexpr const char* kHeaderImageURL = "bundle://bkg_myquenda_list_section_header_large.png";

    QDXLocationFilterDelegate() = default;
    explicit QDXLocationFilterDelegate(TableViewController* controller) : QDXTitleTableDelegate(controller) {}

    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
};

class QDXItemSearchLocationFilterViewController : public QDXFilterViewController {
    QD_CLASS(QDXItemSearchLocationFilterViewController, QDXFilterViewController)
public:
    static constexpr const char* kPanelTitle = "所在地";
    static constexpr const char* kAllPlacesTitle = "所有地区";

    explicit QDXItemSearchLocationFilterViewController(UITableViewStyle style = UITableViewStylePlain);

    const std::optional<std::string>& selectedLocation() const { return selectedLocation_; }
    // Another place is marked; nil, every time, marks "所有地区".
    void setSelectedLocation(const std::optional<std::string>& location);
    const std::shared_ptr<QDXItemSearchLocationFilterDataSource>& locDataSource() const { return locDataSource_; }

    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<QDXItemSearchLocationFilterDataSource> locDataSource_;
    std::optional<std::string> selectedLocation_;
};
