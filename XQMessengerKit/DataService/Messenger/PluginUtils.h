// The plugins of the messaging user: their rows, notices and sessions in the
// store, and the exchanges with the plugin service (which plugins the user has,
// their details, installing and uninstalling). Plugin sessions are named
// "PluginId" followed by the plugin id in decimal.
//
// Class operations work in the calling thread's store context. The shared
// instance is the delegate of its own web requests (main thread):
//
//   PluginUtils::sharedInstance()->updatePluginsInfo();      // list, then details of the changed ones
//   PluginUtils::sharedInstance()->uploadPendingInstallState();
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/DataService/WebService/DataRequestDelegate.h"

class PluginUtils : public NSObject, public DataRequestDelegate {
    QD_CLASS(PluginUtils, NSObject)
public:
    using Row = std::shared_ptr<NSManagedObject>;

    static constexpr const char* kPluginSessionPrefix = "PluginId";
    static constexpr const char* kLastGetPluginListTime = "kLastGetPluginListTime";
    // uninstall_pending: an install / an uninstall still to be told to the plugin service.
    static constexpr int kPendingInstall = 16;
    static constexpr int kPendingUninstall = 3;
    // How long a plugin list stays fresh, and the stored time assumed without one
    // (1 January 2001 UTC, seconds since 1970).
    static constexpr double kPluginListLifetime = 86400;
    static constexpr double kNoPluginListTime = 978307200;
    static constexpr size_t kLastPluginMessagesLimit = 20;

    static std::shared_ptr<PluginUtils> sharedInstance();

    // Starts the install (YES) or uninstall request for the plugin id(s): a number, or a list.
    static void sendMgrPluginRequestWithActWithDelegate(const Value& pluginIds, bool install,
                                                        std::shared_ptr<DataRequestDelegate> delegate);
    // The number after the 8-character prefix (0 when there is none); nothing for nil.
    static std::optional<int64_t> getPluginIdFromSessionId(const std::optional<std::string>& sessionId);
    static std::string pluginSessionId(int64_t pluginId);
    // The plugin's session; when missing and autoInsert is set and the plugin row
    // exists, a new one (type 6, named after the plugin, saved).
    static Row getPluginSessionByIdAutoInsert(int64_t pluginId, bool autoInsert);
    static Row getPluginSessionById(int64_t pluginId) { return getPluginSessionByIdAutoInsert(pluginId, true); }

    static Row insertPluginInfo(int64_t pluginId);
    static bool existAnyNewPlugin();
    // A count that fails answers YES.
    static bool hasNewPlugin();
    static Row getPluginInfo(int64_t pluginId);
    static std::vector<Row> getAllPlugins();
    static void removePluginInfoAndSave(const Row& plugin, bool save);
    static void removePluginInfoByIdAndSave(int64_t pluginId, bool save);
    static void removePluginMessageItemIdAndSave(int64_t pluginId, const std::string& itemId, bool save);
    static void removeAllPluginMessageAndSave(int64_t pluginId, bool save);
    static void removePluginSessionAndSave(int64_t pluginId, bool save);

    // Notices.
    static std::vector<Row> getMessageByPluginAndItemId(int64_t pluginId, const std::string& itemId);
    // A new notice row for the item, not yet linked to its plugin; nil for an empty item id.
    static Row insertPluginMessage(int64_t pluginId, const std::optional<std::string>& itemId);
    static Row getLastPluginMessage(const Row& plugin);
    // The 20 newest notices of all plugins, newest first.
    static std::vector<Row> getLastPluginMessages();

    // "kLastGetPluginListTime": seconds since 1970 (nil when never stored).
    static Value getLastGetPluginListTime();
    static void setLastGetPluginListTime(double secondsSince1970);
    static bool isPluginListOutOfDate();

    // Asks the plugin service which plugins the user has.
    void updatePluginsInfo();
    // Sends every install or uninstall still pending.
    void uploadPendingInstallState();

    // DataRequestDelegate: clears the pending state an install answer confirms; after a
    // list answer, stores its time and asks for the details of the changed plugins.
    void requestDidFinishLoad(const std::shared_ptr<ITTBaseDataRequest>& request) override;
};
