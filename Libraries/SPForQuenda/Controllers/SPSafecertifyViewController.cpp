#include "SPSafecertifyViewController.h"

QD_IMPLEMENT_CLASS(SPSafecertifyViewController)

void SPSafecertifyViewController::setSafeParamSetMobileSetTip(const std::string& logonId, int32_t mode,
                                                              const std::string& tip) {
    type_ = mode;
    logonId_ = logonId;
    tipInfo_ = tip;
}
