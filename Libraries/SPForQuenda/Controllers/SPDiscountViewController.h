// The discount detail of a card payment, shown by the host as a bottom sheet
// (screen type 2) before the payment goes out: the paying bank ("快捷支付"), the
// discount ("抵扣金额") and its wording, the amount charged ("支付金额", "%@元"), the
// service's tips and, when asked for, the no-password notice. "确认" has the
// session controller close the sheet and send the payment; "返回" cancels.
//
// The sheet is as wide as the screen and 290 points high, with a 340-point column
// ("autoView"); its rows are labels as wide as their texts, values right-aligned.
// With tips the rows lie in a 140-point scrolling band. Only portrait is allowed.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class SPDiscountTipInfo;
class UIScrollView;

class SPDiscountViewController : public UIViewController {
    QD_CLASS(SPDiscountViewController, UIViewController)
public:
    static constexpr double kSheetHeight = 290;
    static constexpr double kColumnWidth = 340;
    static constexpr double kRowsTop = 25;
    static constexpr double kTipBandHeight = 140;
    static constexpr double kRowGap = 10;
    static constexpr double kTipGap = 6;
    static constexpr double kNoticeGap = 5;
    static constexpr double kButtonsY = 180;
    static constexpr double kBackX = 65;
    static constexpr double kConfirmX = kColumnWidth - 65 - 60;
    static constexpr double kButtonTitleGap = 10;
    // The first row's label.
    static constexpr int64_t kPayTitleTag = 2000;

    // initWithNibName:bundle: a controller without a sheet.
    SPDiscountViewController() = default;
    static std::shared_ptr<SPDiscountViewController> initWithNibNameBundle() {
        return std::make_shared<SPDiscountViewController>();
    }
    // init: the whole sheet, built at once from the description.
    explicit SPDiscountViewController(std::shared_ptr<SPDiscountTipInfo> info);
    static std::shared_ptr<SPDiscountViewController> init(std::shared_ptr<SPDiscountTipInfo> info) {
        return std::make_shared<SPDiscountViewController>(std::move(info));
    }

    const std::shared_ptr<SPDiscountTipInfo>& info() const { return info_; }
    const std::shared_ptr<UIView>& autoView() const { return autoView_; }
    // The band the rows scroll in when there are tips; nothing otherwise.
    const std::shared_ptr<UIScrollView>& tipScrollView() const { return tipScrollView_; }

    void setDiscountViewInfo(const SPDiscountTipInfo& info);

    // "返回": the payment is cancelled. "确认": the discounted payment goes out.
    void backBtnClick(const std::shared_ptr<NSObject>& sender);
    void confirmBtnClick(const std::shared_ptr<NSObject>& sender);

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override {
        return orientation == UIInterfaceOrientationPortrait;
    }
    void changposition(UIInterfaceOrientation) {}

private:
    std::shared_ptr<SPDiscountTipInfo> info_;
    std::shared_ptr<UIView> autoView_;
    std::shared_ptr<UIScrollView> tipScrollView_;
};
