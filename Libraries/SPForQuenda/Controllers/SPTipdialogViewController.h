// A tip or result dialog, shown by the host as a bottom sheet (screen type 2).
// Its description names the kind (0 success, 1 failure or tip, 2 question, 3
// "pop_type" failure or partial success), the title and the status type sent back
// to the session controller when the payer confirms.
//
// The sheet is built once, in the initialiser: as wide as the screen and at least 290
// points high, with a 340-point column holding the title (24 points, wrapped by
// characters), then the content, the account ("币泉账户: …"), the order count
// ("成功订单: …笔" for a success, else "未付订单: …笔"), the device ("当前设备: …")
// and one line per tip, each only when present. Content higher than the band above
// the buttons makes the sheet taller (the band and the buttons move down with it), so
// that every line shows without a drag, up to the tallest sheet (kTallestSheetHeight).
// Only content beyond that scrolls: the band then ends under the last line it shows
// whole, and a grey mark right of the lines follows the scrolling. A question (kind 2) has
// "确定" and "返回", every other kind "确定" alone, under the tick ("comfirm") for a
// success and under a picture of its own ("tipconfirm", an exclamation mark) for a
// failure or tip: "确定" hands the status type to the session controller, "返回"
// closes the sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIViewController.h"

class SPTipDialogInfo;

// The mark beside a scrolling band of lines: moves with the scrolling.
class SPTipScrollMark : public UIScrollViewDelegate {
public:
    explicit SPTipScrollMark(const std::shared_ptr<UIView>& mark) : mark_(mark) {}
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    std::shared_ptr<UIView> mark() const { return mark_.lock(); }

private:
    std::weak_ptr<UIView> mark_;
};

class SPTipdialogViewController : public UIViewController {
    QD_CLASS(SPTipdialogViewController, UIViewController)
public:
    static constexpr double kSheetHeight = 290;
    // Space left under the sheet.
    static constexpr double kSheetBottomGap = 70;
    static constexpr double kColumnWidth = 340;
    // A wrapped title ending in a closing mark gets a little more room.
    static constexpr double kWideTitleWidth = 345;
    // The first line's y, with and without lines under the title.
    static constexpr double kTopWithDetails = 35;
    static constexpr double kTopTitleOnly = 60;
    // The band above the buttons in a sheet of kSheetHeight; content higher than it grows the sheet.
    static constexpr double kContentBottom = 165;
    // The tallest sheet: the screen's short side less the status bar and kSheetBottomGap, so
    // that it stands whole in either turn of the device.
    static constexpr double kTallestSheetHeight = 768 - 20 - kSheetBottomGap;
    static constexpr double kLineGap = 10;
    static constexpr double kSmallLineHeight = 14;
    static constexpr double kTipWidth = 580;
    static constexpr double kButtonsY = 180;
    // The confirm and back buttons of a question, from the column's left edge.
    static constexpr double kQuestionConfirmX = 65;
    static constexpr double kQuestionBackX = kColumnWidth - 65 - 60;
    // The single button's picture of a failure or tip (a success has "comfirm").
    static constexpr const char* kNoticeConfirmPicture = "tipconfirm";
    // The scroll mark: 3 points wide, 6 right of the lines' column, at least 12 high.
    static constexpr double kScrollMarkWidth = 3;
    static constexpr double kScrollMarkInset = 6;
    static constexpr double kScrollMarkMinHeight = 12;
    static constexpr double kScrollMarkGrey = 170;

    explicit SPTipdialogViewController(std::shared_ptr<SPTipDialogInfo> info);
    // init: the sheet built from the description.
    static std::shared_ptr<SPTipdialogViewController> init(std::shared_ptr<SPTipDialogInfo> info) {
        return std::make_shared<SPTipdialogViewController>(std::move(info));
    }

    const std::shared_ptr<SPTipDialogInfo>& dialoginfo() const { return dialoginfo_; }
    int32_t dialogType() const { return dialogType_; }
    // The scroll view of content that scrolls; nothing otherwise.
    const std::shared_ptr<UIScrollView>& tipScrollView() const { return tipScrollView_; }
    // The mark beside the scrolling band; nothing when the content does not scroll.
    std::shared_ptr<UIView> scrollMark() const { return scrollMark_ ? scrollMark_->mark() : nullptr; }

    // "确定": the status type to the session controller. "返回": only the sheet closes.
    void confirmBtnClick(const std::shared_ptr<NSObject>& sender);
    void backBtnClick(const std::shared_ptr<NSObject>& sender);

    // Every orientation; after a rotation the scrolling content is as wide as the screen.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;

private:
    void createDialogWithInfo(const SPTipDialogInfo& info);
    // room: the band's height before it is cut to the last whole line.
    void showWholeLinesAndScrollMark(const std::vector<double>& lineBottoms, double room);

    std::shared_ptr<SPTipDialogInfo> dialoginfo_;
    int32_t dialogType_ = 0;
    std::shared_ptr<UIScrollView> tipScrollView_;
    std::shared_ptr<SPTipScrollMark> scrollMark_;
};
