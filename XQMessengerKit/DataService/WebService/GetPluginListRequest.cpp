/*
 * Brings the plugin rows in line with the listed plugins. An id with no row gets a new row flagged
 * is_new. An id whose gmtModify differs from the row's gmtModified is collected as an update, and
 * stored plugins missing from the list are removed. The store is then saved once. A failed kind
 * check stops the pass and is logged with the answer text.
 */
#include "XQMessengerKit/DataService/WebService/GetPluginListRequest.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetPluginListRequest)

std::string GetPluginListRequest::getRequestHost() const { return WebServiceAddresses::pluginServiceURL(); }

void GetPluginListRequest::processResult() {
    Value retCode = resultDic()["retCode"];
    // With no retCode the answer is ignored without any log line.
    if (retCode.isNilOrNull()) return;
    try {
        // A non-zero retCode leaves every row unchanged.
        if (AnswerFormatError::integer(retCode, "retCode") != 0) return;
        Value listed = AnswerFormatError::arrayOrNil(resultDic()["plugin_id_list"], "plugin_id_list");
        std::vector<uint32_t> listedIds;
        Array updates;
        for (size_t i = 0; i < listed.count(); ++i) {
            Value entry = AnswerFormatError::dictionaryOrNil(listed[i], "plugin_id_list element");
            int64_t id = AnswerFormatError::integer(entry["id"], "id");
            int64_t modified = AnswerFormatError::integer(entry["gmtModify"], "gmtModify");
            auto row = WebServiceCollaborators::getPluginInfo(id);
            if (!row) {
                row = WebServiceCollaborators::insertPluginInfo(id);
                if (row) row->setValueForKey(Value(true), "is_new");
            }
            // Both times are compared as 32-bit values, so 4294967297 and 1 both become 1 and
            // count as equal; the same truncation applies to the ids below.
            if (row && uint32_t(modified) != uint32_t(row->valueForKey("gmtModified").longLongValue()))
                updates.push_back(Value(id));
            listedIds.push_back(uint32_t(id));
        }
        // Any stored plugin whose pid is not among the listed ids is removed; each check is a
        // linear search of listedIds.
        for (const auto& plugin : WebServiceCollaborators::getAllPlugins()) {
            uint32_t pid = uint32_t(plugin->valueForKey("pid").longLongValue());
            if (std::find(listedIds.begin(), listedIds.end(), pid) == listedIds.end())
                WebServiceCollaborators::removePluginInfoAndSave(plugin, false);
        }
        // The update list is only set when at least one plugin changed, so the key is absent
        // otherwise.
        if (!updates.empty()) setResultDicValue(kQueryKeyPluginUpdateList, Value(std::move(updates)));
        DataEnvironment::sharedDataEnvironment()->saveCoreData();
    } catch (const std::exception& e) {
        MessengerLog::logFormat("%s(%d): PluginListRequest result process error:%@ \n Request result:%@",
                                "GetPluginListRequest::processResult", __LINE__, e.what(), loggableResultString());
    }
}
