// A target and an action, as controls and gesture recognizers keep them. The target
// is not retained: it is held by a WeakRef, so a target that is destroyed (also one
// recorded while it was being constructed) is simply no longer called. The action is a selector performed by name through the runtime
// (so the target's class must register it), with as many of the arguments (sender,
// event) as the selector takes; or a block.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class UITargetAction {
public:
    using Block = std::function<void(NSObject* sender, NSObject* event)>;

    UITargetAction(NSObject* target, std::string action);
    explicit UITargetAction(Block block) : block_(std::move(block)) {}

    // The target, while it lives.
    NSObject* target() const { return target_.get(); }
    bool hasTarget() const { return hasTarget_; }
    bool isBlock() const { return bool(block_); }
    const std::string& action() const { return action_; }
    bool matches(const NSObject* target, const std::string& action) const;
    // Performs the action; false when the target is gone or does not answer the selector.
    bool perform(NSObject* sender, NSObject* event);

private:
    WeakRef<NSObject> target_;
    bool hasTarget_ = false;
    std::string action_;
    Block block_;
};
