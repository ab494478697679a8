#include "SPUPUIControl.h"

#include "Libraries/SPForQuenda/Controllers/SPTipdialogViewController.h"

QD_IMPLEMENT_CLASS(SPUPUIControl)

std::shared_ptr<SPTipdialogViewController> SPUPUIControl::createTipDialog(std::shared_ptr<SPTipDialogInfo> info) {
    return SPTipdialogViewController::init(std::move(info));
}
