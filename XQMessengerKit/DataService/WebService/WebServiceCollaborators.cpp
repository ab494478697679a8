/*
 * Holds one process-wide set of operations supplied by the messaging client and forwards each
 * static call to the matching one. The set lives in a function-local static guarded by a mutex.
 * install replaces it whole, and reset installs an empty set. Each forwarder copies its
 * std::function under the lock and calls it after releasing the lock; an empty function yields
 * null, an empty list or no effect.
 */
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"

#include <mutex>

namespace {

// Guards the installed set, both for install and for every lookup.
std::mutex operationsMutex;

WebServiceCollaborators::Operations& installed() {
    // As a function-local static, the set is constructed on first use, whatever the order of
    // static initialisation.
    static WebServiceCollaborators::Operations operations;
    return operations;
}

// A copy taken under the lock and called without it (an operation may start requests).
template <class F>
F operation(F WebServiceCollaborators::Operations::*member) {
    // Returns a copy of one member, such as &Operations::getPluginInfo, so a reinstall during the
    // call cannot destroy the function being run.
    std::lock_guard lock(operationsMutex);
    return installed().*member;
}

}  // namespace

void WebServiceCollaborators::install(Operations operations) {
    std::lock_guard lock(operationsMutex);
    // Replaces all operations at once; any member left empty in the new set disables that call.
    installed() = std::move(operations);
}

// A default-constructed set empties every member.
void WebServiceCollaborators::reset() { install({}); }

WebServiceCollaborators::Row WebServiceCollaborators::addPerson(const std::string& userId, bool isFriend,
                                                                const std::string& name, bool save) {
    auto f = operation(&Operations::addPerson);
    // Without an installed addPerson, no row is made and null is returned, so callers must handle
    // null.
    return f ? f(userId, isFriend, name, save) : nullptr;
}

WebServiceCollaborators::Row WebServiceCollaborators::getPluginInfo(int64_t pluginId) {
    auto f = operation(&Operations::getPluginInfo);
    return f ? f(pluginId) : nullptr;
}

WebServiceCollaborators::Row WebServiceCollaborators::insertPluginInfo(int64_t pluginId) {
    auto f = operation(&Operations::insertPluginInfo);
    return f ? f(pluginId) : nullptr;
}

std::vector<WebServiceCollaborators::Row> WebServiceCollaborators::getAllPlugins() {
    auto f = operation(&Operations::getAllPlugins);
    // A missing operation gives an empty list, not an error.
    return f ? f() : std::vector<Row>{};
}

void WebServiceCollaborators::removePluginInfoAndSave(const Row& plugin, bool save) {
    // Removals and hand-overs are dropped without notice when no operation is installed.
    if (auto f = operation(&Operations::removePluginInfoAndSave)) f(plugin, save);
}

void WebServiceCollaborators::removePluginSessionAndSave(int64_t pluginId, bool save) {
    if (auto f = operation(&Operations::removePluginSessionAndSave)) f(pluginId, save);
}

void WebServiceCollaborators::removeAllPluginMessageAndSave(int64_t pluginId, bool save) {
    if (auto f = operation(&Operations::removeAllPluginMessageAndSave)) f(pluginId, save);
}

void WebServiceCollaborators::updateLocalPersonsInfosWithData(const Value& answer) {
    if (auto f = operation(&Operations::updateLocalPersonsInfosWithData)) f(answer);
}

void WebServiceCollaborators::updateLocalQVPersonsInfosWithData(const Value& answer) {
    if (auto f = operation(&Operations::updateLocalQVPersonsInfosWithData)) f(answer);
}
