/*
 * Runs the group-buying list screen: initWithType builds the data source for the kind, seeds it
 * with the stored user city and, for kinds "100" and "200", starts city location with this screen
 * as delegate. viewDidLoad builds the header button and label and moves the table below them;
 * refreshHeaderView redraws both from the stored city and the button's selected state. reload,
 * reloadWithCity and changeDefaultCity keep the data source's city in step, while
 * locationCityDidChanged records the located city and may slide in the switch panel whose confirm
 * button calls changeDefaultCity by selector.
 */
#include "QDXSwarmViewController.h"

#include <algorithm>

#include "Libraries/QDShell/QDXMainScreenAccess.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCityHelper.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCityViewController.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmDataSource.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmItemDetegate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(QDXSwarmViewController, b) {
    b.initializer("init", &QDXSwarmViewController::init);
    b.initializer("initWithType:", &QDXSwarmViewController::initWithType);
    b.selector("reloadWithCity:", &QDXSwarmViewController::reloadWithCity);
    b.selector("showCityController:", &QDXSwarmViewController::showCityController);
    b.selector("changeDefaultCity", &QDXSwarmViewController::changeDefaultCity);
}

namespace {

// Only the all-items and city kinds locate the device; a missing kind or a category id does not.
bool swarmListLocates(const std::optional<std::string>& type) {
    return type && (*type == QDXSwarmViewController::kAllItemsType || *type == QDXSwarmViewController::kCityItemsType);
}

// A city counts only when present and not empty.
bool swarmNonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

QDXSwarmViewController::~QDXSwarmViewController() {
    // The utility's delegate is cleared here because a copy of the utility may still be held
    // elsewhere.
    if (locationUtility_) locationUtility_->setDelegate(nullptr);
}

// Defaults to kind "100", so a plain init also starts city location.
std::shared_ptr<QDXSwarmViewController> QDXSwarmViewController::init() { return initWithType(std::string(kAllItemsType)); }

std::shared_ptr<QDXSwarmViewController> QDXSwarmViewController::initWithType(std::optional<std::string> type) {
    auto screen = std::make_shared<QDXSwarmViewController>();
    screen->type_ = type;
    if (swarmListLocates(type)) screen->locationUtility()->startLocationCity();
    screen->swarmDataSource_ = QDXSwarmDataSource::initWithBeesType(std::move(type));
    // The stored city seeds the data source only when non-empty; otherwise the data source's city
    // is left untouched.
    if (auto city = QDLocationUtility::userDefaultCity(); swarmNonEmpty(city)) screen->swarmDataSource_->setLocationCity(city);
    screen->setVariableHeightRows(true);
    return screen;
}

const std::shared_ptr<QDLocationUtility>& QDXSwarmViewController::locationUtility() {
    if (!locationUtility_) {
        locationUtility_ = std::make_shared<QDLocationUtility>();
        locationUtility_->setDelegate(std::static_pointer_cast<QDLocationUtilityDelegate>(self<QDXSwarmViewController>()));
    }
    return locationUtility_;
}

std::shared_ptr<QDXSwarmCityViewController> QDXSwarmViewController::swarmCityController() {
    if (!swarmCityController_) swarmCityController_ = std::make_shared<QDXSwarmCityViewController>();
    return swarmCityController_;
}

std::shared_ptr<UITableViewDelegate> QDXSwarmViewController::createDelegate() {
    // Made once and handed a raw pointer to this screen, so it has to go away with the screen.
    if (!swarmDelegate_) swarmDelegate_ = std::make_shared<QDXSwarmItemDetegate>(this);
    return swarmDelegate_;
}

void QDXSwarmViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    auto root = view();
    auto table = tableView();
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setBackgroundColor(UIColor::whiteColor());

    // The 768 x 64 header stretches with the width; the button fills it and the label sits inside
    // the button, so a tap anywhere on the header opens the chooser.
    headerView_ = std::make_shared<UIView>(CGRectMake(0, 0, kHeaderWidth, kHeaderHeight));
    headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    showCityButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    showCityButton_->setFrame(headerView_->bounds());
    showCityButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    showCityButton_->addTargetActionForControlEvents(this, "showCityController:", UIControlEventTouchUpInside);
    auto image = UIImage::imageNamed(kShowCityImage);
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    const CGSize buttonSize = showCityButton_->bounds().size;
    // Centres the icon vertically and pins it kCityImageRightInset from the right: for a 40 x 30
    // icon in the 768 x 64 button, top and bottom insets are 17, left 768 - 40 - 265 = 463 and
    // right 265, leaving exactly 40 points.
    const double vertical = (buttonSize.height - imageSize.height) / 2;
    showCityButton_->setImageEdgeInsets(UIEdgeInsetsMake(
        vertical, buttonSize.width - imageSize.width - kCityImageRightInset, vertical, kCityImageRightInset));
    cityTitleLabel_ = std::make_shared<UILabel>(
        CGRectMake(0, 0, buttonSize.width - kCityLabelRightGap - imageSize.width, buttonSize.height));
    cityTitleLabel_->setTextAlignment(UITextAlignmentRight);
    cityTitleLabel_->setFont(UIFont::systemFontOfSize(kCityFontSize));
    cityTitleLabel_->setTextColor(UIColor::colorWithWhiteAlpha(kCityTextWhite, 1));
    cityTitleLabel_->setBackgroundColor(UIColor::clearColor());
    showCityButton_->addSubview(cityTitleLabel_);
    headerView_->addSubview(showCityButton_);
    root->addSubview(headerView_);

    const CGRect bounds = root->bounds();
    // The table starts below the header and takes the remaining height.
    table->setFrame(CGRectMake(0, kHeaderHeight, bounds.size.width, bounds.size.height - kHeaderHeight));
    refreshHeaderView();
}

void QDXSwarmViewController::viewWillAppear(bool animated) {
    // The data source is set again on every appearance, before the base class does its appearance
    // work.
    setDataSource(swarmDataSource_);
    refreshHeaderView();
    QDTableViewController::viewWillAppear(animated);
}

void QDXSwarmViewController::refreshHeaderView() {
    // Before viewDidLoad there is no header, so calls from the reload paths do nothing.
    if (!showCityButton_) return;
    const auto city = QDLocationUtility::userDefaultCity();
    cityTitleLabel_->setText(swarmNonEmpty(city) ? NSString::stringWithFormat(kCityTitleFormat, *city)
                                                 : std::string(kChooseCityTitle));
    showCityButton_->setImageForState(
        UIImage::imageNamed(showCityButton_->isSelected() ? kHideCityImage : kShowCityImage), UIControlStateNormal);
}

double QDXSwarmViewController::panelDistance() { return view()->bounds().size.height - kHeaderHeight; }

void QDXSwarmViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                              double duration) {
    QDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    auto container = UIViewControllerQDExtraViewController::qdExtraViewContainerController(*this);
    // The distance is reset only while a panel is open, since the height below the header changes
    // with orientation.
    if (container && container->extraViewController()) container->setDistance(float(panelDistance()));
}

void QDXSwarmViewController::reload() {
    const auto city = QDLocationUtility::userDefaultCity();
    // The data source follows the stored city even when it is absent, and is set only on a change.
    if (swarmDataSource_ && city != swarmDataSource_->locationCity()) swarmDataSource_->setLocationCity(city);
    QDTableViewController::reload();
}

void QDXSwarmViewController::reloadWithCity(const std::optional<std::string>& city) {
    // Only a non-empty city that differs from the data source's causes a reload; the base reload
    // is called directly because this class's reload would overwrite the passed city with the
    // stored one.
    if (swarmNonEmpty(city) && swarmDataSource_ && city != swarmDataSource_->locationCity()) {
        swarmDataSource_->setLocationCity(city);
        refreshHeaderView();
        QDTableViewController::reload();
    }
    // Deselected after every close, so the following redraw shows the show icon again.
    if (showCityButton_) showCityButton_->setSelected(false);
    refreshHeaderView();
}

void QDXSwarmViewController::showCityController(const std::shared_ptr<NSObject>&) {
    auto container = UIViewControllerQDExtraViewController::qdExtraViewContainerController(*this);
    if (!container) return;
    // Opens modally from QDExtraViewPositionVoz over the height below the header; without a
    // container nothing opens and the button stays unselected.
    container->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyle(
        swarmCityController(), QDExtraViewPositionVoz, float(panelDistance()), true, QDExtraViewAnimationStyleSlide);
    if (showCityButton_) showCityButton_->setSelected(true);
    refreshHeaderView();
}

void QDXSwarmViewController::changeDefaultCity() {
    // The located city becomes the stored city and the newest recent city.
    QDLocationUtility::updateUserDefaultCity(gpsCity_);
    refreshHeaderView();
    QDSwarmCityHelper::addRecentCity(gpsCity_);
    if (swarmNonEmpty(gpsCity_) && swarmDataSource_) swarmDataSource_->setLocationCity(gpsCity_);
    // reload then syncs the data source from the stored city again and reloads the list.
    reload();
}

void QDXSwarmViewController::locationCityDidChanged(const std::string& city) {
    // Empty results are ignored and leave the last located city in place.
    if (city.empty()) return;
    gpsCity_ = city;
    // gpsCity_ is updated even when no panel is offered because it already matches the stored
    // city.
    if (QDLocationUtility::userDefaultCity() == gpsCity_) return;
    auto window = isViewLoaded() ? view()->window() : nullptr;
    // Before the view is in a window, the key window's root is used.
    if (!window) window = UIApplication::sharedApplication()->keyWindow();
    auto root = window ? std::dynamic_pointer_cast<QDContainerViewController>(window->rootViewController()) : nullptr;
    // Only a QDContainerViewController root can slide the panel; otherwise the offer is dropped.
    if (!root) return;
    // Made once with the first city in its title; later offers reuse it, while confirming reads
    // gpsCity_, so it switches to the latest located city.
    if (!verifyViewController_) {
        std::weak_ptr<QDContainerViewController> weakRoot = root;
        verifyViewController_ = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
            CGRectMake(0, 0, root->view()->bounds().size.width, kVerifyPanelHeight),
            NSString::stringWithFormat(kSwitchCityFormat, *gpsCity_), this, "changeDefaultCity", [weakRoot] {
                // Holds the root weakly; either button dismisses the slid panel if the root still
                // exists.
                if (auto container = weakRoot.lock()) container->dismissSlidedViewControllerAnimatedCompletion(true, nullptr);
            });
    }
    root->slideModalViewControllerFromPositionAnimatedCompletion(
        verifyViewController_, QDContainerViewController::kSlidePositionBottom, true, [] {});
}

void QDXSwarmViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath&) {
    auto item = std::dynamic_pointer_cast<QDSwarmItem>(object);
    if (!item || !swarmDataSource_) return;
    const auto items = swarmDataSource_->itemsOfCurrentSWARMType();
    // std::find compares pointers, so the tapped object itself must be in the current kind's list;
    // otherwise nothing opens.
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    auto main = QDXVozContainerHelper::mainViewController();
    // Both the main screen's portal stack and the detail class are needed; missing either opens
    // nothing.
    auto portal = main ? QDXMainScreenAccess::objectNamed<QDNavigationController>(*main, kPortalStackName) : nullptr;
    Class home = NSClassFromString(kItemDetailHomeClass);
    if (!portal || !home) return;
    // The index is the item's position in that list, e.g. the third item passes 2.
    Value args[] = {Value(std::static_pointer_cast<NSObject>(swarmDataSource_->model())),
                    Value(int64_t(found - items.begin()))};
    auto wrapped = performClassSelector(home, kWrappedDetailHomeSelector, args).objectAs<UIViewController>();
    // A null result from the class selector pushes nothing.
    if (wrapped) portal->pushViewControllerWithTransitionStyle(wrapped, QDTransitionStyleSlideLeft);
}
