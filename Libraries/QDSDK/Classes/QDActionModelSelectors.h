// The action settings of the action models: four selectors (start, finished, failed,
// canceled), unset at first, and an action delegate that is not retained. Both
// QDSDKActionModel and QDActionModel carry them (the ten accessors of the action-model
// protocol); what performs the selectors, and on whom, is up to each of them.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class QDActionModelSelectors {
public:
    virtual ~QDActionModelSelectors() = default;

    const std::string& actionStartSelector() const { return actionStartSelector_; }
    void setActionStartSelector(std::string selector) { actionStartSelector_ = std::move(selector); }
    const std::string& actionFinishedSelector() const { return actionFinishedSelector_; }
    void setActionFinishedSelector(std::string selector) { actionFinishedSelector_ = std::move(selector); }
    const std::string& actionFailedSelector() const { return actionFailedSelector_; }
    void setActionFailedSelector(std::string selector) { actionFailedSelector_ = std::move(selector); }
    const std::string& actionCanceledSelector() const { return actionCanceledSelector_; }
    void setActionCanceledSelector(std::string selector) { actionCanceledSelector_ = std::move(selector); }
    std::shared_ptr<NSObject> actionDelegate() const { return actionDelegate_.lock(); }
    void setActionDelegate(const std::shared_ptr<NSObject>& delegate) { actionDelegate_ = delegate; }

    // Performs a selector on the action delegate when it is set, the delegate is alive
    // and has registered it; answers whether it ran.
    bool performActionSelector(const std::string& selector, const Value& argument) const {
        auto delegate = actionDelegate_.lock();
        if (!delegate || selector.empty() || !delegate->respondsToSelector(selector)) return false;
        delegate->performSelectorWithObject(selector, argument);
        return true;
    }

private:
    std::string actionStartSelector_;
    std::string actionFinishedSelector_;
    std::string actionFailedSelector_;
    std::string actionCanceledSelector_;
    std::weak_ptr<NSObject> actionDelegate_;
};
