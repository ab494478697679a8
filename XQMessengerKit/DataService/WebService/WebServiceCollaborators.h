// What the answer parsers use of the messaging client, which stands above this
// library: the contact store's addPerson, the plugin store helpers and the
// client's hand-over of profile lists to its work thread. The messaging client
// installs them at start-up (install); until then lookups find nothing, inserts
// make nothing and hand-overs are dropped. All calls come on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ObjectStore/NSManagedObject.h"

class WebServiceCollaborators {
public:
    using Row = std::shared_ptr<NSManagedObject>;

    struct Operations {
        // addPerson:withType:withName:withTx: — a new Person row (id, friend flag, name,
        // save), always inserted; none when it cannot be made.
        std::function<Row(const std::string& userId, bool isFriend, const std::string& name, bool save)> addPerson;
        // The plugin store: the Plugins row of an id, a new one (not saved), every row,
        // and the removals, each saving when asked.
        std::function<Row(int64_t pluginId)> getPluginInfo;
        std::function<Row(int64_t pluginId)> insertPluginInfo;
        std::function<std::vector<Row>()> getAllPlugins;
        std::function<void(const Row& plugin, bool save)> removePluginInfoAndSave;
        std::function<void(int64_t pluginId, bool save)> removePluginSessionAndSave;
        std::function<void(int64_t pluginId, bool save)> removeAllPluginMessageAndSave;
        // The messaging client's updateLocalPersonsInfosWithData: and
        // updateLocalQVPersonsInfosWithData: (a copy of the profile answer).
        std::function<void(const Value& answer)> updateLocalPersonsInfosWithData;
        std::function<void(const Value& answer)> updateLocalQVPersonsInfosWithData;
    };

    WebServiceCollaborators() = delete;

    static void install(Operations operations);
    // Forgets every installed operation (tests).
    static void reset();

    static Row addPerson(const std::string& userId, bool isFriend, const std::string& name, bool save);
    static Row getPluginInfo(int64_t pluginId);
    static Row insertPluginInfo(int64_t pluginId);
    static std::vector<Row> getAllPlugins();
    static void removePluginInfoAndSave(const Row& plugin, bool save);
    static void removePluginSessionAndSave(int64_t pluginId, bool save);
    static void removeAllPluginMessageAndSave(int64_t pluginId, bool save);
    static void updateLocalPersonsInfosWithData(const Value& answer);
    static void updateLocalQVPersonsInfosWithData(const Value& answer);
};
