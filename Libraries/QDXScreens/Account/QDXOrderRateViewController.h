// The rating of one bought trade. The bought-trades list makes it with initWithTrade
// and pushes it on its step navigation. It loads the server's form for the trade's
// sid, shows a cell per bought item and, last, the cell of the order as a whole,
// and "提交" sends the buyer's choices. Success shows "提交成功", pops the screen 0.5 s
// later and posts "QDXRefreshTradeListNotification" with the number 8 (the finished
// trades). A load failure covers the screen with an error view; a submit failure shows
// in the header's prompt banner; a failure asking for a new login clears the session,
// runs the login gate (found by the name "QDXUserAuthorizer") and, after a login,
// loads or submits again.
//
// Each row's cell is made once and kept for the life of the screen (it holds the
// buyer's input); a submit first makes the cells of rows never shown, so every part
// of the form is sent. While a field in the table is edited, the table ends at the
// keyboard's top edge; a tap outside the controls ends editing. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/Account/QDOrderRateModel.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class NSNotification;
class UITapGestureRecognizer;

class QDXOrderRateViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UIGestureRecognizerDelegate,
                                   public ModelDelegate {
    QD_CLASS(QDXOrderRateViewController, UIViewController)
public:
    static constexpr double kHeaderHeight = 68;
    static constexpr double kTitleLeft = 30, kPromptGap = 20, kPromptWidth = 500;
    static constexpr CGRect kSubmitButtonFrame{{284, 17}, {96, 34}};  // in a 400-point header
    static constexpr double kDesignHeaderWidth = 400;
    static constexpr double kSuccessDelay = 0.5;
    static constexpr int kFinishedTradesMask = 8;
    static constexpr const char* kTitle = "评价";
    static constexpr const char* kSubmitTitle = "提交";
    static constexpr const char* kSubmittingText = "提交中...";
    static constexpr const char* kSubmittedText = "提交成功";
    static constexpr const char* kLoadingText = "加载中...";
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr const char* kSubmitFailedFormat = "提交失败:";
    static constexpr const char* kSubmitControlName = "Button-CommentConfirm";
    static constexpr const char* kRefreshTradeListNotification = "QDXRefreshTradeListNotification";
    static constexpr const char* kSubmitButtonImageURL = "bundle://rate_submit_button_bkg.png";
    static constexpr const char* kCheckmarkImageURL = "bundle://hud_checkmark.png";
    static constexpr const char* kSubCellIdentifier = "SubOrderRateCell";
    static constexpr const char* kMainCellIdentifier = "MainOrderRateCell";

    QDXOrderRateViewController() = default;
    ~QDXOrderRateViewController() override;
    // initWithTrade: keeps the trade, makes the model for its sid and joins its delegates.
    static std::shared_ptr<QDXOrderRateViewController> initWithTrade(std::shared_ptr<QDTrade> trade);

    const std::shared_ptr<QDTrade>& trade() const { return trade_; }
    const std::shared_ptr<QDOrderRateModel>& orderRateModel() const { return orderRateModel_; }
    const std::shared_ptr<UITableView>& rateInfoTableView() const { return rateInfoTableView_; }
    // Row number as decimal text to the cell made for it.
    const std::map<std::string, std::shared_ptr<UITableViewCell>>& rateCellMap() const { return rateCellMap_; }
    // Made on first use; its frame is the view's bounds each time it is asked for.
    const std::shared_ptr<ActivityLabel>& loadingView();
    const std::shared_ptr<QDErrorView>& errorView() const { return errorView_; }
    // Made on first use.
    const std::shared_ptr<QDUserPromptView>& userPromptView();
    const std::shared_ptr<UIButton>& submitButton() const { return submitButton_; }
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                          double duration) override;

    // ---- actions
    void submitAction(const std::shared_ptr<NSObject>& sender);
    void gotoLogin();
    void loadRateInfo();
    void viewTapped(const std::shared_ptr<NSObject>& recognizer);
    void keyboardWillShow(const std::shared_ptr<NSNotification>& notification);
    void keyboardWillHide(const std::shared_ptr<NSNotification>& notification);
    void notifyToReloadFinishedTradeList();
    void popAfterSubmit();

    // ---- model
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

    // ---- table
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override { return 0; }

    // ---- tap recogniser
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

private:
    size_t subOrderCount() const;
    bool hasMainPart() const;
    // The cell of a row, made (and kept) when it does not exist yet.
    std::shared_ptr<UITableViewCell> rateCellForRow(int64_t row);
    CGRect tableFrame();
    std::shared_ptr<UIResponder> firstResponderInTable() const;
    // Clears the session and runs the login gate; the block runs after a login.
    void reloginThen(std::function<void(QDXOrderRateViewController&)> then);
    void observeKeyboard();

    std::shared_ptr<QDTrade> trade_;
    std::shared_ptr<QDOrderRateModel> orderRateModel_;
    std::shared_ptr<UITableView> rateInfoTableView_;
    std::map<std::string, std::shared_ptr<UITableViewCell>> rateCellMap_;
    std::shared_ptr<ActivityLabel> loadingView_;
    std::shared_ptr<QDErrorView> errorView_;
    std::shared_ptr<QDUserPromptView> userPromptView_;
    std::shared_ptr<UIButton> submitButton_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
    bool tableShortenedForKeyboard_ = false;
};
