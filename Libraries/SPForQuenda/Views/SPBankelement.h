// One bank tile of the bank picker: a button filling the tile with the bank's
// logo (the bundle picture named by its bank code) or, without one, its name in
// black, on "bankunselected" ("bankselected" while pressed). A touch up inside
// hands the bank to the target's stored selector. The target is not retained.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class SPBankInfo;
class UIButton;

class SPBankelement : public UIView {
    QD_CLASS(SPBankelement, UIView)
public:
    SPBankelement() = default;
    // initWithFrame:setBankInfo:.
    SPBankelement(const CGRect& frame, std::shared_ptr<SPBankInfo> bankInfo);

    const std::shared_ptr<SPBankInfo>& bankInfo() const { return bankInfo_; }
    NSObject* target() const { return target_.get(); }
    void setTarget(NSObject* target) { target_ = target; }
    const std::string& functioncallback() const { return functioncallback_; }
    void setFunctioncallback(std::string selector) { functioncallback_ = std::move(selector); }
    const std::shared_ptr<UIButton>& button() const { return button_; }

    void bankButtonClick(const std::shared_ptr<NSObject>& sender);

private:
    std::shared_ptr<SPBankInfo> bankInfo_;
    WeakRef<NSObject> target_;
    std::string functioncallback_;
    std::shared_ptr<UIButton> button_;
};
