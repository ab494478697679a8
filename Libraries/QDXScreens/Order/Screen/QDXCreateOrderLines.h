// The thin grey lines of the confirm-order form's rows and section headers.
#pragma once

#include <memory>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIView.h"

namespace QDXCreateOrderLines {

inline constexpr double kLineGrey = 230;

// A 1-point line of the form's grey at the given frame.
inline std::shared_ptr<UIView> lineViewWithFrame(const CGRect& frame) {
    auto line = std::make_shared<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(kLineGrey / 255, kLineGrey / 255, kLineGrey / 255, 1));
    return line;
}

}  // namespace QDXCreateOrderLines
