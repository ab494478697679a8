// One request of the action framework: a module id, an action id and a parameter
// table (the metaTable) that carries the parameters in and the results out.
//
// An action is pushed once through EasyCore and ends in one of three ways: success
// (finichCallback), failure (failedCallback) or cancelled (nothing delivered). The
// outcome is delivered on the thread that pushed the action: the block set for it,
// or else the notification "EasyActionFinish" / "EasyActionFailed" with the action
// as object.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"

class EasyAction : public EasyCoreObject {
    QD_CLASS(EasyAction, EasyCoreObject)
public:
    using Callback = std::function<void(const std::shared_ptr<EasyAction>&)>;

    // The thread that pushed the action; held in the metaTable from the push until the
    // outcome is delivered, and never copied out of it.
    static constexpr const char* kOriginThreadKey = "EasyActionOriginThread";
    static constexpr const char* kFinishNotification = "EasyActionFinish";
    static constexpr const char* kFailedNotification = "EasyActionFailed";

    EasyAction() = default;
    // initWithModuleID:ActionID:
    EasyAction(uint32_t moduleID, uint32_t actionID);
    ~EasyAction() override;

    uint32_t moduleID() const { return moduleID_; }
    uint32_t actionID() const { return actionID_; }
    // The parameter table (a dictionary shared with the caller: changes through it are
    // changes of the action's table).
    Value metaTable() const { return metaTable_; }
    // The action this one is a sub-action of, while it is attached.
    std::shared_ptr<EasyAction> parentAction() const;
    bool isCancel() const { return isCancel_.load(); }
    void setIsCancel(bool cancel) { isCancel_.store(cancel); }

    // Looks at a failure on the origin thread before it is delivered: a callback answered
    // takes the action over once the core has let it go (it pushes the action again, or
    // delivers the failure with doFailedCallback); nothing answered delivers it. One for
    // the process, set by a module's bootstrap.
    using FailureTakeOver = std::function<Callback(const std::shared_ptr<EasyAction>&)>;
    static void setFailureTakeOver(FailureTakeOver takeOver);
    // The action was pushed once more after a failure (set by whoever pushes it again).
    bool isPushedAgain() const { return pushedAgain_.load(); }
    void setPushedAgain(bool value) { pushedAgain_.store(value); }

    // An empty block means the notification for that outcome.
    void setFinishBlock(Callback block);
    void setFailedBlock(Callback block);

    // End the action; the outcome is delivered on the origin thread (queued), or at
    // once when the action has none.
    void finichCallback();
    void failedCallback();
    // The delivery steps, run on the origin thread.
    void doFinichCallback();
    void doFailedCallback();

    // Sub-actions: attach (sets the child's parent) and detach (clears it).
    void addSubAction(const std::shared_ptr<EasyAction>& action);
    void delSubAction(const std::shared_ptr<EasyAction>& action);
    size_t getSubActionCount() const;
    std::vector<std::shared_ptr<EasyAction>> getSubActionArray() const;
    void clearSubActionArray();

    // A new dictionary with every entry of the metaTable except the origin thread.
    Value getMetaTableData() const;
    // Copies every entry of the dictionary but the origin thread into the metaTable,
    // replacing existing keys.
    void copyToMetaTableFrom(const Value& dictionary);

private:
    friend class EasyCore;
    // The reference EasyCore holds from a push until the outcome is delivered or the
    // cancel is processed.
    void retainForCore();
    [[nodiscard]] std::shared_ptr<EasyAction> releaseFromCore();

    void endAction(bool success);
    void deliver(bool success);

    uint32_t moduleID_ = 0;
    uint32_t actionID_ = 0;
    Value metaTable_ = Value::dictionary();
    std::atomic<bool> isCancel_{false};
    std::atomic<bool> pushedAgain_{false};

    mutable std::mutex blockMutex_;
    Callback finishBlock_;
    Callback failedBlock_;

    mutable std::mutex subActionMutex_;
    std::vector<std::shared_ptr<EasyAction>> subActions_;
    mutable std::mutex parentMutex_;
    std::weak_ptr<EasyAction> parentAction_;

    std::mutex coreMutex_;
    std::shared_ptr<EasyAction> coreReference_;
};
