// Factories of the kit's composite views and dialogs (class methods only).
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"

class SPTipDialogInfo;
class SPTipdialogViewController;

class SPUPUIControl : public NSObject {
    QD_CLASS(SPUPUIControl, NSObject)
public:
    // The tip dialog of the description.
    static std::shared_ptr<SPTipdialogViewController> createTipDialog(std::shared_ptr<SPTipDialogInfo> info);
};
