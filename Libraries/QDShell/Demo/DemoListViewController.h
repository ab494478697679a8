// The demo list: the items of the demo document, one row each (variable heights), with
// the built-in "demo_list.json" standing in when the network fails. Its "Share" button
// runs the share model: a spinner while it runs; on success no right button and the
// alert "Shared successfully."; on failure or cancel the button again, and after a
// failure the alert "Alert" / "Share failed!". Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDShell/Demo/DemoListDataSource.h"
#include "Libraries/QDShell/Demo/DemoShareModel.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class UIBarButtonItem;

class DemoListViewController : public QDTableViewController {
    QD_CLASS(DemoListViewController, QDTableViewController)
public:
    static constexpr const char* kLocalDataPath = "demo_list.json";
    static constexpr double kFailoverRefreshDelay = 0.05;

    DemoListViewController() = default;
    static std::shared_ptr<DemoListViewController> initWithNavigatorURLQuery(const std::string& url, const Value& query);

    void loadView() override;

    bool isFailoverEnabled() override { return true; }
    bool shouldUseLocalCacheFirst() override { return false; }
    bool shouldAutoReloadFromLocalCache() override { return false; }
    std::string targetURL() override;
    double cacheExpirationAge() override { return 0; }
    std::string localDataPath() override { return kLocalDataPath; }
    // A failed load falls back to the built-in document once, until a load finishes.
    void showError(bool show) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;

    void share(const std::shared_ptr<NSObject>& sender);
    void shareDidStart();
    void shareDidFinish();
    void shareDidFail();
    void shareDidCancel();

    const std::shared_ptr<DemoShareModel>& shareModel() const { return shareModel_; }
    const std::shared_ptr<DemoListDataSource>& demoDataSource() const { return demoDataSource_; }
    const std::shared_ptr<UIBarButtonItem>& shareButton() const { return shareButton_; }

private:
    void setUpDemoList();

    std::shared_ptr<DemoListDataSource> demoDataSource_;
    std::shared_ptr<DemoShareModel> shareModel_;
    std::shared_ptr<UIBarButtonItem> shareButton_;
    bool failingOver_ = false;
};
