/*
 * Shows the demo document's items in a table and offers a share action from the navigation bar.
 * The registered initializer builds the screen and runs setUpDemoList. That method makes the list
 * model and data source from configured addresses, the share model with its callbacks aimed back
 * at this screen, and the Share button. loadView runs the same setup for an instance made without
 * the initializer. A failed load is turned once into a local-cache failover, which the next
 * finished load re-arms, and the share callbacks swap the right bar button between the button, a
 * spinner and nothing.
 */
#include "DemoListViewController.h"

#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"

// The navigator and the share model call these by the registered names. The four share callbacks
// must keep the exact names passed to the share model in setUpDemoList, or its reports reach no
// method.
QD_REGISTER_CLASS(DemoListViewController, b) {
    b.initializer("initWithNavigatorURL:query:", &DemoListViewController::initWithNavigatorURLQuery);
    b.selector("share:", &DemoListViewController::share);
    b.selector("shareDidStart", &DemoListViewController::shareDidStart);
    b.selector("shareDidFinish", &DemoListViewController::shareDidFinish);
    b.selector("shareDidFail", &DemoListViewController::shareDidFail);
    b.selector("shareDidCancel", &DemoListViewController::shareDidCancel);
}

// Neither the URL nor the query is used, so every URL mapped here gives the same list.
std::shared_ptr<DemoListViewController> DemoListViewController::initWithNavigatorURLQuery(const std::string&,
                                                                                          const Value&) {
    auto screen = std::make_shared<DemoListViewController>();
    screen->setUpDemoList();
    return screen;
}

void DemoListViewController::setUpDemoList() {
    auto model = std::make_shared<DemoListModel>();
    model->setDemoListURL(Configuration::stringForKeyPath(DemoListModel::kListURLKey));
    demoDataSource_ = std::make_shared<DemoListDataSource>(model);
    setDataSource(demoDataSource_);
    setVariableHeightRows(true);

    shareModel_ = std::make_shared<DemoShareModel>();
    shareModel_->setShareURL(Configuration::stringForKeyPath(DemoShareModel::kShareURLKey));
    // The share model reports start, finish, failure and cancel to this screen by selector name.
    shareModel_->setActionDelegate(self());
    shareModel_->setActionStartSelector("shareDidStart");
    shareModel_->setActionFinishedSelector("shareDidFinish");
    shareModel_->setActionFailedSelector("shareDidFail");
    shareModel_->setActionCanceledSelector("shareDidCancel");
    // The screen is also a model delegate of the share model, so the share model's finishes reach
    // modelDidFinishLoad; the isScreenModel check there keeps them from re-arming the failover.
    shareModel_->addDelegate(std::static_pointer_cast<ModelDelegate>(self<DemoListViewController>()));

    // Kept in shareButton_ because the spinner takes its place while sharing, and failure or
    // cancel put this same button back.
    shareButton_ = std::make_shared<UIBarButtonItem>("Share", UIBarButtonItemStyleBordered, this, "share:");
    navigationItem()->setRightBarButtonItem(shareButton_);
}

std::string DemoListViewController::targetURL() {
    // Empty until setUpDemoList has made the data source.
    return demoDataSource_ ? demoDataSource_->demoListModel()->demoListURL() : std::string();
}

void DemoListViewController::loadView() {
    // After the initializer the data source already exists and setup is skipped, so it never runs
    // twice.
    if (!demoDataSource_) setUpDemoList();
    QDTableViewController::loadView();
}

void DemoListViewController::showError(bool show) {
    // failingOver_ allows one failover per failing run. A second error while the fallback is in
    // progress, or any call with show false, goes to the normal error display.
    if (show && isFailoverEnabled() && !failingOver_) {
        failingOver_ = true;
        QDModelScreenSupport::startLocalCacheFailover(*this, kFailoverRefreshDelay);
        return;
    }
    QDTableViewController::showError(show);
}

void DemoListViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // Only the screen's own model re-arms the failover.
    if (QDModelScreenSupport::isScreenModel(*this, model)) failingOver_ = false;
    QDTableViewController::modelDidFinishLoad(model);
}

void DemoListViewController::share(const std::shared_ptr<NSObject>&) {
    // A tap while a share is still loading is ignored by the share model itself.
    if (shareModel_) shareModel_->share();
}

void DemoListViewController::shareDidStart() {
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhite);
    spinner->startAnimating();
    // The spinner replaces the button, so nothing can be tapped again until a callback sets the
    // right item.
    navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(spinner));
}

void DemoListViewController::shareDidFinish() {
    // On success the right side stays empty; the Share button is not restored.
    navigationItem()->setRightBarButtonItem(nullptr);
    std::make_shared<UIAlertView>("", "Shared successfully.", nullptr, std::optional<std::string>("OK"),
                                  std::vector<std::string>{})
        ->show();
}

void DemoListViewController::shareDidFail() {
    navigationItem()->setRightBarButtonItem(shareButton_);
    std::make_shared<UIAlertView>("Alert", "Share failed!", nullptr, std::optional<std::string>("OK"),
                                  std::vector<std::string>{})
        ->show();
}

void DemoListViewController::shareDidCancel() { navigationItem()->setRightBarButtonItem(shareButton_); }
