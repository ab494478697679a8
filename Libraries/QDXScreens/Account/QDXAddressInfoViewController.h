// One address of the address book: its rows (name, mobile when there is one, postal
// code, region, street address) and three actions. "修\t改" opens the form for the
// address; "设置成默认收货地址" (only for an address that is not the default, which shows
// the default mark instead) makes it the default; "删除收货地址" slides up a confirm panel
// through the window's root container whose "确定" deletes it. A success posts
// "QDXRefreshAllAddressNotification" and "QDXRefreshDefaultAddressNotification" and pops
// the screen; a failure shows in the prompt banner and the screen stays.
//
//   auto detail = std::make_shared<QDXAddressInfoViewController>();
//   detail->setAddress(address);
//   steps->pushViewControllerAnimated(detail, true);
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"

class QDEditAddressModel;
class QDListDataSource;
class QDXVerifyViewController;
class UIButton;
class UIImageView;

class QDXAddressInfoViewController : public QDStylizeMTViewController, public QDStepNavigationContent {
    QD_CLASS(QDXAddressInfoViewController, QDStylizeMTViewController)
public:
    static constexpr const char* kTitleImageName = "user_title_address_info";
    static constexpr const char* kDeleteTitle = "删除收货地址";
    static constexpr const char* kDeleteImageName = "user_button_red";
    static constexpr const char* kDeleteHighlightedImageName = "user_button_red_highlighted";
    static constexpr const char* kDefaultTitle = "设置成默认收货地址";
    static constexpr const char* kDefaultImageName = "user_button_white";
    static constexpr const char* kDefaultHighlightedImageName = "user_button_white_highlighted";
    static constexpr const char* kChangeTitle = "修\t改";
    static constexpr const char* kChangeImageName = "user_button_border";
    static constexpr const char* kChangeHighlightedImageName = "user_button_border_highlighted";
    static constexpr const char* kDefaultMarkImageName = "user_title_default_address";
    static constexpr const char* kDeleteConfirmTitle = "确定删除后，不可恢复";
    static constexpr CGSize kInfoFooterSize{396, 136};
    static constexpr CGRect kDefaultButtonFrame{{20, 70}, {355, 48}};
    static constexpr CGRect kDefaultMarkFrame{{171, 105}, {106, 20}};
    static constexpr double kVerifyPanelHeight = 300;

    QDXAddressInfoViewController() = default;
    ~QDXAddressInfoViewController() override;

    const std::shared_ptr<QDShippingAddress>& address() const { return address_; }
    void setAddress(std::shared_ptr<QDShippingAddress> address) { address_ = std::move(address); }

    // Made on first use (with the screen in the model's delegate list).
    const std::shared_ptr<QDEditAddressModel>& editAddressModel();
    const std::shared_ptr<QDListDataSource>& listDataSource();
    const std::shared_ptr<QDXVerifyViewController>& verifyViewController();
    const std::shared_ptr<UIButton>& changeButton() const { return changeButton_; }
    // Only for an address that is not the default.
    const std::shared_ptr<UIButton>& defaultButton() const { return defaultButton_; }
    // Only for the default address.
    const std::shared_ptr<UIImageView>& defaultMarkView() const { return defaultMarkView_; }

    // ---- actions
    void setDefaultAddress();
    void editAddress();
    // The delete button: asks first.
    void confirmAction() override;
    void confirmDeleteAddress();

    // ---- styled form hooks
    std::string titleImageName() override { return kTitleImageName; }
    std::string confrmButtonTitle() override { return kDeleteTitle; }
    std::string confirmButtonImageName() override { return kDeleteImageName; }
    std::string confirmButtonHighlightedImageName() override { return kDeleteHighlightedImageName; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

private:
    bool isDefaultAddress() const { return address_ && address_->isDefault(); }

    std::shared_ptr<QDShippingAddress> address_;
    std::shared_ptr<QDEditAddressModel> editAddressModel_;
    std::shared_ptr<QDListDataSource> listDataSource_;
    std::shared_ptr<QDXVerifyViewController> verifyViewController_;
    std::shared_ptr<UIButton> changeButton_;
    std::shared_ptr<UIButton> defaultButton_;
    std::shared_ptr<UIImageView> defaultMarkView_;
};
