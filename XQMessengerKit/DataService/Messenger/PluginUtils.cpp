/*
 * Keeps plugin records ("Plugins"), their notices ("PluginMessages") and plugin sessions in the
 * shared object store, and talks to the plugin web service. The helpers below send every fetch,
 * insert, delete and save through the data environment's current managed object context. The
 * remove methods delete rows and save only when asked, so a caller can batch several deletions
 * before one save. Network requests use the shared instance as their delegate.
 * requestDidFinishLoad clears a plugin's pending install state after a successful manage request.
 * After a list request it records the fetch time and asks for details of the listed plugins.
 */
#include "XQMessengerKit/DataService/Messenger/PluginUtils.h"

#include <charconv>

#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/WebService/GetPluginListRequest.h"
#include "XQMessengerKit/DataService/WebService/GetPluginsDetailRequest.h"
#include "XQMessengerKit/DataService/WebService/PluginMgrRequest.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

QD_IMPLEMENT_CLASS(PluginUtils)

namespace {

using Row = PluginUtils::Row;
namespace XQ = NSManagedObjectContextXQInterface;

using messenger_store::env;
// The context is fetched again on each call rather than cached, so every helper uses whatever
// context the environment holds at that moment.
std::shared_ptr<NSManagedObjectContext> context() { return env()->managedObjectContext(); }

void save() { NSManagedObjectContextException::saveEx(context()); }

void deleteRow(const Row& row) {
    // Null rows are skipped, so lookup results can be passed in without checking them first.
    if (row) NSManagedObjectContextException::deleteObjectEx(context(), row);
}

// The plugin service answered with "retCode" 0 (or without one).
bool answeredSuccess(const ITTBaseDataRequest& request) {
    // A missing retCode counts as success. A number must be 0, and a string must be exactly "0".
    // For example, "00" fails even if it converts to 0.
    Value code = request.resultDic()["retCode"];
    if (code.isNilOrNull()) return true;
    return (code.isNumber() || code.isString()) && code.longLongValue() == 0 &&
           (!code.isString() || code.stringValue() == "0");
}

}  // namespace

std::shared_ptr<PluginUtils> PluginUtils::sharedInstance() {
    // This is a function-local static, built once on the first call and then shared by all
    // callers.
    static const std::shared_ptr<PluginUtils> shared = std::make_shared<PluginUtils>();
    return shared;
}

void PluginUtils::sendMgrPluginRequestWithActWithDelegate(const Value& pluginIds, bool install,
                                                          std::shared_ptr<DataRequestDelegate> delegate) {
    auto environment = env();
    auto token = environment->getToken();
    // If there is no token, a null value is sent. requesttype picks kInstall or kUninstall from
    // the flag.
    PluginMgrRequest::requestWithDelegateWithParameters(
        std::move(delegate),
        Value::dictionary({{"pluginids", pluginIds},
                           {"uid", Value(environment->getUserId())},
                           {"token", token ? Value(*token) : Value()},
                           {"requesttype", Value(install ? PluginMgrRequest::kInstall : PluginMgrRequest::kUninstall)}}));
}

std::optional<int64_t> PluginUtils::getPluginIdFromSessionId(const std::optional<std::string>& sessionId) {
    if (!sessionId) return std::nullopt;
    const size_t prefix = std::char_traits<char>::length(kPluginSessionPrefix);
    // The prefix text itself is not checked; that many characters are just skipped. A string with
    // nothing after them gives 0, not nullopt.
    if (sessionId->size() <= prefix) return 0;
    uint64_t id = 0;
    const char* begin = sessionId->data() + prefix;
    // from_chars stops at the first non-digit, so "<prefix>42abc" gives 42. A leading '-' or a
    // missing digit makes it fail, which gives 0.
    auto [end, ec] = std::from_chars(begin, sessionId->data() + sessionId->size(), id);
    if (ec != std::errc()) return 0;
    return int64_t(id);
}

// This is the inverse of getPluginIdFromSessionId: pluginSessionId(42) parses back to 42.
std::string PluginUtils::pluginSessionId(int64_t pluginId) { return kPluginSessionPrefix + std::to_string(pluginId); }

Row PluginUtils::getPluginSessionByIdAutoInsert(int64_t pluginId, bool autoInsert) {
    auto messenger = Messenger::sharedMessenger();
    const std::string sessionId = pluginSessionId(pluginId);
    if (auto session = messenger->getSessionById(sessionId)) return session;
    if (!autoInsert) return nullptr;
    // A new session needs a stored plugin record for its name. If there is none, nothing is
    // inserted and null is returned.
    auto plugin = getPluginInfo(pluginId);
    if (!plugin) return nullptr;
    return messenger->insertSessionWithIdWithNameWithTX(Messenger::kSessionTypePlugin, sessionId,
                                                        plugin->valueForKey("name").asString().value_or(""), true);
}

Row PluginUtils::insertPluginInfo(int64_t pluginId) {
    // No row with the same pid is looked up first, and nothing is saved here.
    auto row = NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext("Plugins", context());
    if (row) row->setValueForKey(Value(pluginId), "pid");
    return row;
}

bool PluginUtils::existAnyNewPlugin() {
    // Matches any is_new that is not false and fetches at most one row. hasNewPlugin counts only
    // rows whose is_new equals true.
    return !XQ::getObjectsWithEntityName(context(), "Plugins", KeyPath("is_new") != Value(false), {}, 0, 0, 1).empty();
}

bool PluginUtils::hasNewPlugin() {
    return XQ::getCountWithEntityName(context(), "Plugins", KeyPath("is_new") == Value(true)) != 0;
}

Row PluginUtils::getPluginInfo(int64_t pluginId) {
    // With a limit of 1 and no sort, duplicate pids give back just one of the matches.
    auto rows = XQ::getObjectsWithEntityName(context(), "Plugins", KeyPath("pid") == Value(pluginId), {}, 0, 0, 1);
    return rows.empty() ? nullptr : rows.front();
}

std::vector<Row> PluginUtils::getAllPlugins() { return XQ::getObjectsWithEntityName(context(), "Plugins"); }

void PluginUtils::removePluginInfoAndSave(const Row& plugin, bool saveIt) {
    if (!plugin) return;
    deleteRow(plugin);
    if (saveIt) save();
}

void PluginUtils::removePluginInfoByIdAndSave(int64_t pluginId, bool saveIt) {
    // An unknown id gives null, which removePluginInfoAndSave treats as a no-op.
    removePluginInfoAndSave(getPluginInfo(pluginId), saveIt);
}

void PluginUtils::removePluginMessageItemIdAndSave(int64_t pluginId, const std::string& itemId, bool saveIt) {
    auto notices = getMessageByPluginAndItemId(pluginId, itemId);
    for (const auto& notice : notices) deleteRow(notice);
    // A save happens only if something was deleted.
    if (saveIt && !notices.empty()) save();
}

void PluginUtils::removeAllPluginMessageAndSave(int64_t pluginId, bool saveIt) {
    auto plugin = getPluginInfo(pluginId);
    if (!plugin) return;
    // The link is cleared first, so the plugin does not keep pointing at a notice that the loop
    // below deletes.
    plugin->setRelatedObjectForKey(nullptr, "latestMessage");
    for (const auto& notice : plugin->relatedObjectsForKey("msgs")) deleteRow(notice);
    if (saveIt) save();
}

void PluginUtils::removePluginSessionAndSave(int64_t pluginId, bool saveIt) {
    // A missing session is not made just to be deleted.
    if (auto session = getPluginSessionByIdAutoInsert(pluginId, false)) deleteRow(session);
    // A save still happens even when no session was found.
    if (saveIt) save();
}

std::vector<Row> PluginUtils::getMessageByPluginAndItemId(int64_t pluginId, const std::string& itemId) {
    return XQ::getObjectsWithEntityName(context(), "PluginMessages",
                                        KeyPath("plugin_id.pid") == Value(pluginId) &&
                                            KeyPath("item_id") == Value(itemId));
}

Row PluginUtils::insertPluginMessage(int64_t, const std::optional<std::string>& itemId) {
    // A missing or empty itemId inserts nothing. The new row gets only item_id.
    if (!itemId || itemId->empty()) return nullptr;
    auto row =
        NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext("PluginMessages", context());
    if (row) row->setValueForKey(Value(*itemId), "item_id");
    return row;
}

Row PluginUtils::getLastPluginMessage(const Row& plugin) {
    if (!plugin) return nullptr;
    // Rows are sorted newest first by recvTime, and only the top one is kept. They are matched
    // through the plugin_id relationship to this plugin's pid.
    auto rows = XQ::getObjectsWithEntityName(context(), "PluginMessages",
                                             KeyPath("plugin_id.pid") == plugin->valueForKey("pid"),
                                             NSSortDescriptor("recvTime", false), 0, 0, 1);
    return rows.empty() ? nullptr : rows.front();
}

std::vector<Row> PluginUtils::getLastPluginMessages() {
    // These are the newest notices across all plugins, capped at kLastPluginMessagesLimit.
    return XQ::getObjectsWithEntityName(context(), "PluginMessages", {}, NSSortDescriptor("recvTime", false), 0, 0,
                                        kLastPluginMessagesLimit);
}

Value PluginUtils::getLastGetPluginListTime() {
    return NSUserDefaults::standardUserDefaults()->objectForKey(kLastGetPluginListTime);
}

void PluginUtils::setLastGetPluginListTime(double secondsSince1970) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setDoubleForKey(secondsSince1970, kLastGetPluginListTime);
    // Writes to disk at once, so the fetch time survives an early exit.
    defaults->synchronize();
}

bool PluginUtils::isPluginListOutOfDate() {
    Value stored = getLastGetPluginListTime();
    // A missing or non-numeric entry falls back to kNoPluginListTime. The test is strict: a list
    // exactly kPluginListLifetime seconds old is not out of date.
    const double last = stored.isNumber() ? stored.doubleValue() : kNoPluginListTime;
    return Clock::currentTimeIntervalSince1970() - last > kPluginListLifetime;
}

void PluginUtils::updatePluginsInfo() {
    // The result comes back to requestDidFinishLoad through the GetPluginListRequest branch.
    GetPluginListRequest::requestWithDelegateWithParameters(
        self<PluginUtils>(), Value::dictionary({{"version", Value(2)}, {"uid", Value(env()->getUserId())}}));
}

void PluginUtils::uploadPendingInstallState() {
    for (const auto& plugin : getAllPlugins()) {
        // Each plugin flagged kPendingInstall or kPendingUninstall sends one request, and any
        // other value is ignored. The flag is reset to 0 only when the request succeeds.
        const int64_t pending = plugin->valueForKey("uninstall_pending").longLongValue();
        if (pending == kPendingInstall)
            sendMgrPluginRequestWithActWithDelegate(plugin->valueForKey("pid"), true, self<PluginUtils>());
        else if (pending == kPendingUninstall)
            sendMgrPluginRequestWithActWithDelegate(plugin->valueForKey("pid"), false, self<PluginUtils>());
    }
}

void PluginUtils::requestDidFinishLoad(const std::shared_ptr<ITTBaseDataRequest>& request) {
    // Failed answers change nothing, so pending flags stay set for a later
    // uploadPendingInstallState.
    if (!request || !answeredSuccess(*request)) return;
    if (std::dynamic_pointer_cast<PluginMgrRequest>(request)) {
        Value type = request->getParamForKey("requesttype");
        Value ids = request->getParamForKey("pluginids");
        // Only a single numeric plugin id is handled. Any other form of pluginids is ignored.
        if (type.isNilOrNull() || !ids.isNumber()) return;
        auto plugin = getPluginInfo(ids.longLongValue());
        if (!plugin) return;
        if (type.intValue() == PluginMgrRequest::kInstall || type.intValue() == PluginMgrRequest::kUninstall)
            plugin->setValueForKey(Value(0), "uninstall_pending");
        // A save happens whenever the plugin exists, even if requesttype matched neither action.
        save();
    } else if (std::dynamic_pointer_cast<GetPluginListRequest>(request)) {
        // The time is recorded before the list is checked, so even an empty list resets the
        // out-of-date timer.
        setLastGetPluginListTime(Clock::currentTimeIntervalSince1970());
        Value list = request->resultDic()[kQueryKeyPluginUpdateList];
        if (!list.isArray() || list.count() == 0) return;
        auto environment = env();
        const std::string userId = environment->getUserId();
        const std::string token = environment->getToken().value_or("");
        // Details are not requested without a user id and token.
        if (userId.empty() || token.empty()) return;
        std::string ids;
        // Ids are joined by commas using each element's description(), so [3, 7] becomes "3,7".
        for (size_t i = 0; i < list.count(); ++i) {
            if (i > 0) ids += ",";
            ids += list[i].description();
        }
        GetPluginsDetailRequest::requestWithDelegateWithParameters(
            self<PluginUtils>(),
            Value::dictionary({{"uid", Value(userId)}, {"token", Value(token)}, {"pluginids", Value(ids)}}));
    }
}
