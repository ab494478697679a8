#include "SPTipdialogViewController.h"

#include "Libraries/SPForQuenda/Models/SPTipDialogInfo.h"

QD_IMPLEMENT_CLASS(SPTipdialogViewController)

SPTipdialogViewController::SPTipdialogViewController(std::shared_ptr<SPTipDialogInfo> info) : info_(std::move(info)) {
    if (info_) dialogtype_ = info_->dialogtype();
}
