// A tip or result dialog, shown by the host as a bottom sheet (screen type 2).
// Its description names the kind (0 success, 1 failure or tip, 2 question, 3
// "pop_type" failure or partial success), the title and the status type sent back
// to the session controller when the payer confirms.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIViewController.h"

class SPTipDialogInfo;

class SPTipdialogViewController : public UIViewController {
    QD_CLASS(SPTipdialogViewController, UIViewController)
public:
    explicit SPTipdialogViewController(std::shared_ptr<SPTipDialogInfo> info);
    static std::shared_ptr<SPTipdialogViewController> init(std::shared_ptr<SPTipDialogInfo> info) {
        return std::make_shared<SPTipdialogViewController>(std::move(info));
    }

    const std::shared_ptr<SPTipDialogInfo>& info() const { return info_; }
    int32_t dialogtype() const { return dialogtype_; }

private:
    std::shared_ptr<SPTipDialogInfo> info_;
    int32_t dialogtype_ = 0;
};
