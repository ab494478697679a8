// Fetches the details of plugins: "pluginids" the ids joined by ",", "uid" the own
// id and "token". The plugin helper sends it, as delegate, for the ids of a list
// answer's "updateList".
//
// An answer with "retCode" 0 (or none): each plugin of "plugin_detail_list" that is
// stored and "abandoned" joins the uninstall list; any other gets its row (a new one
// is marked "is_new"; one no longer "installed" loses its session and notices) and
// the listed texts, grade, stamp and install state. The store is saved and the
// abandoned plugins are uninstalled (uninstalPlugins). An answer of the wrong form
// is logged and changes nothing further.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetPluginsDetailRequest : public ASIBaseDataRequest {
    QD_CLASS(GetPluginsDetailRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kQuery = "requesttype=2&";

    GetPluginsDetailRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetPluginsDetailRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    // The plugin service.
    std::string getRequestHost() const override;
    std::string getRequestUrl() const override { return getRequestHost() + kQuery; }
    void processResult() override;

    // Removes the session and notices of each stored plugin of the list, saves, and
    // tells the plugin service to uninstall them all (one PluginMgrRequest,
    // "requesttype" 4, without delegate). Nothing for an empty list.
    void uninstalPlugins(const Array& pluginIds);
};
