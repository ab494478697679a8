// Messenger: dispatch of the server's notifies and of the answers to the client's
// calls, and sending. Until they are built, notifies and answers are dropped and
// no confirmation is sent.
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

void Messenger::notifyForParam(uint32_t, const std::string&) {}

void Messenger::responseSuccessForReqParamForRspData(uint32_t, const std::string&, const std::string&) {}

void Messenger::responseFailForReqParamForError(uint32_t, const std::string&, const std::shared_ptr<NSError>&) {}

void Messenger::sendConfirmMessageMessageStatus(const std::shared_ptr<NSManagedObject>&, int) {}

void Messenger::sendConfirmHolloMessageMessageStatus(const std::shared_ptr<NSManagedObject>&, int) {}
