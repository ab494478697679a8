// The address book: the signed-in user's shipping addresses (QDAddressModel), the
// default one checked. A row opens the address's detail, the add button the form of a
// new address; "QDXRefreshAllAddressNotification" reloads the list. Handed a
// QDCartConfirmAddressDatasource it is the order confirmation's chooser, whose rows
// report the tapped address instead. A load failure shows in the prompt banner; a
// user without addresses ("ADDRESS_EMPTY") closes the book.
//
//   auto book = QDXAddressViewController::init();
//   steps->pushViewControllerAnimated(book, true);
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Libraries/QDXScreens/Account/QDAddressDataSource.h"

class QDAddressItem;
class UIButton;

class QDXAddressViewController : public QDStylizeMTViewController, public QDStepNavigationContent {
    QD_CLASS(QDXAddressViewController, QDStylizeMTViewController)
public:
    static constexpr const char* kTitleImageName = "user_title_address";
    static constexpr const char* kCardImageName = "user_image_table_background_short";
    static constexpr const char* kAddButtonImageName = "user_button_add_new_address";
    static constexpr double kBookCardY = 120, kBookCardWidth = 398, kBookCardBottomSpace = 240;
    static constexpr double kBookTableY = 174, kBookTableWidth = 392, kBookTableBottomSpace = 304;

    QDXAddressViewController() = default;
    ~QDXAddressViewController() override;
    static std::shared_ptr<QDXAddressViewController> init();
    // The styled form screens' table is always plain: the style is not used.
    static std::shared_ptr<QDXAddressViewController> initWithStyle(UITableViewStyle style);

    // Made on first use.
    const std::shared_ptr<QDAddressModel>& addressModel();
    // A QDAddressDataSource over addressModel, made on first use unless one was handed in.
    const std::shared_ptr<QDAddressDataSource>& addressDataSource();
    void setAddressDataSource(std::shared_ptr<QDAddressDataSource> dataSource) {
        addressDataSource_ = std::move(dataSource);
    }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }

    // ---- actions
    void toAddressViewController();
    void toAddressInfoViewController(const std::shared_ptr<QDAddressItem>& item);

    // ---- styled form hooks
    std::string titleImageName() override { return kTitleImageName; }
    std::string tableBackgroundImageName() override { return kCardImageName; }
    CGRect tableBackgroundImageViewFrame() override;
    CGRect tableViewFrame() override;
    unsigned tableAutoresizingMask() override { return UIViewAutoresizingFlexibleHeight; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void reload() override;
    void showError(bool show) override;

private:
    std::shared_ptr<QDAddressModel> addressModel_;
    std::shared_ptr<QDAddressDataSource> addressDataSource_;
    std::shared_ptr<UIButton> addButton_;
};
