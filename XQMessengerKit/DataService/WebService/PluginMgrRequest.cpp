/*
 * Sends a plugin install or uninstall request to the plugin service. When the answer's retCode is
 * 0, it records the outcome on the plugin's stored row and saves the store.
 */
#include "XQMessengerKit/DataService/WebService/PluginMgrRequest.h"

#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"

QD_IMPLEMENT_CLASS(PluginMgrRequest)

std::string PluginMgrRequest::getRequestHost() const { return WebServiceAddresses::pluginServiceURL(); }

void PluginMgrRequest::processResult() {
    // The base processing runs first so result and resultDic are built before retCode is read.
    ASIBaseDataRequest::processResult();
    try {
        if (AnswerFormatError::integer(resultDic()["retCode"], "retCode") != 0) return;
        Value type = getParamForKey("requesttype");
        Value ids = getParamForKey("pluginids");
        // Both values come from the sent parameters, including from inside a "data" JSON text.
        // Without a type or a numeric pluginids, nothing changes.
        if (type.isNilOrNull() || !ids.isNumber()) return;
        auto row = WebServiceCollaborators::getPluginInfo(ids.longLongValue());
        if (!row) return;
        // The pending flag is cleared for any type; installed changes only for kUninstall or
        // kInstall.
        row->setValueForKey(Value(0), "uninstall_pending");
        if (type.intValue() == kUninstall) row->setValueForKey(Value(false), "installed");
        else if (type.intValue() == kInstall) row->setValueForKey(Value(true), "installed");
        DataEnvironment::sharedDataEnvironment()->saveCoreData();
    } catch (const std::exception& e) {
        MessengerLog::logFormat("%s(%d): PluginMgrRequest result process error:%@ Request result:%@",
                                "PluginMgrRequest::processResult", __LINE__, e.what(), loggableResultString());
    }
}
