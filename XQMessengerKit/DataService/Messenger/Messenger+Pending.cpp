// Messenger operations whose bodies are still to come, each in the file its
// block in Messenger.h names. Until then each one logs and does nothing; whoever
// builds one removes it from here.
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"

namespace {
void pending(const char* operation) { MessengerLog::log(std::string(operation) + ": not handled yet"); }
}  // namespace

void Messenger::processPluginNotifyWithSave(const SNotifyPlugin&, bool) { pending("processPluginNotify"); }

void Messenger::processNotifyContactOperationSendTimeAndSave(const SNotifyContactOperate&, uint32_t, bool) {
    pending("processNotifyContactOperation");
}

void Messenger::downloadOfflineMessageWithSize(uint32_t, uint32_t) { pending("downloadOfflineMessage"); }

void Messenger::sendDelofflinemsgReqWithLastTimeAndMsgCount(int64_t, uint32_t) { pending("sendDelofflinemsgReq"); }
