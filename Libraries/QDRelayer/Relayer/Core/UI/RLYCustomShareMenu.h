// The share menu the action sheet opens ("更多..."); it adds nothing to the menu.
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYShareMenu.h"

class RLYCustomShareMenu : public RLYShareMenu {
    QD_CLASS(RLYCustomShareMenu, RLYShareMenu)
public:
    explicit RLYCustomShareMenu(UITableViewStyle style = UITableViewStylePlain) : RLYShareMenu(style) {}
    static std::shared_ptr<RLYCustomShareMenu> initWithStyle(UITableViewStyle style) {
        return std::make_shared<RLYCustomShareMenu>(style);
    }
};
