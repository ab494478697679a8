/*
 * Runs the slot's part of the action framework: it filters an incoming action and splits a parent
 * action into sub-actions pushed through EasyCore. pushSubAction attaches the child, observes its
 * two outcome notifications (with the child as object) through a weak pointer to the slot, and
 * then pushes it. The handlers take the child back out with takeSubAction and pass it to the
 * process hooks. Those hooks finish the parent once its list is empty, or cancel the siblings and
 * fail it. Cancelling a parent stops observing, cancels and drops every child.
 */
#include "Libraries/QDTrip/EasyCore/EasyActionSlot.h"

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

QD_IMPLEMENT_CLASS(EasyActionSlot)

EasyActionSlot::~EasyActionSlot() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

bool EasyActionSlot::filterEasyAction(const std::shared_ptr<EasyAction>& action) {
    for (auto& filter : filters_)
        if (filter && filter->filterEasyAction(action)) return true;
    return false;
}

void EasyActionSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    // A rejected action fails here; an accepted one is left for the subclass override to end.
    if (filterEasyAction(action)) action->failedCallback();
}

void EasyActionSlot::cancelEasyAction(const std::shared_ptr<EasyAction>& action) { cancelSubActionsOf(action); }

void EasyActionSlot::cancelSubActionsOf(const std::shared_ptr<EasyAction>& parent) {
    // getSubActionArray returns a copy, so clearing the list afterwards does not disturb this
    // loop.
    for (auto& sub : parent->getSubActionArray()) {
        // Observation ends before the cancel is queued, so this child's notifications no longer
        // reach the slot's handlers.
        stopObservingSubAction(sub);
        EasyCore::getInstace()->cancelEasyActionAsync(sub);
    }
    parent->clearSubActionArray();
}

void EasyActionSlot::pushSubAction(const std::shared_ptr<EasyAction>& parent, const std::shared_ptr<EasyAction>& subAction) {
    parent->addSubAction(subAction);
    auto center = NSNotificationCenter::defaultCenter();
    // The observers hold the slot weakly, so a notification arriving after the slot is gone does
    // nothing.
    std::weak_ptr<EasyActionSlot> weak = self<EasyActionSlot>();
    center->addObserver(self(), EasyAction::kFinishNotification, Value(subAction), [weak](const auto& notification) {
        if (auto slot = weak.lock()) slot->subActionFinish(notification);
    });
    center->addObserver(self(), EasyAction::kFailedNotification, Value(subAction), [weak](const auto& notification) {
        if (auto slot = weak.lock()) slot->subActionFailed(notification);
    });
    // Pushed only after both observers are in place, so its outcome is never delivered before it
    // is watched.
    EasyCore::getInstace()->pushEasyActionAsync(subAction);
}

void EasyActionSlot::stopObservingSubAction(const std::shared_ptr<EasyAction>& subAction) {
    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserverNameObject(this, EasyAction::kFinishNotification, Value(subAction));
    center->removeObserverNameObject(this, EasyAction::kFailedNotification, Value(subAction));
}

void EasyActionSlot::subActionFinish(const std::shared_ptr<NSNotification>& notification) {
    if (auto [sub, parent] = takeSubAction(notification); parent) processSubActionFinishParent(sub, parent);
}

void EasyActionSlot::subActionFailed(const std::shared_ptr<NSNotification>& notification) {
    if (auto [sub, parent] = takeSubAction(notification); parent) processSubActionFailedParent(sub, parent);
}

std::pair<std::shared_ptr<EasyAction>, std::shared_ptr<EasyAction>> EasyActionSlot::takeSubAction(
    const std::shared_ptr<NSNotification>& notification) {
    auto sub = notification->object().objectAs<EasyAction>();
    if (!sub) return {};
    // Each child is handled once: its observation ends with the first outcome notification.
    stopObservingSubAction(sub);
    auto parent = sub->parentAction();
    // The child holds its parent weakly; a null parent (gone, or detached by cancelSubActionsOf)
    // makes the caller do nothing.
    if (parent) parent->delSubAction(sub);
    return {sub, parent};
}

void EasyActionSlot::processSubActionFinishParent(const std::shared_ptr<EasyAction>&, const std::shared_ptr<EasyAction>& parent) {
    // With three children, the first two finishes leave counts 2 and 1; only the third, at count
    // 0, finishes the parent.
    if (parent->getSubActionCount() == 0) parent->finichCallback();
}

void EasyActionSlot::processSubActionFailedParent(const std::shared_ptr<EasyAction>&, const std::shared_ptr<EasyAction>& parent) {
    // The siblings are cancelled before the parent fails, so none of them later reports into a
    // parent that has already ended.
    cancelSubActionsOf(parent);
    parent->failedCallback();
}
