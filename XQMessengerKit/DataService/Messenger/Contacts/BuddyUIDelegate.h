// What a contact operation tells the object that started it. Every operation is
// optional: the defaults do nothing. The operation's callback holds its delegate
// until it has told it, then lets it go.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

class BuddyUIDelegate {
public:
    virtual ~BuddyUIDelegate() = default;
    // The outcome of one operation: its type (BuddyAsyncCallback::OperationType), the
    // information ("friendId" after an add, "friends" and "actionType" after a search)
    // and, for a failure, an error of the domain "buddy".
    virtual void onBudyyOpResultWithInfoWithError(int32_t operationType, const Dictionary& info,
                                                  const std::shared_ptr<NSError>& error) {}
    // Recommended people; nothing sends it.
    virtual void onGetRecommendBuddyResult(const Value& result) {}
};
