/*
 * Holds either a block or a target with a selector. perform runs a block directly; otherwise it
 * calls the selector by name on the weakly held target.
 */
#include "Platform/UIKit/UITargetAction.h"

#include <cstdio>

UITargetAction::UITargetAction(NSObject* target, std::string action)
    : target_(target), hasTarget_(target != nullptr), action_(std::move(action)) {}

bool UITargetAction::matches(const NSObject* target, const std::string& action) const {
    // A null target matches any target, and an empty action matches any action.
    if (target && target_.get() != target) return false;
    return action.empty() || action == action_;
}

bool UITargetAction::perform(NSObject* sender, NSObject* event) {
    if (block_) {
        block_(sender, event);
        return true;
    }
    NSObject* t = target_.get();
    // Returns false without logging once the target is destroyed.
    if (!t) return false;
    // Keep the target (when shared-owned) and the arguments alive through the call.
    auto keep = target_.lock();
    auto senderRef = sender ? sender->weak_from_this().lock() : nullptr;
    auto eventRef = event ? event->weak_from_this().lock() : nullptr;
    Value args[2] = {Value(senderRef), Value(eventRef)};
    bool ok = false;
    t->performSelector(action_, args, &ok);
    // A target that does not answer the selector is logged and reported as false.
    if (!ok) std::fprintf(stderr, "%s does not answer the action %s\n", t->className().c_str(), action_.c_str());
    return ok;
}
