// The remote app configuration: which hosts belong to the site, which are its official
// first-level hosts and search hosts, and which web pages stand in for the item page and
// the cart. The server's document lives at hosts.mainWebBaseURL +
// "/go/rgn/quenda4ipad/app_configurations.php"; the accepted one is kept by
// QDPrefsHelper (whose readers every other part uses). Before the first document the
// built-in one holds, made from the configuration's host names (shell.*).
//
// sync (the application delegate calls it at every activation): on the very first one
// the built-in document is stored and the app marked configured; then one fetch starts
// (a fetch still running is replaced). Failures are ignored: the stored document stays.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"

class QDAppConfigurationModel;

class QDAppConfiguration : public NSObject, public ModelDelegate {
    QD_CLASS(QDAppConfiguration, NSObject)
public:
    static constexpr const char* kAppConfigurationPath = "/go/rgn/quenda4ipad/app_configurations.php";

    QDAppConfiguration() = default;
    ~QDAppConfiguration() override;

    void sync();
    // A new dictionary with the built-in document.
    static Value defaultInitialAppConfigurationData();
    // The built-in web pages of that document: the item page (a format taking the item id)
    // and the cart page.
    static std::string defaultDetailH5SubstituteURL();
    static std::string defaultCartH5SubstituteURL();
    // Made on first use for the configuration address, with this object as its delegate.
    std::shared_ptr<QDAppConfigurationModel> appConfigurationModel();

    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;

private:
    std::shared_ptr<QDAppConfigurationModel> appConfigurationModel_;
};
