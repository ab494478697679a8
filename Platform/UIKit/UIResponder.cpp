/*
 * Keeps the one first responder in a function-local weak pointer, so it owns nothing and empties
 * when that responder is destroyed. becomeFirstResponder asks the current one to resign before
 * taking its place, and every change notifies the menu controller. Touches a responder does not
 * handle pass up the chain to nextResponder.
 */
#include "Platform/UIKit/UIResponder.h"

#include "Platform/UIKit/UIMenuController.h"

QD_IMPLEMENT_CLASS(UIResponder)

namespace {
std::weak_ptr<UIResponder>& firstResponder() {
    static std::weak_ptr<UIResponder> r;
    return r;
}
}  // namespace

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() { return firstResponder().lock(); }

bool UIResponder::isFirstResponder() const { return firstResponder().lock().get() == this; }

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto current = firstResponder().lock())
        if (!current->resignFirstResponder()) return false;
    // A responder not owned by a shared_ptr cannot be stored in the slot and fails here.
    auto self = weak_from_this().lock();
    if (!self) return false;
    firstResponder() = std::static_pointer_cast<UIResponder>(self);
    UIMenuController::firstResponderDidChange();
    return true;
}

bool UIResponder::resignFirstResponder() {
    if (!canResignFirstResponder()) return false;
    // Resigning while not first succeeds without notifying the menu controller.
    if (isFirstResponder()) {
        firstResponder().reset();
        UIMenuController::firstResponderDidChange();
    }
    return true;
}

void UIResponder::touchesBegan(const UITouchSet& t, UIEvent* e) {
    if (auto n = nextResponder()) n->touchesBegan(t, e);
}
void UIResponder::touchesMoved(const UITouchSet& t, UIEvent* e) {
    if (auto n = nextResponder()) n->touchesMoved(t, e);
}
void UIResponder::touchesEnded(const UITouchSet& t, UIEvent* e) {
    if (auto n = nextResponder()) n->touchesEnded(t, e);
}
void UIResponder::touchesCancelled(const UITouchSet& t, UIEvent* e) {
    if (auto n = nextResponder()) n->touchesCancelled(t, e);
}
