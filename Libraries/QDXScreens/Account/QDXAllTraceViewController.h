// The logistics quick view (the main screen's logistics module, made by name with
// "init"): the buyer's shipped trades ("WAIT_BUYER_CONFIRM_GOODS"), six a page, each
// as a column showing its trace (QDXTraceInfoViewController in its column layout)
// in a horizontal strip. Columns are 344 wide, 364 apart, the first at x 10; every
// column loads its own trace when it is added. Letting go of the strip once its right
// edge has passed the second-to-last column of the pages loaded asks for the next
// page; the refresh button in the bottom-right corner rebuilds the strip from page 1.
//
// No shipped trade shows "没有找到物流记录"; a failure empties the strip and shows the
// base screen's error overlay (with the trace button plates, from the data source's
// class) in front of which the refresh button stays. Rotations reach every column.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDXScreens/Account/QDAllTraceDataSource.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Platform/UIKit/UIScrollView.h"

class QDEmptyView;
class QDUserRefreshButton;
class QDXTraceInfoViewController;
class UILabel;

class QDXAllTraceViewController : public QDTableViewController, public UIScrollViewDelegate {
    QD_CLASS(QDXAllTraceViewController, QDTableViewController)
public:
    static constexpr const char* kTradeStatus = "WAIT_BUYER_CONFIRM_GOODS";
    static constexpr const char* kTradeFields =
        "sid, tid, payment, num, seller_nick, orders.title, orders.num, orders.sku_properties_name, orders.pic_path, "
        "consign_time, post_fee";
    static constexpr int32_t kPageSize = 6;
    static constexpr const char* kTitle = "物流速查";
    static constexpr const char* kEmptyMessage = "没有找到物流记录";
    static constexpr double kColumnWidth = 344, kColumnPitch = 364, kColumnX = 10, kColumnBottomSpace = 80;
    static constexpr double kColumnRightSpace = 20, kStripContentHeight = 620, kStripY = 60;

    QDXAllTraceViewController() = default;
    ~QDXAllTraceViewController() override;
    static std::shared_ptr<QDXAllTraceViewController> init() { return std::make_shared<QDXAllTraceViewController>(); }

    // Made on first use.
    const std::shared_ptr<QDTradeHistoryModel>& tradeModel();
    const std::shared_ptr<QDAllTraceDataSource>& allTraceDataSource();
    const std::shared_ptr<QDEmptyView>& traceEmptyView();
    const std::vector<std::shared_ptr<QDXTraceInfoViewController>>& orderTraceViewControllerArray() const {
        return columns_;
    }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<QDUserRefreshButton>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

    // The refresh button's action: page 1 again from the network.
    void loadAllTrace();

    void scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void showLoading(bool show) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;

protected:
    // A new column screen (before its trade is set).
    virtual std::shared_ptr<QDXTraceInfoViewController> newColumnScreen();

private:
    // Takes every column out of the strip and lets go of it.
    void clearStrip();
    void addColumnForTradeAtIndex(const std::shared_ptr<QDTrade>& trade, size_t index);

    std::shared_ptr<QDTradeHistoryModel> tradeModel_;
    std::shared_ptr<QDAllTraceDataSource> allTraceDataSource_;
    std::vector<std::shared_ptr<QDXTraceInfoViewController>> columns_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<QDUserRefreshButton> refreshButton_;
    std::shared_ptr<QDEmptyView> traceEmptyView_;
    std::shared_ptr<UILabel> titleLabel_;
};
