// The discount detail of a card payment, shown by the host as a bottom sheet
// (screen type 2): the bank, the discount and its description, the amount to pay
// and the tips.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class SPDiscountTipInfo;

class SPDiscountViewController : public UIViewController {
    QD_CLASS(SPDiscountViewController, UIViewController)
public:
    explicit SPDiscountViewController(std::shared_ptr<SPDiscountTipInfo> info) : info_(std::move(info)) {}
    static std::shared_ptr<SPDiscountViewController> init(std::shared_ptr<SPDiscountTipInfo> info) {
        return std::make_shared<SPDiscountViewController>(std::move(info));
    }

    const std::shared_ptr<SPDiscountTipInfo>& info() const { return info_; }

private:
    std::shared_ptr<SPDiscountTipInfo> info_;
};
