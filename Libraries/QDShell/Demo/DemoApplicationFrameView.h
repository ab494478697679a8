// The plain root view of the developer screens: the application frame's size at the origin.
#pragma once

#include <memory>

#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

inline std::shared_ptr<UIView> demoApplicationFrameView() {
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    auto view = std::make_shared<UIView>();
    view->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    return view;
}
