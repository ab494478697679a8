// The back, forward and refresh buttons of the web screens, in the lower right corner:
// refresh with its right edge and its bottom 20 points inside the view's, forward 10
// points left of it and back 10 points left of forward, on the same bottom line, each
// sized to its picture and kept in the corner when the view resizes (flexible left and
// top margins).
#pragma once

#include <memory>
#include <string>

class NSObject;
class UIButton;
class UIView;

struct QDWebToolbarButtons {
    static constexpr double kEdgeMargin = 20;
    static constexpr double kButtonSpacing = 10;
    static constexpr const char* kRefreshImageURL = "bundle://web_toolBar_refresh.png";
    static constexpr const char* kForwardImageURL = "bundle://web_toolBar_goForward.png";
    static constexpr const char* kBackImageURL = "bundle://web_toolBar_goBack.png";

    std::shared_ptr<UIButton> back, forward, refresh;

    // Three buttons sending their actions (selectors the target's class registers) to the
    // target on touch-up-inside.
    static QDWebToolbarButtons make(NSObject* target, const std::string& backAction, const std::string& forwardAction,
                                    const std::string& refreshAction);
    // Places the buttons in the view's corner and adds each one that is in no view yet.
    void placeInView(UIView& view) const;
};
