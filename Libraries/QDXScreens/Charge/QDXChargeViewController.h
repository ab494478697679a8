// The voz-up form of one kind (1 mobile phone, 2 online game, 3 QQ): the account to top
// up, the category and the face value, and for a phone number the carrier and province
// rows when the server cannot place the number. The main screen makes one per kind by
// name and makes it the root of a step navigation:
//
//   auto charge = std::make_shared<QDXChargeViewController>();
//   charge->setType(QDChargeDataSource::kMobileType);
//   auto steps = QDStepNavigationController::initWithRootViewController(charge);
//
// - The category list loads when the form first shows; the confirm button (the table's
//   footer) stays hidden until it has loaded, and a failed list shows the base error view.
// - Confirm checks the account (and, for game and QQ, the category and face value), then
//   asks for the card and pushes QDXMobileEcardInfoViewController, QDXQQEcardInfoViewController
//   or QDXGameEcardInfoViewController. A confirm is ignored while a card request runs.
// - The account field starts with the kind's stored account and stores it after each
//   editing; a phone form takes a number from the address book (the people picker slides
//   up in 0.5 s over the card).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Platform/UIKit/ABPeoplePickerNavigationController.h"
#include "Platform/UIKit/UITextField.h"

class QDChargeCatListModel;
class QDChargeDataSource;
class QDGameQQEcardModel;
class QDMobileEcardModel;
class UIButton;

class QDXChargeViewController : public QDStylizeMTViewController,
                                public ABPeoplePickerNavigationControllerDelegate,
                                public UITextFieldDelegate,
                                public QDUserTrackPage {
    QD_CLASS(QDXChargeViewController, QDStylizeMTViewController)
public:
    static constexpr CGRect kAddressBookButtonFrame{{520, 149}, {29, 29}};
    static constexpr CGRect kPeopleControllerFrame{{188, 85}, {398, 577}};
    static constexpr double kPeopleSlideHeight = 54;
    static constexpr double kPeopleSlideDuration = 0.5;
    static constexpr const char* kAddressBookImageName = "charge_image_address";
    // The picker's cell indices of the phone form and of the game and QQ forms.
    static constexpr int kCarrierRow = 2, kAreaRow = 3;
    static constexpr int kCategoryRow = 1, kFaceValueRow = 2;
    static constexpr const char* kAccountParseErrorCode = "ACCOUNT_PARSE_ERR";

    QDXChargeViewController() = default;
    ~QDXChargeViewController() override;
    static std::shared_ptr<QDXChargeViewController> init() { return std::make_shared<QDXChargeViewController>(); }

    int32_t type() const { return type_; }
    void setType(int32_t type) { type_ = type; }

    // Made on first use, with the screen in their delegate lists.
    const std::shared_ptr<QDMobileEcardModel>& mobileEcardModel();
    const std::shared_ptr<QDGameQQEcardModel>& gameQQEcardModel();
    const std::shared_ptr<QDChargeCatListModel>& chargeCatListModel();
    const std::shared_ptr<QDChargeDataSource>& chargeDataSource();
    const std::shared_ptr<UIButton>& addressBookButton();
    const std::shared_ptr<ABPeoplePickerNavigationController>& peopleController();
    // The picker while it is made (nil once it has been closed).
    const std::shared_ptr<ABPeoplePickerNavigationController>& peopleControllerIfMade() const { return peopleController_; }

    // The provinces of a phone number: element 0 the names, element 1 the area ids.
    static const std::vector<std::vector<std::string>>& phoneChargeAreas();

    // ---- actions
    void refreshChargeCat(int row);
    void refreshFaceValue(int row);
    void refreshAreaName(int row);
    void updateItemWithIndexText(int index, const std::string& text);
    void deleteMobileSelectCell();
    static std::string plainNumbersFromPhoneNum(const std::string& number);
    void addressBookView();
    void removeBookView();
    // YES while a card request runs (confirm is ignored then).
    bool isRequestingCard() const { return requestingCard_; }

    // ---- styled form hooks
    std::string titleImageName() override;
    bool wholeRemoveButton() override { return true; }
    std::string confrmButtonTitle() override { return "确\t认"; }
    std::string modelLoadingText() override { return "正在获取充值信息..."; }
    void removeKeyboard() override;
    void confirmAction() override;
    void didSelectRow(int row) override;

    // ---- screen
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

    // ---- account field
    bool textFieldShouldBeginEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

    // ---- people picker
    void peoplePickerNavigationControllerDidCancel(ABPeoplePickerNavigationController* picker) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        ABPeoplePickerNavigationController* picker, const std::shared_ptr<ABPerson>& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        ABPeoplePickerNavigationController* picker, const std::shared_ptr<ABPerson>& person, ABPropertyID property,
        ABMultiValueIdentifier identifier) override;

    Value dataForUserTrack() const override;

private:
    void leaveModels();
    // Opens the picker on the titles at the cell index, on the chosen row when there is one.
    void openPicker(int cellIndex, const std::vector<std::string>& titles, bool chosen, int chosenRow);
    void showTableFooter(bool show);
    void pushConfirmation(const std::shared_ptr<UIViewController>& screen);

    int32_t type_ = 0;
    bool requestingCard_ = false;
    std::shared_ptr<QDMobileEcardModel> mobileEcardModel_;
    std::shared_ptr<QDGameQQEcardModel> gameQQEcardModel_;
    std::shared_ptr<QDChargeCatListModel> chargeCatListModel_;
    std::shared_ptr<QDChargeDataSource> chargeDataSource_;
    std::shared_ptr<UIButton> addressBookButton_;
    std::shared_ptr<ABPeoplePickerNavigationController> peopleController_;
};
