// The confirm-order form, the right pane of the order split screen. It loads the
// server's order form for the purchase (QDXOrderConfirmModel), shows it in the sections
// of QDXCreateOrderDataSource, lets the buyer edit the nodes in their rows or in the
// choice screens it pushes on its step navigation (324 wide), checks the whole form when
// "确认订单" is tapped, creates the order once (QDXOrderSubmitModel) and hands the
// payment order numbers to the payment hand-off. Once the orders exist, a later tap
// hands the same orders over again instead of creating them twice; when the server
// reports the created trade paid, the tap says so ("订单已付款") and opens the bought
// trades where it stands instead of a cashier. A failed check or a failed create shows
// its text in the tip above the button; a failed form load shows the error view with
// the texts of the data source and a button chosen by the error (log in again, reload,
// new address or back). A form loaded again keeps its rows over a failure, told in
// passing, except for the answer that no address is left, which the no-address view tells.
//
// The node rows reach it by selector text ("textFieldDidBeginEditing:forObject:",
// "textFieldDidEndEditing:forObject:", "switchButtonClicked:forObject:",
// "showContactPhonePickerInTextField:forObject:"); the choice lists through
// QDXCreateOrderSelectDelegate and "finishCheckBoxSelect:". Address changes elsewhere
// ("QDXRefreshAllAddressNotification") load the form again. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectDelegate.h"
#include "Libraries/QDXScreens/Order/QDXOrderConfirmModel.h"
#include "Libraries/QDXScreens/Order/QDXOrderSubmitModel.h"
#include "Platform/UIKit/ABPeoplePickerNavigationController.h"
#include "QDXCreateOrderCheckCodeDelegate.h"
#include "QDXCreateOrderDataSource.h"

class QDCreateOrderTipView;
class VOXRequest;
class UIButton;
class UISwitch;
class UITextField;

class QDXCreateOrderViewController : public QDTableViewController,
                                     public QDXCreateOrderSelectDelegate,
                                     public QDStepNavigationControllerDelegate,
                                     public ABPeoplePickerNavigationControllerDelegate,
                                     public QDXCreateOrderCheckCodeDelegate {
    QD_CLASS(QDXCreateOrderViewController, QDTableViewController)
public:
    static constexpr float kEditorWidth = 324;
    static constexpr float kNewAddressWidth = 740;
    static constexpr float kAddressBookWidth = 700;
    static constexpr double kTipHeight = 50;
    static constexpr double kFooterHeight = 80;
    static constexpr double kFooterHeightWithTip = 120;
    static constexpr CGSize kConfirmButtonSize{268, 48};
    static constexpr double kConfirmButtonTop = 10;
    static constexpr UIEdgeInsets kConfirmButtonCaps{0, 7, 0, 7};
    static constexpr double kIndicatorHideDelay = 0.01;
    static constexpr const char* kConfirmTitle = "确认订单";
    static constexpr const char* kCreatingText = "创建订单";
    static constexpr const char* kConfirmImageURL = "bundle://detail_orange_button_bkg.png";
    static constexpr const char* kPageName = "ConfirmOrder";
    static constexpr const char* kConfirmControlName = "Button-Confirm";
    static constexpr const char* kPostageTitle = "运送方式";
    static constexpr const char* kAddressTitle = "收货地址";
    static constexpr const char* kManageAddressTitle = "管理地址";
    static constexpr const char* kFinishTitle = "完成";
    static constexpr const char* kRefreshAllAddressNotification = "QDXRefreshAllAddressNotification";
    static constexpr const char* kRefreshButtonTitle = "重新刷新";
    static constexpr const char* kLogInAgainButtonTitle = "重新登录";
    static constexpr const char* kReloadButtonTitle = "重新加载";
    static constexpr const char* kNewAddressButtonTitle = "新建收货地址";
    static constexpr const char* kBackButtonTitle = "返回";
    // Asked before the created orders are handed over again: are they paid already?
    static constexpr const char* kTradeStateMethod = "quenda.trade.fullinfo.get";
    static constexpr const char* kPaidTitle = "订单已付款";
    static constexpr const char* kPaidMessage = "这笔订单已经付过款了，请在“已买到的宝贝”中查看。";
    static constexpr const char* kPaidButton = "确定";
    static constexpr int64_t kTradesToSendModule = 6;
    static constexpr int64_t kTradesToConfirmModule = 7;
    static constexpr int64_t kTradesFinishedModule = 8;

    explicit QDXCreateOrderViewController(UITableViewStyle style = UITableViewStylePlain);
    ~QDXCreateOrderViewController() override;
    // initWithCreateOrderData: — a plain table screen for the purchase.
    static std::shared_ptr<QDXCreateOrderViewController> initWithCreateOrderData(
        std::shared_ptr<QDCreateTradeInfo> createOrderInfo);

    // ----- parts (models made on first use)
    const std::shared_ptr<QDCreateTradeInfo>& createOrderInfo() const { return createOrderInfo_; }
    const std::shared_ptr<QDXOrderConfirmModel>& createOrderModel();
    const std::shared_ptr<QDXCreateOrderDataSource>& createOrderDataSource();
    // Made on the first confirm that passes the check.
    const std::shared_ptr<QDXOrderSubmitModel>& submitModel() const { return submitModel_; }
    const std::shared_ptr<NSObject>& currentSelectObject() const { return currentSelectObject_; }
    const std::shared_ptr<UITextField>& currentTextField() const { return currentTextField_; }
    const std::shared_ptr<QDCreateOrderTipView>& tipView();
    const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
    const std::shared_ptr<UIButton>& confirmBuyButton() const { return confirmBuyButton_; }
    // The payment numbers of the orders this form created (empty before).
    const std::vector<std::string>& createdOrderIds() const { return createdOrderIds_; }

    // ----- row editing (by name from the node rows)
    void textFieldDidBeginEditingForObject(const std::shared_ptr<UITextField>& field,
                                           const std::shared_ptr<QDCreateTradeNodeType>& node);
    void textFieldDidEndEditingForObject(const std::shared_ptr<UITextField>& field,
                                         const std::shared_ptr<QDCreateTradeNodeType>& node);
    void switchButtonClickedForObject(const std::shared_ptr<UISwitch>& button,
                                      const std::shared_ptr<QDCreateTradeNodeType>& node);
    void showContactPhonePickerInTextFieldForObject(const std::shared_ptr<UITextField>& field,
                                                    const std::shared_ptr<QDCreateTradeNodeType>& node);
    void checkCodeDidBeginEditing(UITextField* textField) override;
    void checkCodeDidEndEditing(UITextField* textField) override;

    // ----- choice lists
    void didSelectCreateOrderObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                               const NSIndexPath& indexPath) override;
    // By name ("didSelectCreateOrderObject:atIndexPath:"): a row of a one-section list.
    void didSelectCreateOrderObjectAtRow(const std::shared_ptr<NSObject>& object, int64_t row);
    // The rows chosen in a checkbox list (an array of row numbers).
    void finishCheckBoxSelect(const Value& indexes);

    // ----- screen actions (registered by their selector texts)
    void confirmButtonClicked(const std::shared_ptr<NSObject>& sender);
    void showErrorMessageInFooterView(const std::optional<std::string>& message);
    void controllerBack();
    void createNewAddress();
    void addressManageBtnClicked(const std::shared_ptr<NSObject>& sender);
    void removeBookView();

    // ----- step navigation and contact picker
    void stepNavigationControllerDidPopToViewController(QDStepNavigationController* stepNavigationController,
                                                        const std::shared_ptr<UIViewController>& viewController) override;
    void peoplePickerNavigationControllerDidCancel(ABPeoplePickerNavigationController* picker) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        ABPeoplePickerNavigationController* picker, const std::shared_ptr<ABPerson>& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        ABPeoplePickerNavigationController* picker, const std::shared_ptr<ABPerson>& person, ABPropertyID property,
        ABMultiValueIdentifier identifier) override;

    // ----- table screen
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    void didLoadModel(bool firstTime) override;
    std::string selectorForError(const std::shared_ptr<NSError>& error) override;
    std::string actionButtonTitleForError(const std::shared_ptr<NSError>& error) override;
    // NO for the answer that the buyer has no address: the form gives way to the no-address view.
    bool keepsRowsOnError(const std::shared_ptr<NSError>& error) override;
    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<QDStepNavigationController> steps();
    void pushEditor(const std::shared_ptr<UIViewController>& editor, float width);
    void popEditor();
    // Rebuilds the sections and reloads the table.
    void rebuildTable();
    // Reloads the row showing the node, when one does.
    void reloadRowOfNode(const std::shared_ptr<NSObject>& node);
    void orderCreated();
    // Hands the created orders to the payment hand-off.
    void handOverCreatedOrders();
    // Asks the state of the created trade: paid, it says so and opens the bought trades
    // where it now stands; waiting for payment or unknown, the orders go to the payment again.
    void askWhetherCreatedOrdersArePaid();
    // The bought-trades module of a paid trade's status; 0 for a trade not paid.
    static int64_t tradesModuleOfPaidStatus(const std::string& status);
    void showCreatedOrdersPaid(int64_t module);
    void observeAddressChanges(bool observe);

    std::shared_ptr<QDXOrderConfirmModel> createOrderModel_;
    std::shared_ptr<QDXCreateOrderDataSource> createOrderDataSource_;
    std::shared_ptr<QDCreateTradeInfo> createOrderInfo_;
    std::shared_ptr<NSObject> currentSelectObject_;
    std::shared_ptr<UITextField> currentTextField_;
    std::shared_ptr<QDXOrderSubmitModel> submitModel_;
    std::shared_ptr<QDCreateOrderTipView> tipView_;
    std::shared_ptr<UIView> tableFooterView_;
    std::shared_ptr<UIButton> confirmBuyButton_;
    std::shared_ptr<NSObject> addressObserver_;
    std::vector<std::string> createdOrderIds_;
    std::optional<std::string> createdNextUrl_;
    bool createdWithHelpPay_ = false;
    std::optional<std::string> createdTradeId_;  // the first created trade
    std::shared_ptr<VOXRequest> paidQuestion_;    // the state question on its way
};
