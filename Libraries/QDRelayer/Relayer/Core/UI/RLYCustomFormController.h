// The edit form the sharers create (adds nothing to RLYFormController).
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormController.h"

// Inherits every RLYFormController constructor. Its default constructor gives a plain table with
// an empty title and an empty right button title.
class RLYCustomFormController : public RLYFormController {
    QD_CLASS(RLYCustomFormController, RLYFormController)
public:
    using RLYFormController::RLYFormController;
    RLYCustomFormController() = default;
    // Makes a shared instance of this subclass rather than of the base, so sharers get an
    // RLYCustomFormController.
    static std::shared_ptr<RLYCustomFormController> initWithStyleTitleRightButtonTitle(UITableViewStyle style,
                                                                                     std::string title,
                                                                                     std::string rightButtonTitle) {
        return std::make_shared<RLYCustomFormController>(style, std::move(title), std::move(rightButtonTitle));
    }
};
