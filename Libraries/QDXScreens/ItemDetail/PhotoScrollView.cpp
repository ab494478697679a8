/*
 * A scroll view that handles no touches itself: each touch phase is passed unchanged to the next
 * responder, and dropped when none exists.
 */
#include "Libraries/QDXScreens/ItemDetail/PhotoScrollView.h"

// Registers the class with the runtime.
QD_IMPLEMENT_CLASS(PhotoScrollView)

void PhotoScrollView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void PhotoScrollView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void PhotoScrollView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void PhotoScrollView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}
