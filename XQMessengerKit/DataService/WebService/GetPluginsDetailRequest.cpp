/*
 * Handles the plugin-detail answer. processResult walks "plugin_detail_list" and, through
 * WebServiceCollaborators, updates or creates each plugin's stored row. It collects the abandoned
 * plugins that are stored, saves once after the loop, then passes them to uninstalPlugins.
 * uninstalPlugins clears their session and notices, saves again and sends a single uninstall
 * request. A malformed element throws out of the loop into the log; rows already changed by then
 * are not saved by this call.
 */
#include "XQMessengerKit/DataService/WebService/GetPluginsDetailRequest.h"

#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/PluginMgrRequest.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"

QD_IMPLEMENT_CLASS(GetPluginsDetailRequest)

std::string GetPluginsDetailRequest::getRequestHost() const { return WebServiceAddresses::pluginServiceURL(); }

void GetPluginsDetailRequest::processResult() {
    // The base builds result_ and logs a failing code; the plugin service's own success test is
    // the "retCode" check that follows.
    ASIBaseDataRequest::processResult();
    try {
        // Any "retCode" other than 0 returns before a row is touched.
        if (AnswerFormatError::integer(resultDic()["retCode"], "retCode") != 0) return;
        // An empty list skips the loop and the save below, and uninstalPlugins then returns at
        // once on its empty list.
        Value details = AnswerFormatError::arrayOrNil(resultDic()["plugin_detail_list"], "plugin_detail_list");
        Array uninstall;
        for (size_t i = 0; i < details.count(); ++i) {
            Value detail = AnswerFormatError::dictionaryOrNil(details[i], "plugin_detail_list element");
            int64_t id = AnswerFormatError::integer(detail["id"], "id");
            bool abandoned = AnswerFormatError::integer(detail["abandoned"], "abandoned") != 0;
            bool installed = AnswerFormatError::integer(detail["installed"], "installed") != 0;
            auto row = WebServiceCollaborators::getPluginInfo(id);
            // Only a plugin that is both abandoned and stored is queued. An abandoned plugin with
            // no row falls through and gets a new row like any other.
            if (abandoned && row) {
                uninstall.push_back(Value(id));
                continue;
            }
            if (row) {
                // Only the change from installed to not installed clears the session and notices.
                // The store is saved once after the loop, not per plugin.
                if (row->valueForKey("installed").boolValue() && !installed) {
                    WebServiceCollaborators::removePluginSessionAndSave(id, false);
                    WebServiceCollaborators::removeAllPluginMessageAndSave(id, false);
                }
            } else {
                row = WebServiceCollaborators::insertPluginInfo(id);
                // If no row can be made, the plugin is skipped without error.
                if (!row) continue;
                row->setValueForKey(Value(true), "is_new");
            }
            // Answer keys map to row keys: logoBig to big_logo_url, gmtModify to gmtModified,
            // logoSmall to logo_url, title to name. The list request compares gmtModified with the
            // listed "gmtModify" to find updates.
            row->setValueForKey(detail["logoBig"], "big_logo_url");
            row->setValueForKey(detail["desc"], "desc");
            row->setValueForKey(detail["grade"], "grade");
            row->setValueForKey(detail["gmtModify"], "gmtModified");
            row->setValueForKey(Value(installed), "installed");
            row->setValueForKey(detail["logoSmall"], "logo_url");
            row->setValueForKey(detail["title"], "name");
        }
        if (details.count() > 0) DataEnvironment::sharedDataEnvironment()->saveCoreData();
        // Runs after the save above, so the row changes are stored before the uninstall removes
        // sessions and notices.
        uninstalPlugins(uninstall);
    } catch (const std::exception& e) {
        MessengerLog::logFormat("%s(%d): PluginListRequest process error:%@ \n Request result:%@",
                                "GetPluginsDetailRequest::processResult", __LINE__, e.what(), loggableResultString());
    }
}

void GetPluginsDetailRequest::uninstalPlugins(const Array& pluginIds) {
    if (pluginIds.empty()) return;
    for (const auto& id : pluginIds) {
        int64_t pid = id.longLongValue();
        // An id with no stored row gets no local cleanup, but it is still sent in "pluginids"
        // below, because the whole list goes out.
        if (!WebServiceCollaborators::getPluginInfo(pid)) continue;
        WebServiceCollaborators::removePluginSessionAndSave(pid, false);
        WebServiceCollaborators::removeAllPluginMessageAndSave(pid, false);
    }
    auto env = DataEnvironment::sharedDataEnvironment();
    env->saveCoreData();
    auto token = env->getToken();
    // With no delegate, the outcome of the uninstall is reported to no one here. A missing token
    // is sent as an empty Value.
    PluginMgrRequest::requestWithDelegateWithParameters(
        nullptr, Value::dictionary({{"pluginids", Value(pluginIds)},
                                    {"uid", Value(env->getUserId())},
                                    {"token", token ? Value(*token) : Value()},
                                    {"requesttype", Value(PluginMgrRequest::kUninstall)}}));
}
