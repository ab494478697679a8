/*
 * Builds the city chooser's screen. A fixed header view is added above the table; it holds two
 * title labels, two separator lines and two QDXSwarmCitiesView rows. The table itself gets a
 * header labelled for the full list. viewDidLoad moves the table below the header. The first
 * viewWillAppear installs the data source, and later appearances reset its model and reload. After
 * each load of a QDSwarmCityModel, the header rows take the helper's recent and hot lists.
 */
#include "QDXSwarmCityViewController.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "QDXSwarmCitiesView.h"

QD_IMPLEMENT_CLASS(QDXSwarmCityViewController)

namespace {

constexpr double kCityHeaderMargin = 16;
// Each header row is 40 high: the recent row at 47 ends at 87, on the middle line, and the hot row
// at 134 ends at 174, the header's height, one point below the bottom line at 173.
constexpr double kCityHeaderMiddleLineY = 87;
constexpr double kCityHeaderBottomLineY = 173;
constexpr CGRect kCityRecentTitleFrame{{16, 14}, {100, 22}};
constexpr CGRect kCityVozTitleFrame{{16, 96}, {100, 22}};
constexpr double kCityRecentRowY = 47;
constexpr double kCityVozRowY = 134;
constexpr double kCityRowHeight = 40;
constexpr double kCityTitleFontSize = 18;
// Greys are white levels out of 255: 236 gives about 0.925.
constexpr double kCityBackgroundWhite = 236.0 / 255;
constexpr double kCityTitleWhite = 102.0 / 255;

std::shared_ptr<UIColor> cityBackgroundColor() { return UIColor::colorWithWhiteAlpha(kCityBackgroundWhite, 1); }

std::shared_ptr<UILabel> cityTitleLabel(const CGRect& frame, const std::string& text) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(QDFont::fzltFontOfSize(kCityTitleFontSize));
    label->setTextColor(UIColor::colorWithWhiteAlpha(kCityTitleWhite, 1));
    label->setTextAlignment(UITextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// A 1-point line of the separator picture, stretched over the width.
std::shared_ptr<UIImageView> cityHeaderLine(double y, double width) {
    auto line = std::make_shared<UIImageView>(UIImage::imageNamed(QDXSwarmCityViewController::kSeperatorImageName));
    // The line is inset by the margin on both sides: in a 768-wide header it runs from x 16 and is
    // 736 wide.
    line->setFrame(CGRectMake(kCityHeaderMargin, y, width - 2 * kCityHeaderMargin, 1));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    return line;
}

}  // namespace

QDXSwarmCityViewController::QDXSwarmCityViewController() : cityDateSource_(std::make_shared<QDXSwarmCityDataSource>()) {
    setVariableHeightRows(true);
}

std::shared_ptr<UIView> QDXSwarmCityViewController::headerView() {
    if (!headerView_) {
        // As wide as the screen's view (768 in portrait), following it.
        const double width = isViewLoaded() ? view()->bounds().size.width : kHeaderWidth;
        headerView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
        headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        headerView_->setBackgroundColor(cityBackgroundColor());
        headerView_->addSubview(cityHeaderLine(kCityHeaderMiddleLineY, width));
        headerView_->addSubview(cityHeaderLine(kCityHeaderBottomLineY, width));
        headerView_->addSubview(cityTitleLabel(kCityRecentTitleFrame, "最近"));
        headerView_->addSubview(cityTitleLabel(kCityVozTitleFrame, "热门"));
        // The two rows take their width from view()'s bounds in headerCitiesViewAtY, not from the
        // width computed above.
        headerView_->addSubview(recentCitiesView());
        headerView_->addSubview(vozCitiesView());
    }
    return headerView_;
}

std::shared_ptr<QDXSwarmCitiesView> QDXSwarmCityViewController::recentCitiesView() {
    if (!recentCitiesView_) recentCitiesView_ = headerCitiesViewAtY(kCityRecentRowY);
    return recentCitiesView_;
}

std::shared_ptr<QDXSwarmCitiesView> QDXSwarmCityViewController::vozCitiesView() {
    if (!vozCitiesView_) vozCitiesView_ = headerCitiesViewAtY(kCityVozRowY);
    return vozCitiesView_;
}

std::shared_ptr<QDXSwarmCitiesView> QDXSwarmCityViewController::headerCitiesViewAtY(double y) {
    // With a 768-wide view each row is 736 wide, starting at x 16.
    const double width = view()->bounds().size.width - 2 * kCityHeaderMargin;
    auto row = std::make_shared<QDXSwarmCitiesView>(CGRectMake(kCityHeaderMargin, y, width, kCityRowHeight));
    row->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    return row;
}

std::shared_ptr<UIView> QDXSwarmCityViewController::tableHeaderView() {
    if (!tableHeaderView_) {
        const double width = view()->bounds().size.width;
        tableHeaderView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kTableHeaderHeight));
        tableHeaderView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        tableHeaderView_->addSubview(
            cityTitleLabel(CGRectMake(kCityHeaderMargin, 0, width - kCityHeaderMargin, kTableHeaderHeight), "全部"));
    }
    return tableHeaderView_;
}

void QDXSwarmCityViewController::refreshHeaderView() {
    auto helper = cityDateSource_->swarmCityHelper();
    // A missing or empty list leaves its row as it was, so a failed or empty load keeps the last
    // cities shown.
    if (auto recent = helper->swarmCityOfType(QDSwarmCityHelper::kRecentCities); recent && !recent->empty())
        recentCitiesView()->setCities(*recent);
    if (auto voz = helper->swarmCityOfType(QDSwarmCityHelper::kVozCities); voz && !voz->empty())
        vozCitiesView()->setCities(*voz);
}

void QDXSwarmCityViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    auto root = view();
    auto table = tableView();
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    auto header = headerView();
    root->addSubview(header);
    // The table starts at the header's height and takes the rest. For example, in a 1024-high view
    // with the 174-high header, it is 850 high.
    const CGSize size = root->bounds().size;
    const double top = header->frame().size.height;
    table->setFrame(CGRectMake(0, top, size.width, size.height - top));
    table->setTableHeaderView(tableHeaderView());
    table->setBackgroundColor(cityBackgroundColor());
}

void QDXSwarmCityViewController::viewWillAppear(bool animated) {
    // The first showing installs the data source (which loads it); later ones fetch the
    // lists again.
    if (dataSource() == cityDateSource_) {
        QDTableViewController::viewWillAppear(animated);
        // The city lists load one after the other once; reset, they load from the first again.
        cityDateSource_->swarmCityModel()->reset();
        // The reload comes after the reset, so the fetch starts again from the first list.
        reload();
        return;
    }
    // Installed before the base call, so the base appearance step finds this data source in place.
    setDataSource(cityDateSource_);
    QDTableViewController::viewWillAppear(animated);
}

void QDXSwarmCityViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDTableViewController::modelDidFinishLoad(model);
    // Only loads of the city model refresh the header; a load of any other model leaves it alone.
    if (std::dynamic_pointer_cast<QDSwarmCityModel>(model)) refreshHeaderView();
}
