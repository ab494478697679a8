// The logistics of one bought trade: the express company (logo and name), the transit
// steps the open platform reports and the waybill number, over a waybill picture.
//
// Two layouts. Opened from the bought-trades list (signalBill NO) it is a panel of its
// own: a dark backdrop, the picture inset by 20 / 40, the table at (40, 113, 306,
// h − 230). As a column of the logistics quick view (signalBill YES, with `trade`) it
// fills its frame, the table at (20, 74, 306, h − 140), and shows the trade's block
// above the steps, opened and closed by a tap on it.
//
// The trace is fetched once, when the screen first appears (the data source is set at
// every appearance, so the table framework loads it the first time). A failure never
// shows the base screens' error view: a server message shows in the red banner (in the
// column layout over the trade's orders row), a failure without one shows the retry
// button and "加载失败点击刷新", which reload.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class QDTradeExpressCompanyView;
class QDTraceDataSource;
class QDTraceModel;
class QDUserPromptView;
class UIButton;
class UIImageView;
class UILabel;

class QDXTraceInfoViewController : public QDTableViewController {
    QD_CLASS(QDXTraceInfoViewController, QDTableViewController)
public:
    static constexpr const char* kBackgroundImageName = "trade_image_waybill_background";
    static constexpr const char* kReloadImageName = "load_failed_refresh";
    static constexpr const char* kReloadPressedImageName = "load_failed_refresh_pressed";
    static constexpr const char* kReloadText = "加载失败点击刷新";

    QDXTraceInfoViewController() = default;

    // Set before the view loads; tid and sellerNick are given to the model when it is made.
    const std::string& tid() const { return tid_; }
    void setTid(std::string tid) { tid_ = std::move(tid); }
    const std::string& sellerNick() const { return sellerNick_; }
    void setSellerNick(std::string nick) { sellerNick_ = std::move(nick); }
    bool signalBill() const { return signalBill_; }
    void setSignalBill(bool column) { signalBill_ = column; }
    const std::shared_ptr<QDTrade>& trade() const { return trade_; }
    void setTrade(std::shared_ptr<QDTrade> trade) { trade_ = std::move(trade); }

    // Made on first use.
    const std::shared_ptr<QDTraceModel>& traceModel();
    const std::shared_ptr<QDTraceDataSource>& traceDataSource();
    // The retry control; made on first use, placed from the table's frame then.
    const std::shared_ptr<UIButton>& reloadButton();
    const std::shared_ptr<UILabel>& reloadlabel();

    const std::shared_ptr<QDTradeExpressCompanyView>& companyView() const { return companyView_; }
    const std::shared_ptr<QDUserPromptView>& promptView() const { return promptView_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    // Behind everything in the panel layout; none in the column layout.
    const std::shared_ptr<UIImageView>& backdropView() const { return backdropView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;

    // Replaces the base screens' error display (see above).
    void showError(bool show) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    void layoutTraceViews();
    void removeRetryControl();

    std::string tid_, sellerNick_;
    bool signalBill_ = false;
    std::shared_ptr<QDTrade> trade_;
    std::shared_ptr<QDTraceModel> traceModel_;
    std::shared_ptr<QDTraceDataSource> traceDataSource_;
    std::shared_ptr<UIButton> reloadButton_;
    std::shared_ptr<UILabel> reloadlabel_;
    std::shared_ptr<UIImageView> backgroundImageView_, backdropView_;
    std::shared_ptr<QDTradeExpressCompanyView> companyView_;
    std::shared_ptr<QDUserPromptView> promptView_;
};
