// The group-buying city chooser, shown as a panel over the group-buying list. A fixed
// header holds the recently chosen cities ("最近", at most three) and the hot cities
// ("热门"); below it a table lists today's group-buying cities ("全部"), one row per
// pinyin letter. A tap on any city makes it the user's city at once, puts it first
// among the recent cities and closes the panel (QDXSwarmCitiesView).
//
// The lists are fetched again every time the panel is shown; the header rows follow
// after each load and keep what they showed when a load fails (the table screen's
// error view then shows under the header). Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "QDXSwarmCityDataSource.h"

class QDXSwarmCitiesView;

class QDXSwarmCityViewController : public QDTableViewController {
    QD_CLASS(QDXSwarmCityViewController, QDTableViewController)
public:
    static constexpr double kHeaderWidth = 768;
    static constexpr double kHeaderHeight = 174;
    static constexpr double kTableHeaderHeight = 30;
    static constexpr const char* kSeperatorImageName = "swarm_cityView_seperator";

    // Its data source, rows of variable height.
    QDXSwarmCityViewController();

    const std::shared_ptr<QDXSwarmCityDataSource>& cityDateSource() const { return cityDateSource_; }
    // Each made on first use.
    std::shared_ptr<UIView> headerView();
    std::shared_ptr<UIView> tableHeaderView();
    std::shared_ptr<QDXSwarmCitiesView> recentCitiesView();
    std::shared_ptr<QDXSwarmCitiesView> vozCitiesView();

    // The recent and hot rows show their lists; an empty list leaves its row as it was.
    void refreshHeaderView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;

private:
    // A row of the header, as wide as the view less the margins.
    std::shared_ptr<QDXSwarmCitiesView> headerCitiesViewAtY(double y);

    std::shared_ptr<QDXSwarmCityDataSource> cityDateSource_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<QDXSwarmCitiesView> recentCitiesView_;
    std::shared_ptr<QDXSwarmCitiesView> vozCitiesView_;
};
