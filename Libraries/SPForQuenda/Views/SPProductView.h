// The cashier's order summary, 151 points high across the page: the cash icon,
// the confirm button ("确认付款", or "确认收货" for a confirmation of receipt), the
// order picture, and three rows: "商品名称" and "交易对方" as two columns side by
// side (230 wide from x 94 and 464 in landscape, 200 wide from 94 and 339 in
// portrait; a value wider than its column takes two lines), and "应付金额" with
// the amount payable right-aligned in 30 points, RGB (255, 71, 4). Text widths
// come from the platform's measurement. The confirm button reports to a
// delegate that is not retained.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class SPAsyncImageView;
class SPButton;
class SPCaisherBalanceInfo;
class SPDisplayCellProxy;
class SPLabel;
class UIImageView;

class SPProductViewDelegate {
public:
    virtual ~SPProductViewDelegate() = default;
    // The confirm button was tapped.
    virtual void delegateConfirm() = 0;
};

class SPProductView : public UIView {
    QD_CLASS(SPProductView, UIView)
public:
    static constexpr double kHeight = 151;
    static constexpr double kColumnX = 94;
    static constexpr double kLandscapeColumnWidth = 230;
    static constexpr double kPortraitColumnWidth = 200;
    static constexpr double kLandscapeColumnStep = 370;
    static constexpr double kPortraitColumnStep = 245;
    static constexpr double kNameY = 75;
    static constexpr double kValueY = 99;
    static constexpr double kLineHeight = 14;
    static constexpr double kTwoLineHeight = 35;
    static constexpr double kTextFontSize = 14;
    static constexpr double kAmountFontSize = 30;
    static constexpr double kAmountWidth = 200;
    static constexpr double kAmountFromRight = 220;
    static constexpr double kAmountHeight = 26;
    static constexpr double kRelayoutDuration = 0.2;
    static constexpr const char* kProductKey = "商品名称";
    static constexpr const char* kTradeKey = "交易对方";
    static constexpr const char* kAmountKey = "应付金额";

    SPProductView() : SPProductView(nullptr, std::nullopt, 0, CGRectZero, nullptr) {}
    // initWithMessage:imgURL:type:frame:delegate: (type 2: confirmation of receipt).
    SPProductView(const std::shared_ptr<SPCaisherBalanceInfo>& info, const std::optional<std::string>& imgURL,
                  int type, const CGRect& frame, WeakDelegate<SPProductViewDelegate> delegate);

    void confirmBtnClick(const std::shared_ptr<NSObject>& sender);
    void setConfirmBtnEnable();
    void setConfirmBtnDisable();
    // Lays the two columns out for the orientation, in a 0.2 s animation.
    void changPosition(UIInterfaceOrientation orientation);

    // ---- parts
    const std::shared_ptr<SPButton>& confirmBtn() const { return confirmBtn_; }
    const std::shared_ptr<UIImageView>& titleBgImgv() const { return titleBgImgv_; }
    const std::shared_ptr<UIImageView>& lineImgv() const { return lineImgv_; }
    const std::shared_ptr<UIImageView>& pictureFrameImgv() const { return pictureFrameImgv_; }
    // The order picture; nothing without a picture URL.
    const std::shared_ptr<SPAsyncImageView>& pictureView() const { return pictureView_; }
    // Row key to its labels.
    const std::map<std::string, std::shared_ptr<SPDisplayCellProxy>>& productInfoDictionary() const {
        return productInfoDictionary_;
    }
    const std::string& tempProductValueStr() const { return tempProductValueStr_; }
    const std::string& tempTradeValueStr() const { return tempTradeValueStr_; }
    const std::shared_ptr<SPLabel>& productValueLb() const { return productValueLb_; }
    const std::shared_ptr<SPLabel>& tradeNameValueLb() const { return tradeNameValueLb_; }
    const std::shared_ptr<SPLabel>& tradeValueLb() const { return tradeValueLb_; }
    SPProductViewDelegate* delegate() const { return delegate_.get(); }

private:
    std::shared_ptr<SPDisplayCellProxy> addRow(const std::string& key, const std::string& value);
    // Whether the text is wider than a column in the 14-point system font.
    static bool wrapsInColumn(const std::string& text, double columnWidth);
    // A value label at the origin, a column wide, on two lines when the text needs them.
    static void setValueFrame(SPLabel& label, CGPoint origin, double columnWidth, const std::string& text);

    std::shared_ptr<SPButton> confirmBtn_;
    std::shared_ptr<UIImageView> titleBgImgv_, lineImgv_, pictureFrameImgv_;
    std::shared_ptr<SPAsyncImageView> pictureView_;
    std::map<std::string, std::shared_ptr<SPDisplayCellProxy>> productInfoDictionary_;
    WeakDelegate<SPProductViewDelegate> delegate_;
    std::string tempProductValueStr_;
    std::shared_ptr<SPLabel> productValueLb_;
    std::string tempTradeValueStr_;
    std::shared_ptr<SPLabel> tradeNameValueLb_, tradeValueLb_;
};
