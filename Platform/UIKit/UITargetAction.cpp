#include "Platform/UIKit/UITargetAction.h"

#include <cstdio>

UITargetAction::UITargetAction(NSObject* target, std::string action) : raw_(target), action_(std::move(action)) {
    hasTarget_ = target != nullptr;
    if (target) {
        weak_ = target->weak_from_this();
        resolved_ = !weak_.expired();
    }
}

NSObject* UITargetAction::target() {
    if (!hasTarget_) return nullptr;
    if (!resolved_ && raw_) {
        weak_ = raw_->weak_from_this();
        resolved_ = !weak_.expired();
        if (!resolved_) return raw_;
    }
    auto t = weak_.lock();
    return t.get();
}

bool UITargetAction::matches(const NSObject* target, const std::string& action) const {
    if (target && raw_ != target) return false;
    return action.empty() || action == action_;
}

bool UITargetAction::perform(NSObject* sender, NSObject* event) {
    if (block_) {
        block_(sender, event);
        return true;
    }
    NSObject* t = target();
    if (!t) return false;
    std::shared_ptr<NSObject> keep = t->weak_from_this().lock();
    auto senderRef = sender ? sender->weak_from_this().lock() : nullptr;
    auto eventRef = event ? event->weak_from_this().lock() : nullptr;
    Value args[2] = {Value(senderRef), Value(eventRef)};
    bool ok = false;
    t->performSelector(action_, args, &ok);
    if (!ok) std::fprintf(stderr, "%s does not answer the action %s\n", t->className().c_str(), action_.c_str());
    return ok;
}
