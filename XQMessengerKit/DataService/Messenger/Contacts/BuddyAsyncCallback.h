// The callback of one contact operation: the messaging core hands it the answer
// (or the failure) of the call on the main thread; it reads the answer, applies it
// to the store through BuddyBizDB and BuddyBizHelper, starts profile requests for
// new people and tells its delegate. One callback serves exactly one call; the
// core lets it go after reporting, and it lets its delegate go once told.
//
// Results: 0 success; -3 a record could not be read; -254 the server refused a
// change, an answer to an add request, a delete or a search; for an add, the
// server's own code; 253 a contact list could not be read. A failed call gives
// -1. Errors reach the delegate in the domain "buddy" with the result as code.
//
// A failed friend-list sync is never reported: while the store holds no friends
// or no stamp it is repeated once (a process-wide counter, main thread only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyUIDelegate.h"
#include "XQMessengerKit/inet/AsyncCallbackBase.h"

class BuddyAsyncCallback : public NSObject, public AsyncCallbackBase {
    QD_CLASS(BuddyAsyncCallback, NSObject)
public:
    // The operation types the delegate receives.
    enum OperationType : int32_t {
        kOperationGetContact = 0,
        kOperationGetHolloContact = 1,
        kOperationAddContact = 2,
        kOperationDelContact = 3,
        kOperationChgContact = 4,
        kOperationAddContactAck = 5,
        kOperationSearch = 6,
    };
    static constexpr const char* kErrorDomain = "buddy";
    static constexpr int kResultCallFailed = -1;
    static constexpr int kResultUnreadable = -3;
    static constexpr int kResultRefused = -254;
    static constexpr int kResultListUnreadable = 253;

    BuddyAsyncCallback() = default;
    explicit BuddyAsyncCallback(std::shared_ptr<BuddyUIDelegate> delegate) : deleGate_(std::move(delegate)) {}

    const std::shared_ptr<BuddyUIDelegate>& deleGate() const { return deleGate_; }
    void setDeleGate(std::shared_ptr<BuddyUIDelegate> delegate) { deleGate_ = std::move(delegate); }

    // The operation type of a command id (0 for any other command).
    static int32_t operationTypeForCommand(uint32_t cmdid);

    void responseSuccessForReqParamForRspData(uint32_t cmdid, const std::string& reqParam,
                                              const std::string& rspData) override;
    void responseFailForReqParamForError(uint32_t cmdid, const std::string& reqParam,
                                         const std::shared_ptr<NSError>& error) override;

    // The parsers: the request that was sent, the answer's body and, where named, the
    // information to fill. 0 for success.
    int processGetContactResultForRspData(const std::string& reqParam, const std::string& rspData);
    int processGetHolloContactsResultForRspData(const std::string& reqParam, const std::string& rspData);
    int processAddContactResultForRspDataResultInfo(const std::string& reqParam, const std::string& rspData,
                                                    Dictionary& info);
    int processAddContactAckResultForRspData(const std::string& reqParam, const std::string& rspData);
    int processDelContactResultForRspData(const std::string& reqParam, const std::string& rspData);
    int processChgContactResultForRspData(const std::string& reqParam, const std::string& rspData);
    int processSearchFriendResultForRspDataResultInfo(const std::string& reqParam, const std::string& rspData,
                                                      Dictionary& info);

    // The friend-list retry counter (process-wide; main thread only).
    static int friendListRetryCount();
    static void resetFriendListRetryCountForTesting();

private:
    void report(int32_t operationType, const Dictionary& info, int result);

    std::shared_ptr<BuddyUIDelegate> deleGate_;
};
