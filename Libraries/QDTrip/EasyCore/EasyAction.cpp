/*
 * Carries one core action to its end. endAction moves delivery to the thread stored under
 * kOriginThreadKey when there is one. deliver then runs one of three things: a process-wide
 * failure take-over, the finish or failed block, or a notification. A reference the action holds
 * to itself for the core keeps it alive until delivery, cancellation or a dead origin thread
 * releases it. Sub-actions, blocks, the parent link, the core reference and the take-over each
 * have their own mutex, so the core's threads can use them.
 */
#include "Libraries/QDTrip/EasyCore/EasyAction.h"

#include <algorithm>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"

QD_IMPLEMENT_CLASS(EasyAction)

namespace {

struct FailureTakeOverSlot {
    std::mutex mutex;
    EasyAction::FailureTakeOver takeOver;
};

FailureTakeOverSlot& failureTakeOverSlot() {
    static auto* slot = new FailureTakeOverSlot();  // the core's threads may deliver until the end
    return *slot;
}

EasyAction::FailureTakeOver failureTakeOver() {
    auto& slot = failureTakeOverSlot();
    std::lock_guard lock(slot.mutex);
    // Answers a copy, so the take-over is called outside the lock and may itself call
    // setFailureTakeOver.
    return slot.takeOver;
}

}  // namespace

EasyAction::EasyAction(uint32_t moduleID, uint32_t actionID) : moduleID_(moduleID), actionID_(actionID) {}

void EasyAction::setFailureTakeOver(FailureTakeOver takeOver) {
    auto& slot = failureTakeOverSlot();
    std::lock_guard lock(slot.mutex);
    slot.takeOver = std::move(takeOver);
}

EasyAction::~EasyAction() = default;

std::shared_ptr<EasyAction> EasyAction::parentAction() const {
    std::lock_guard lock(parentMutex_);
    return parentAction_.lock();
}

void EasyAction::setFinishBlock(Callback block) {
    std::lock_guard lock(blockMutex_);
    finishBlock_ = std::move(block);
}

void EasyAction::setFailedBlock(Callback block) {
    std::lock_guard lock(blockMutex_);
    failedBlock_ = std::move(block);
}

void EasyAction::finichCallback() { endAction(true); }
void EasyAction::failedCallback() { endAction(false); }
void EasyAction::doFinichCallback() { deliver(true); }
void EasyAction::doFailedCallback() { deliver(false); }

void EasyAction::endAction(bool success) {
    // self keeps the action alive inside the posted block, even if the core lets go in the
    // meantime.
    auto self = this->self<EasyAction>();
    auto origin = metaTable_[kOriginThreadKey].objectAs<NSThread>();
    if (!origin) {
        deliver(success);
        return;
    }
    // A false post means the block was not queued, so the action ends without any callback.
    if (!origin->post([self, success] { self->deliver(success); })) {
        // The thread that pushed the action has ended: there is nobody to deliver to.
        metaTable_.removeObjectForKey(kOriginThreadKey);
        // keep outlives releaseFromCore, so the action is not destroyed inside its own method.
        auto keep = releaseFromCore();
    }
}

void EasyAction::deliver(bool success) {
    // Cleared first so the metaTable no longer holds the thread object after delivery.
    metaTable_.removeObjectForKey(kOriginThreadKey);
    // A cancelled action delivers nothing; the cancel's processing lets the core's
    // reference go.
    if (isCancel()) return;
    auto self = this->self<EasyAction>();
    if (!success) {
        if (auto takeOver = failureTakeOver(); takeOver) {
            // The take-over claims the failure by answering a callback; an empty one lets the
            // normal path below run.
            if (Callback taken = takeOver(self)) {
                // The core reference is released before taken runs; keep holds the action until
                // return.
                auto keep = releaseFromCore();
                taken(self);
                return;
            }
        }
    }
    setPushedAgain(false);
    Callback block;
    {
        std::lock_guard lock(blockMutex_);
        // Copied under the lock and called outside it, so a block may replace itself while it
        // runs.
        block = success ? finishBlock_ : failedBlock_;
    }
    if (block) block(self);
    else
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(success ? kFinishNotification : kFailedNotification,
                                                                          Value(self));
    auto keep = releaseFromCore();
}

void EasyAction::addSubAction(const std::shared_ptr<EasyAction>& action) {
    if (!action) return;
    std::lock_guard lock(subActionMutex_);
    {
        // subActionMutex_ is taken first, then the child's parentMutex_, in the same order as in
        // delSubAction.
        std::lock_guard parentLock(action->parentMutex_);
        // The parent link is weak, so a child never keeps its parent alive; the parent's list owns
        // the children.
        action->parentAction_ = self<EasyAction>();
    }
    subActions_.push_back(action);
}

void EasyAction::delSubAction(const std::shared_ptr<EasyAction>& action) {
    if (!action) return;
    std::lock_guard lock(subActionMutex_);
    {
        std::lock_guard parentLock(action->parentMutex_);
        action->parentAction_.reset();
    }
    // Removes every entry equal to the pointer.
    std::erase(subActions_, action);
}

size_t EasyAction::getSubActionCount() const {
    std::lock_guard lock(subActionMutex_);
    return subActions_.size();
}

std::vector<std::shared_ptr<EasyAction>> EasyAction::getSubActionArray() const {
    std::lock_guard lock(subActionMutex_);
    return subActions_;
}

void EasyAction::clearSubActionArray() {
    // Declared before the lock, so it is destroyed after the unlock and the children's destructors
    // run without subActionMutex_ held.
    std::vector<std::shared_ptr<EasyAction>> released;  // let go outside the lock
    std::lock_guard lock(subActionMutex_);
    released.swap(subActions_);
}

Value EasyAction::getMetaTableData() const {
    Dictionary out;
    if (auto& table = metaTable_.dictionaryPtr())
        for (auto& [key, value] : *table)
            if (key != kOriginThreadKey) out.set(key, value);
    return Value(std::move(out));
}

void EasyAction::copyToMetaTableFrom(const Value& dictionary) {
    auto& from = dictionary.dictionaryPtr();
    if (!from) return;
    for (auto& [key, value] : Dictionary(*from))  // a copy: the source may be the metaTable itself
        if (key != kOriginThreadKey) metaTable_.setObjectForKey(value, key);
}

void EasyAction::retainForCore() {
    auto self = this->self<EasyAction>();
    std::lock_guard lock(coreMutex_);
    // The action owns itself until releaseFromCore; a second call just replaces the same
    // reference.
    coreReference_ = std::move(self);
}

std::shared_ptr<EasyAction> EasyAction::releaseFromCore() {
    std::lock_guard lock(coreMutex_);
    // Moving out leaves the field empty, so a second release answers nil.
    return std::move(coreReference_);
}
