// The responder chain: touches that a responder does not handle go to its next
// responder (a view's controller or superview, a controller's view's superview,
// a window's application). One responder at a time is the first responder.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class UITouch;
class UIEvent;
class UIView;
using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIResponder : public NSObject {
    QD_CLASS(UIResponder, NSObject)
public:
    virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    // Asks the current first responder to resign first; false when either refuses.
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<UIResponder> currentFirstResponder();

    // The views the keyboard shows for this responder while it is the first responder:
    // instead of the keys, and above them.
    virtual std::shared_ptr<UIView> inputView() const { return nullptr; }
    virtual std::shared_ptr<UIView> inputAccessoryView() const { return nullptr; }
    // Whether the responder takes an edit action ("copy:", "paste:", ...) now; by
    // default the ones it registers as selectors.
    virtual bool canPerformActionWithSender(const std::string& action, NSObject* sender) {
        return respondsToSelector(action);
    }

    // Default: passed to the next responder.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);
};
