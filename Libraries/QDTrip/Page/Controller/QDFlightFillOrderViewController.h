// The flight order form. It is opened with the flight information (the chosen flight,
// cabin and search condition, a dictionary it also writes "tuigaiqian" into) as "enter",
// as the root of a flight step navigation on the main screen's portal stack. On the left
// the flight detail panel; on the right a grouped table: passengers (header buttons
// "＋添加乘机人" and "选择登机人"), the contact person (button "常用联系人") and, for sellers
// that issue itineraries, the invoice switch with the itinerary address; under it the
// totals and the submit button.
//
// It asks the ticket prices (300004) at every did-appear until they have arrived (a
// failure closes the order: the portal stack pops it) and the refund and change rules
// (300016) once. Passengers and the contact come back from the passenger and contact
// steps as "back" (a traveller is listed once: a passenger whose "id", or whose certificate
// type and number, are those of one listed is not added again); the address from the order
// form's address chooser. Submitting checks
// the form, sends the order (300005) under the HUD "提交订单中", parks the step navigation
// as the main screen's "tripTradeController" and hands the payment order numbers to the
// payment hand-off with action 3. Once the order exists, a later tap hands the same
// numbers over again (or repeats the reminder of a seller that confirms first) and
// creates nothing; a tap while the order is on its way does nothing.
//
// Paid is paid: before the numbers go over again, and whenever the payment screens over
// the form have gone (the hand-off's "QDXRefreshTradeListNotification" without a number),
// the order's pay status is looked up in the order list (300007, page by page, by the
// "order_id" the order's reply carries). A paid order disables 提交订单, says so
// ("订单已付款") and opens "机票订单" in place of the form; an order not known to be paid is
// handed over again (the payment tells). Without an "order_id" the numbers go over as before.
//
// Totals are computed in double precision. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"

class EasyAction;
class NSNotification;
class QDFlightDetailView;
class QDSplitLineView;
class QDXCreateOrderAddressSelectItem;
class UIButton;
class UILabel;
class UISwitch;

class QDFlightFillOrderViewController : public QDTripViewController,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public UITextFieldDelegate,
                                        public QDXCreateOrderSelectDelegate {
    QD_CLASS(QDFlightFillOrderViewController, QDTripViewController)
public:
    static constexpr const char* kPageName = "Page_FlightFillOrder";
    static constexpr int kMaxPassengers = 9;
    static constexpr int kMaxContactNameLength = 30;  // UTF-16 units
    static constexpr int kLeftNumberForA = 14;
    static constexpr double kInvoiceFee = 10;
    static constexpr double kRowHeight = 44;
    static constexpr double kHeaderHeight = 70;
    static constexpr double kStepWidth = 320;
    static constexpr double kAddressChooserWidth = 324;
    static constexpr double kNewAddressWidth = 740;
    static constexpr const char* kPaidTitle = "订单已付款";
    static constexpr const char* kPaidMessage = "这笔机票订单已经付过款了，请在“机票订单”中查看。";
    static constexpr const char* kPaidButton = "确定";
    // The order list pages read at most for the created order's status.
    static constexpr int64_t kMaxStatePages = 20;

    QDFlightFillOrderViewController() = default;
    ~QDFlightFillOrderViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    void getTicketInfo();
    void getTuiGaiQian();
    void updateOrderInfo();
    void confirmOrder(const std::shared_ptr<NSObject>& sender);
    void addPassgener(const std::shared_ptr<NSObject>& sender);
    void selectPassgener(const std::shared_ptr<NSObject>& sender);
    void selectRelation(const std::shared_ptr<NSObject>& sender);
    void fapiaoChanged(const std::shared_ptr<NSObject>& sender);
    void processaAddPassengerBack(const Value& passengers);
    void processSelectRelationBack(const Value& relation);
    void gotoShowAddress();
    void addAddressBtnClicked(const std::shared_ptr<NSObject>& sender);
    void didSelectCreateOrderObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                               const NSIndexPath& indexPath) override;

    // ---- table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView* tableView, int64_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    double tableViewHeightForFooterInSection(UITableView* tableView, int64_t section) override;
    bool tableViewCanEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                      const NSIndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    // A contact field that begins editing scrolls the form past the passengers; when the
    // editing ends the form returns to where it was before (a field that takes over scrolls
    // it again), so it never stays scrolled past its end once the keyboard has gone.
    void textFieldDidBeginEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

    // ---- state, for the screen's tests
    const Value& flightInfo() const { return flightInfoDic_; }
    const Value& passengers() const { return passengerArray_; }
    const Value& ticketInfo() const { return ticketInfo_; }
    const std::shared_ptr<QDFlightDetailView>& detailView() const { return detailView_; }
    const std::shared_ptr<UITableView>& fillInfoTableView() const { return fillInfoTableView_; }
    const std::shared_ptr<UITextField>& contactNameField() const { return contactNameField_; }
    const std::shared_ptr<UITextField>& contactPhoneField() const { return contactPhoneField_; }
    const std::shared_ptr<UIButton>& addPassengerButton() const { return addPassengerBtn_; }
    const std::shared_ptr<UIButton>& selectedPassengerButton() const { return selectedPassengerBtn_; }
    const std::shared_ptr<UIButton>& contactButton() const { return contactButton_; }
    const std::shared_ptr<UIButton>& submitButton() const { return submitButton_; }
    const std::shared_ptr<UISwitch>& fapiaoSwitch() const { return fapiaoSwitch_; }
    const std::shared_ptr<UILabel>& orderInfoLabel() const { return orderInfoLabel_; }
    const std::shared_ptr<UILabel>& priceInfoLabel() const { return priceInfoLabel_; }
    const std::shared_ptr<UILabel>& adultInfoLabel() const { return adultInfoLabel_; }
    const std::shared_ptr<QDXCreateOrderAddressSelectItem>& currentSelectAddress() const {
        return currentSelectAddress_;
    }
    // Whether the form has the invoice section ("qijian" not 1, "support_itinerary" 1).
    bool hasInvoiceSection() const;
    bool isInvoiceOn() const;
    // The parameters of the order action for the form as it stands.
    Value orderParameters() const;
    // Whether the form's order has been created, and its payment order numbers.
    bool orderCreated() const { return orderCreated_; }
    const std::vector<std::string>& createdOrderIds() const { return createdOrderIds_; }
    // The created order's id ("order_id" of the order's reply), and whether it is known paid.
    const std::string& createdOrderId() const { return createdOrderId_; }
    bool orderPaid() const { return orderPaid_; }

private:
    std::shared_ptr<UIView> footerViewForTableView();
    std::shared_ptr<UIButton> headerButton(const std::string& title, const std::string& selector);
    std::shared_ptr<UIView> headerView(const std::string& title);
    // The first failed check as title, message and button; empty when the form may be sent.
    struct FormProblem {
        std::string title, message, button;
    };
    std::optional<FormProblem> firstFormProblem() const;
    void reloadForm();
    using ActionHandler = void (QDFlightFillOrderViewController::*)(const std::shared_ptr<EasyAction>&);
    // Cancels the action in the slot, then pushes a new one there whose outcome reaches the handlers.
    void startFlightAction(std::shared_ptr<EasyAction>& slot, uint32_t actionID, const Value& parameters,
                           ActionHandler finish, ActionHandler failed);
    void onTicketInfoFinish(const std::shared_ptr<EasyAction>& action);
    void onTicketInfoFailed(const std::shared_ptr<EasyAction>& action);
    void onTuiGaiQianFinish(const std::shared_ptr<EasyAction>& action);
    void onTuiGaiQianFailed(const std::shared_ptr<EasyAction>& action);
    void onOrderFinish(const std::shared_ptr<EasyAction>& action);
    void onOrderFailed(const std::shared_ptr<EasyAction>& action);
    // The created order to the payment hand-off (the reminder first for a seller that confirms first).
    void handOverCreatedOrder();
    void pushStep(const std::shared_ptr<QDTripViewController>& step, const Value& data);
    // Looks the created order up in the order list: paid, showOrderPaid; otherwise, when
    // asked to, the order goes to the payment again.
    void askWhetherOrderIsPaid(bool handOverWhenNotPaid);
    void askOrderStatePage(int64_t page);
    void onOrderStateFinish(const std::shared_ptr<EasyAction>& action);
    void onOrderStateFailed(const std::shared_ptr<EasyAction>& action);
    void showOrderPaid();
    // The hand-off's list refresh: the payment screens may have gone.
    void paymentScreensMayHaveLeft(const std::shared_ptr<NSNotification>& notification);

    Value flightInfoDic_;
    std::shared_ptr<QDFlightDetailView> detailView_;
    std::shared_ptr<UITableView> fillInfoTableView_;
    // Where the form stood before a contact field's editing scrolled it.
    std::optional<CGPoint> offsetBeforeEditing_;
    std::shared_ptr<UITextField> contactNameField_, contactPhoneField_;
    Value passengerArray_ = Value::array();
    std::shared_ptr<UIButton> contactButton_, addPassengerBtn_, selectedPassengerBtn_, submitButton_;
    std::shared_ptr<UISwitch> fapiaoSwitch_;
    std::shared_ptr<QDSplitLineView> splitLine_;
    std::shared_ptr<QDXCreateOrderAddressSelectItem> currentSelectAddress_;
    std::shared_ptr<UILabel> orderInfoLabel_, priceInfoLabel_, adultInfoLabel_;
    std::shared_ptr<UIView> lineView_;
    Value ticketInfo_;
    std::shared_ptr<EasyAction> ticketAction_, tuigaiqianAction_;
    bool orderSending_ = false;  // the order is on its way
    bool orderCreated_ = false;
    std::vector<std::string> createdOrderIds_;
    std::string createdOrderId_;
    std::shared_ptr<EasyAction> stateAction_;  // the status question on its way
    int64_t statePage_ = 0;
    bool handOverWhenNotPaid_ = false;
    bool orderPaid_ = false;
    bool observingPayments_ = false;
};
