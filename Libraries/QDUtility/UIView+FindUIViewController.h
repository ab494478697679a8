// The view controller that a view belongs to, found along the responder chain.
#pragma once

#include <memory>

class UIView;
class UIViewController;

namespace FindUIViewController {

// From the view's next responder on: the first view controller; a view passes the
// search on; anything else (or the end of the chain) answers nullptr.
std::shared_ptr<UIViewController> firstAvailableUIViewController(const UIView& view);

}  // namespace FindUIViewController
