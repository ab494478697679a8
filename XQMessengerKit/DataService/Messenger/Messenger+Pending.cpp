// Messenger operations whose bodies are still to come, each in the file its
// block in Messenger.h names. Until then each one logs and does nothing; whoever
// builds one removes it from here.
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"

namespace {
void pending(const char* operation) { MessengerLog::log(std::string(operation) + ": not handled yet"); }
}  // namespace

void Messenger::sendConfirmMessage_rawWithReceiverIdAndMessageStatus(int64_t, const std::string&, int) {
    pending("sendConfirmMessage_raw");
}

void Messenger::receiveHolloMessagesInBackground(const Value&) { pending("receiveHolloMessagesInBackground"); }

void Messenger::receiveChirpyMessagesInBackground(const Value&) { pending("receiveChirpyMessagesInBackground"); }

void Messenger::receiveNtfCreateRoom(const CMpcsNtfCreateroom&) { pending("receiveNtfCreateRoom"); }

void Messenger::receiveMpcsMessage(const CMpcsNtfMessage&) { pending("receiveMpcsMessage"); }

void Messenger::receiveNtfRoomUserChg(const CMpcsNtfUsersts&) { pending("receiveNtfRoomUserChg"); }

void Messenger::asyncGetMpcsRoomInfo(const std::string&) { pending("asyncGetMpcsRoomInfo"); }

void Messenger::processGetMpcsRoomInfoResponse(const CMpcsRspGetroominfo&) {
    pending("processGetMpcsRoomInfoResponse");
}
