// The order confirmation of the cart: the cart screen pushes it on its step panels with
// the chosen cart ids (by name: "initWithCartIds:").
//
//   auto confirm = QDXCartConfirmViewController::initWithCartIds({"11", "12"});
//   steps->pushViewControllerWithContentInfoAnimated(confirm, info, true);
//
// It loads the user's addresses, then has the server build one order per seller for the
// entries and the chosen address (QDXCartConfirmDataSource). The header shows the total
// of all orders with their chosen post modes and the address; "使用其他地址" opens the
// address book as a chooser, whose "haveSelectedAddress:" (by name) shows the address
// at once, closes the book and builds the orders again. Each order row's post mode may
// change (the total follows, no request). "确认购买" creates the orders (a tap while that
// runs is ignored); success hands the payment numbers to the payment hand-off (pay,
// secure pay allowed), pops the step panels to their root and takes the ordered
// entries off the cart badge; a failure shows "购买失败，请稍后重试" in the header until
// the screen shows again, the address book opens or the orders load again; a refusal
// for want of any address ("ADDRESS_EMPTY") opens the new-address form instead, where
// the no-address view of a load leads. "shouldreloadOrderBuildInformation" (a new address was saved) loads
// everything again; coming back on screen does not.
//
// Load errors: "ADDRESS_EMPTY" offers "新建收货地址" (the new-address form),
// "BuyerStatusError" "返回" (the root of the step panels); others the base screen's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class QDCreateCartOrderModel;
class QDShippingAddress;
class QDUserPromptView;
class QDXCartConfirmDataSource;
class UIButton;
class UIImageView;
class UILabel;

class QDXCartConfirmViewController : public QDTableViewController {
    QD_CLASS(QDXCartConfirmViewController, QDTableViewController)
public:
    static constexpr const char* kReloadNotification = "shouldreloadOrderBuildInformation";
    static constexpr const char* kBadgeNotification = "cart_notification_QDNotificationCountView";
    // The tracked page of the clicks below.
    static constexpr const char* kTrackedPageName = "Page_ShoppingCartConfirmOrder";
    static constexpr const char* kPageClickChangeAddress = "Page_ShoppingCartConfirmOrder_Button-ChangeAdress";
    static constexpr const char* kPageClickPay = "Page_ShoppingCartConfirmOrder_Button-Pay";
    static constexpr const char* kBackgroundImageName = "image_background_blue.png";
    static constexpr const char* kHeaderImageName = "cart_list_header_bg.png";
    static constexpr const char* kConfirmImageName = "cart_button_buy1.png";
    static constexpr const char* kConfirmHighlightedImageName = "cart_button_buy2.png";
    static constexpr const char* kOtherAddressImageName = "cart_button_boder1.png";
    static constexpr const char* kOtherAddressHighlightedImageName = "cart_button_boder2.png";
    static constexpr UIEdgeInsets kConfirmCapInsets{0, 64, 0, 65};
    static constexpr UIEdgeInsets kOtherAddressCapInsets{0, 3, 0, 4};
    static constexpr const char* kTitleText = "确认订单信息";
    static constexpr const char* kTotalCaption = "商品总价(含优惠/含运费):";
    static constexpr const char* kAddressCaption = "收货地址";
    static constexpr const char* kConfirmTitle = "确认购买";
    static constexpr const char* kOtherAddressTitle = "使用其他地址";
    static constexpr const char* kCreateFailedText = "购买失败，请稍后重试";
    static constexpr const char* kNewAddressTitle = "新建收货地址";
    static constexpr const char* kGoBackTitle = "返回";
    static constexpr double kTableY = 142;
    static constexpr double kHeaderMargin = 20;
    static constexpr double kRuleY = 62;
    static constexpr CGRect kTitleFrame{{20, 0}, {200, 60}};
    static constexpr double kTotalCaptionX = 235, kTotalCaptionWidth = 200;
    static constexpr double kTotalPriceX = 448, kTotalPriceWidth = 130;
    static constexpr CGRect kAddressCaptionFrame{{25, 85}, {105, 20}};
    static constexpr CGRect kAddressFrame{{25, 103}, {520, 20}};
    static constexpr double kConfirmY = 15, kOtherAddressY = 84;
    static constexpr CGPoint kPromptOrigin{278, 67};

    QDXCartConfirmViewController() = default;
    ~QDXCartConfirmViewController() override;
    static std::shared_ptr<QDXCartConfirmViewController> initWithCartIds(const std::vector<std::string>& cartIds);

    const std::shared_ptr<QDXCartConfirmDataSource>& cartConfirmDataSource() const { return cartConfirmDataSource_; }
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<UILabel>& totalPrice() const { return totalPrice_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<UIButton>& otherAddressButton() const { return otherAddressButton_; }
    const std::shared_ptr<UIButton>& confirmButton() const { return confirmButton_; }
    // Made on the first confirm. The getter shares its name with the model hook of the screen
    // (createModel() of the base, which this screen leaves as it is) and so hides it here.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    const std::shared_ptr<QDCreateCartOrderModel>& createModel() const { return createModel_; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    // The failure prompt in the header (made on first use, hidden until a create fails).
    const std::shared_ptr<QDUserPromptView>& createOrderErrorView();
    // The backdrop laid behind the error and empty views (made on first use).
    const std::shared_ptr<UIImageView>& tableOverbg();

    // ----- display
    // YES loads everything again (addresses first); either way the header follows.
    void refreshDisplayWithReloadAddress(bool reloadAddress);
    void refreshHeaderView();
    void setHeaderView();

    // ----- actions (registered)
    void shouldreloadOrderBuildInformation(const std::shared_ptr<NSObject>& notification);
    void otherAddressActionButtonClicked(const std::shared_ptr<NSObject>& sender);
    void haveSelectedAddress(const std::shared_ptr<QDShippingAddress>& address);
    void newAddressButtonClicked(const std::shared_ptr<NSObject>& sender);
    void goBack();
    void confirmBuyButtonClicked(const std::shared_ptr<NSObject>& sender);
    void createCartOrderSucceed(const std::shared_ptr<NSObject>& request);
    void createCartOrderFailed(const std::shared_ptr<NSObject>& request);

    // ----- table screen
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    bool shouldReload() override { return false; }
    // Starts the queue again from the address list.
    void reload() override;
    CGRect rectForOverlayView() override;
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void showModel(bool show) override;
    void showError(bool show) override;
    void showEmpty(bool show) override;
    std::string selectorForError(const std::shared_ptr<NSError>& error) override;
    std::string actionButtonTitleForError(const std::shared_ptr<NSError>& error) override;

private:
    void layOutTable();
    // Lays the backdrop behind everything in the overlay's superview, or takes it away.
    void placeBackdrop(bool show, const std::shared_ptr<UIView>& overlay);

    std::shared_ptr<QDXCartConfirmDataSource> cartConfirmDataSource_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UILabel> totalPrice_;
    std::shared_ptr<UILabel> addressLabel_;
    std::shared_ptr<UIButton> otherAddressButton_;
    std::shared_ptr<UIButton> confirmButton_;
    std::shared_ptr<QDCreateCartOrderModel> createModel_;
    std::shared_ptr<QDUserPromptView> createOrderErrorView_;
    std::shared_ptr<UIImageView> tableOverbg_;
};
