// The group-buying list: the list of one kind ("100" all of today's group buys, "200"
// the user's city's, any other text a category id) under a 64-point header whose
// button names the user's city ("城市 [<city>]", or "选择城市" without one) and opens
// the city chooser as a panel over the list. It is the root of the group-buying module
// (QDXSwarmNavViewController), which makes it by name ("init", "initWithType:") and
// tells it the user's city ("reloadWithCity:") when the chooser closes.
//
// The lists "100" and "200" look for the device's city once, when the screen is made.
// A located city other than the user's is offered on a confirm panel slid in from the
// bottom of the window's root container ("您当前所在城市为<city>,是否切换到该城市?"):
// confirming stores it as the user's city, puts it first among the recent cities and
// reloads the list for it; either button closes the panel. The panel keeps the title of
// its first showing.
//
// A tapped group buy opens the item-detail home over the list's model at the item's
// index (the class "QDXItemDetailHomeController", by name), pushed with style 5 on the
// main screen's "portalNavigationController". Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDXScreens/Swarm/QDLocationUtility.h"

class QDXSwarmCityViewController;
class QDXSwarmDataSource;
class QDXSwarmItemDetegate;
class QDXVerifyViewController;
class UIButton;
class UILabel;

class QDXSwarmViewController : public QDTableViewController, public QDLocationUtilityDelegate {
    QD_CLASS(QDXSwarmViewController, QDTableViewController)
public:
    static constexpr const char* kAllItemsType = "100";
    static constexpr const char* kCityItemsType = "200";
    static constexpr double kHeaderWidth = 768, kHeaderHeight = 64;
    static constexpr double kCityImageRightInset = 265, kCityLabelRightGap = 285;
    static constexpr double kCityFontSize = 24, kCityTextWhite = 0.133;
    static constexpr double kVerifyPanelHeight = 300;
    static constexpr const char* kCityTitleFormat = "城市 [%@]";
    static constexpr const char* kChooseCityTitle = "选择城市";
    static constexpr const char* kShowCityImage = "swarm_btnIcon_showCity";
    static constexpr const char* kHideCityImage = "swarm_btnIcon_hideCity";
    static constexpr const char* kSwitchCityFormat = "您当前所在城市为%@,是否切换到该城市?";
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr const char* kItemDetailHomeClass = "QDXItemDetailHomeController";
    static constexpr const char* kWrappedDetailHomeSelector = "wrappedDetailHomeWithDataModel:currentDataIndex:";
    static constexpr const char* kPortalStackName = "portalNavigationController";

    // Fields only; use init or initWithType.
    QDXSwarmViewController() = default;
    ~QDXSwarmViewController() override;
    // initWithType: "100".
    static std::shared_ptr<QDXSwarmViewController> init();
    // The list of the kind; "100" and "200" start looking for the device's city.
    static std::shared_ptr<QDXSwarmViewController> initWithType(std::optional<std::string> type);

    const std::shared_ptr<QDXSwarmDataSource>& swarmDataSource() const { return swarmDataSource_; }
    // Made on first use with this screen as its delegate.
    const std::shared_ptr<QDLocationUtility>& locationUtility();
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<UIButton>& showCityButton() const { return showCityButton_; }
    const std::shared_ptr<UILabel>& cityTitleLabel() const { return cityTitleLabel_; }
    // Made on first use.
    std::shared_ptr<QDXSwarmCityViewController> swarmCityController();
    // nil until a located city is first offered.
    const std::shared_ptr<QDXVerifyViewController>& verifyViewController() const { return verifyViewController_; }
    const std::optional<std::string>& gpsCity() const { return gpsCity_; }

    // The list follows the user's city, then reloads.
    void reload() override;
    // A new non-empty city goes to the list, which reloads; in every case the city
    // button is deselected and the header shows the user's city.
    void reloadWithCity(const std::optional<std::string>& city);
    // The chooser as a modal panel over the list, when the screen sits in a panel container.
    void showCityController(const std::shared_ptr<NSObject>& sender);
    // The confirm action of the switch panel.
    void changeDefaultCity();
    void refreshHeaderView();

    // QDLocationUtilityDelegate
    void locationCityDidChanged(const std::string& city) override;
    void locationFailedWithError(const std::shared_ptr<NSError>& error) override {}

    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    std::string actionButtonTitleForError(const std::shared_ptr<NSError>& error) override { return kReloadTitle; }

private:
    // The panel's distance: the view's height below the header.
    double panelDistance();

    std::optional<std::string> type_;
    std::shared_ptr<QDXSwarmDataSource> swarmDataSource_;
    std::shared_ptr<QDLocationUtility> locationUtility_;
    std::shared_ptr<QDXSwarmItemDetegate> swarmDelegate_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIButton> showCityButton_;
    std::shared_ptr<UILabel> cityTitleLabel_;
    std::shared_ptr<QDXSwarmCityViewController> swarmCityController_;
    std::shared_ptr<QDXVerifyViewController> verifyViewController_;
    std::optional<std::string> gpsCity_;
};
