// The image buttons of the kit's bottom sheets: a bundle picture as the normal
// background and the picture named "<name>push" as the pressed one, on a clear
// background, with flexible side margins; the title is a grey 14-point label of
// the button's width, centred, a gap below the picture.
#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class NSObject;
class UIButton;
class UILabel;
class UIView;

struct SPSheetButton {
    static constexpr double kSize = 60;       // the pictures' size, also when one is missing
    static constexpr double kTitleHeight = 14;

    std::shared_ptr<UIButton> button;
    std::shared_ptr<UILabel> titleLabel;

    // Adds the button at origin and its title titleGap below it to the container;
    // touch up inside performs the target's registered action.
    static SPSheetButton addTo(UIView& container, const std::string& imageName, const std::string& title,
                               CGPoint origin, double titleGap, NSObject* target, const std::string& action);
};
