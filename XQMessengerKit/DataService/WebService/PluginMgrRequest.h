// Installs or uninstalls plugins: "pluginids" (one id as a number, or a list),
// "uid" the own id, "token", "requesttype" 3 (install) or 4 (uninstall). The plugin
// helper sends it; so does uninstalPlugins of the detail request.
//
// An answer with "retCode" 0 (or none) for a single numeric id: that plugin's row
// has "uninstall_pending" cleared and "installed" set by the request type; the
// store is saved. For a list (or a text) nothing changes locally.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class PluginMgrRequest : public ASIBaseDataRequest {
    QD_CLASS(PluginMgrRequest, ASIBaseDataRequest)
public:
    static constexpr int kInstall = 3;
    static constexpr int kUninstall = 4;

    PluginMgrRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(PluginMgrRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    // The plugin service, no further path.
    std::string getRequestHost() const override;
    std::string getRequestUrl() const override { return getRequestHost(); }
    void processResult() override;
};
