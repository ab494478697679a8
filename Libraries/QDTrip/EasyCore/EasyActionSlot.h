// The handler of one action id inside a module. A subclass sets its action id in
// its constructor, overrides pushEasyAction (calling the base first) and ends every
// action it accepts exactly once, with finichCallback after storing its results or
// with failedCallback.
//
// A slot may split its action into sub-actions for other modules: pushSubAction
// attaches the child, watches its outcome and pushes it; when every child has
// finished the parent finishes, and when one fails the others are cancelled and
// the parent fails (override the two process hooks to read the children's results).
// Slots are made by class name: register every subclass with the runtime.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyActionFilter.h"
#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"

class EasyAction;
class NSNotification;

class EasyActionSlot : public EasyCoreObject {
    QD_CLASS(EasyActionSlot, EasyCoreObject)
public:
    EasyActionSlot() = default;
    ~EasyActionSlot() override;

    uint32_t getActionID() const { return actionID_; }

    // YES when any filter of the slot rejects the action.
    bool filterEasyAction(const std::shared_ptr<EasyAction>& action);
    // The base fails a rejected action and does nothing else.
    virtual void pushEasyAction(const std::shared_ptr<EasyAction>& action);
    // The base cancels the action's sub-actions and empties its list.
    virtual void cancelEasyAction(const std::shared_ptr<EasyAction>& action);

    // Outcome notifications of the sub-actions this slot pushed.
    void subActionFinish(const std::shared_ptr<NSNotification>& notification);
    void subActionFailed(const std::shared_ptr<NSNotification>& notification);
    // Base: the parent finishes when no sub-action is left.
    virtual void processSubActionFinishParent(const std::shared_ptr<EasyAction>& subAction,
                                              const std::shared_ptr<EasyAction>& parent);
    // Base: the remaining sub-actions are cancelled and the parent fails.
    virtual void processSubActionFailedParent(const std::shared_ptr<EasyAction>& subAction,
                                              const std::shared_ptr<EasyAction>& parent);

protected:
    explicit EasyActionSlot(uint32_t actionID) : actionID_(actionID) {}

    // Attaches the sub-action to the parent, observes its two notifications and pushes
    // it through the core (on the calling worker, which becomes its origin thread).
    void pushSubAction(const std::shared_ptr<EasyAction>& parent, const std::shared_ptr<EasyAction>& subAction);
    void stopObservingSubAction(const std::shared_ptr<EasyAction>& subAction);
    // Stops observing every sub-action of the parent, cancels each and empties the list.
    void cancelSubActionsOf(const std::shared_ptr<EasyAction>& parent);

private:
    // The sub-action of an outcome notification, no longer observed and detached from
    // its parent; the parent is null when the sub-action had none left.
    std::pair<std::shared_ptr<EasyAction>, std::shared_ptr<EasyAction>> takeSubAction(
        const std::shared_ptr<NSNotification>& notification);

protected:

    uint32_t actionID_ = 0;
    std::vector<std::shared_ptr<EasyActionFilter>> filters_;
};
