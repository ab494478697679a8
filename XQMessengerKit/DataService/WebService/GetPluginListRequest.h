// Fetches which plugins the user has: "version" 2 and "uid" the own id. The
// plugin helper sends it, as delegate.
//
// An answer with "retCode" 0 (the plugin service has no "code"; result stays
// empty): each listed plugin ({"id", "gmtModify"}) gets its row (a new one is
// marked "is_new"), the ids whose "gmtModify" differs from the row's
// "gmtModified" go to resultDic["updateList"], stored plugins no longer listed
// are removed, and the store is saved. Ids and stamps compare as unsigned 32-bit
// values. An answer of the wrong form is logged and changes nothing further.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetPluginListRequest : public ASIBaseDataRequest {
    QD_CLASS(GetPluginListRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kQuery = "requesttype=1&";

    GetPluginListRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetPluginListRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    // The plugin service.
    std::string getRequestHost() const override;
    std::string getRequestUrl() const override { return getRequestHost() + kQuery; }
    void processResult() override;
};
