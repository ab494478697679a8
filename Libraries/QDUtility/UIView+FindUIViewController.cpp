/*
 * Walks a view's responder chain upward through views to the first view controller; a non-view
 * responder or the chain's end yields nullptr.
 */
#include "UIView+FindUIViewController.h"

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"

namespace FindUIViewController {

std::shared_ptr<UIViewController> firstAvailableUIViewController(const UIView& view) {
    std::shared_ptr<UIResponder> responder = view.nextResponder();
    while (responder) {
        if (auto controller = std::dynamic_pointer_cast<UIViewController>(responder)) return controller;
        if (!std::dynamic_pointer_cast<UIView>(responder)) return nullptr;
        responder = responder->nextResponder();
    }
    return nullptr;
}

}  // namespace FindUIViewController
