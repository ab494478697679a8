// The browsing history, the root screen of the main screen's history module (made by
// name with "QDXBrowsingHistoryViewController"; no login needed). Under the header
// "  浏览历史" (70 high) a dark table lists the viewed items and then the viewed shops
// as picture tiles (QDXBrowsingHistoryDataSource, read from the store on every
// appearance, rotation and reload); a tile opens its item or shop. The clear button in
// the bottom-right corner slides the confirm panel up from the bottom of the window's
// root container; "确定" empties both lists, and once the panel is gone the screen
// shows "无浏览历史" (centred, the clear button hidden) as it does for any empty history.
//
// Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class QDXBrowsingHistoryDataSource;
class QDXVerifyViewController;
class UIButton;
class UILabel;

class QDXBrowsingHistoryViewController : public QDTableViewController {
    QD_CLASS(QDXBrowsingHistoryViewController, QDTableViewController)
public:
    static constexpr double kBackgroundWhite = 22.0 / 255;
    static constexpr double kHeaderHeight = 70;
    static constexpr double kHeaderFontSize = 24;
    static constexpr double kHeaderTextWhite = 102.0 / 255;
    static constexpr const char* kHeaderTitle = "  浏览历史";
    static constexpr const char* kHeaderSeparatorImageName = "BrowsingHistory_seperator";
    static constexpr const char* kClearButtonImageName = "BrowsingHistory_clear";
    static constexpr double kClearButtonMargin = 20;
    static constexpr double kVerifyPanelHeight = 300;
    static constexpr const char* kVerifyTitle = "是否确认清空浏览历史？";
    static constexpr const char* kEmptyTitle = "无浏览历史";
    // The empty message's grey 102 at full strength, as the header's: at half strength it
    // sank into the near-black ground.
    static constexpr double kEmptyLabelAlpha = 1;

    // initWithNibName:bundle: (init): makes the data source and turns on variable row heights.
    QDXBrowsingHistoryViewController();

    const std::shared_ptr<QDXBrowsingHistoryDataSource>& browsingHistoryDataSource() const { return historyDataSource_; }
    // Made on first use.
    std::shared_ptr<UILabel> headerView();
    const std::shared_ptr<UIButton>& clearButton() const { return clearButton_; }
    // The confirm panel, made on first use.
    std::shared_ptr<QDXVerifyViewController> verifyViewController();
    // The "无浏览历史" label (nil until the history was first shown empty).
    const std::shared_ptr<UILabel>& emptyLabel() const { return emptyLabel_; }

    // The clear button's action: slides the confirm panel in.
    void clearAllHistory(const std::shared_ptr<NSObject>& sender);
    // The confirm panel's action: empties both lists.
    void confirmClearAllHistory();

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    // Replaces the base's empty view: the centred label, and the clear button hidden.
    void showEmpty(bool show) override;

private:
    // Reads the store again and decides between the rows and the empty display.
    void reloadHistory();

    std::shared_ptr<QDXBrowsingHistoryDataSource> historyDataSource_;
    std::shared_ptr<UILabel> headerView_;
    std::shared_ptr<UIButton> clearButton_;
    std::shared_ptr<QDXVerifyViewController> verifyViewController_;
    std::shared_ptr<UILabel> emptyLabel_;
};
