#include "SPMsgCodeViewController.h"

QD_IMPLEMENT_CLASS(SPMsgCodeViewController)

std::shared_ptr<SPMsgCodeViewController> SPMsgCodeViewController::initSetType(const std::string& tip, int32_t type) {
    auto controller = std::make_shared<SPMsgCodeViewController>();
    controller->msgType_ = type;
    controller->smsTip_ = tip;
    return controller;
}

std::shared_ptr<SPMsgCodeViewController> SPMsgCodeViewController::initSetCVV2SetType(bool validate, bool cvv2,
                                                                                     int32_t type) {
    auto controller = std::make_shared<SPMsgCodeViewController>();
    controller->msgType_ = type;
    controller->startsWithCardCode_ = true;
    controller->wantsValidate_ = validate;
    controller->wantsCvv2_ = cvv2;
    return controller;
}
