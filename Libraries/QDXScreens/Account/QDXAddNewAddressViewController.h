// The form of a new shipping address, or of a change to one: name, mobile number,
// postal code, region and street address. The region is chosen in a three-column
// picker (province, city, district) under the rows, filled by QDRegionModel; the form
// saves through QDCreateAddressModel or QDEditAddressModel and checks nothing itself
// (the server's refusal shows in the prompt banner).
//
//   auto form = QDXAddNewAddressViewController::initWithShippingAddress(address);  // or init()
//   steps->pushViewControllerAnimated(form, true);
//
// - A new form asks for the provinces at once, then the cities of the first province
//   and the districts of its first city; the label shows the chosen names and
//   divisionCode is the code of the deepest level chosen.
// - Changing an address sets the picker to the address's region by the code prefixes
//   (two characters for the province, four for the city) and asks only for those.
//   Until the user moves the picker the label and the saved code stay the address's.
// - Saving shows the shared HUD; only the create and edit answers end it ("成功" with
//   the check mark, or "失败"). A create posts "QDXRefreshAllAddressNotification",
//   "QDXRefreshDefaultAddressNotification" and "shouldreloadOrderBuildInformation" and
//   pops the form; a change posts the first and pops the form and the detail below it.
// - While the keyboard is up in landscape the table is 147 high, scrolls and has no
//   picker; the return key moves from field to field.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UITextField.h"

class NSNotification;
class QDCreateAddressModel;
class QDEditAddressModel;
class QDListDataSource;
class QDRegionModel;
class UIButton;
class UILabel;

class QDXAddNewAddressViewController : public QDStylizeMTViewController,
                                       public QDStepNavigationContent,
                                       public UIPickerViewDataSource,
                                       public UIPickerViewDelegate,
                                       public UITextFieldDelegate {
    QD_CLASS(QDXAddNewAddressViewController, QDStylizeMTViewController)
public:
    static constexpr const char* kNewTitleImageName = "user_title_new_address";
    static constexpr const char* kEditTitleImageName = "user_title_edit_address";
    static constexpr const char* kSaveButtonImageName = "user_button_blue";
    static constexpr const char* kSaveButtonHighlightedImageName = "user_button_blue_highlighted";
    static constexpr const char* kSaveTitle = "保存";
    static constexpr const char* kSavingText = "正在保存";
    static constexpr const char* kChangingText = "正在修改";
    static constexpr const char* kSucceededText = "成功";
    static constexpr const char* kFailedText = "失败";
    static constexpr const char* kCheckmarkImageName = "bundle://hud_checkmark.png";
    static constexpr double kHUDHideDelay = 0.5;
    static constexpr const char* kUnknownRegionText = "...";
    static constexpr CGRect kControlFrame{{230, 14}, {200, 20}};
    static constexpr CGSize kFooterSize{398, 246};
    static constexpr CGRect kPickerFrame{{35, 15}, {328, 216}};
    static constexpr double kPickerComponentWidth = 100;
    static constexpr double kPickerRowHeight = 30;
    static constexpr double kKeyboardTableHeight = 147;
    // The rows.
    static constexpr int kNameRow = 0, kMobileRow = 1, kPostRow = 2, kRegionRow = 3, kDetailRow = 4;
    // The picker's columns.
    static constexpr int64_t kProvinceComponent = 0, kCityComponent = 1, kDistrictComponent = 2;

    // Use init() or initWithShippingAddress().
    explicit QDXAddNewAddressViewController(std::shared_ptr<QDShippingAddress> address = nullptr);
    ~QDXAddNewAddressViewController() override;
    // A form for a new address.
    static std::shared_ptr<QDXAddNewAddressViewController> init();
    // A form changing the address (a new one without).
    static std::shared_ptr<QDXAddNewAddressViewController> initWithShippingAddress(
        std::shared_ptr<QDShippingAddress> address);

    const std::shared_ptr<QDShippingAddress>& shippingAddress() const { return shippingAddress_; }
    // YES while the picker is still to be set to the address's region.
    bool firstGetDivision() const { return firstGetDivision_; }
    // The code that will be saved.
    const std::optional<std::string>& divisionCode() const { return divisionCode_; }

    // Made on first use, with the form in their delegate lists.
    const std::shared_ptr<QDRegionModel>& regionModel();
    const std::shared_ptr<QDCreateAddressModel>& createAddressModel();
    const std::shared_ptr<QDEditAddressModel>& editAddressModel();
    // The five rows (made on first use).
    const std::shared_ptr<QDListDataSource>& listDataSource();
    const std::shared_ptr<UIPickerView>& addressPicker();
    const std::shared_ptr<UIView>& footerView();
    const std::shared_ptr<UITextField>& nameField() const { return nameField_; }
    const std::shared_ptr<UITextField>& mobileField() const { return mobileField_; }
    const std::shared_ptr<UITextField>& postField() const { return postField_; }
    const std::shared_ptr<UITextField>& detailField() const { return detailField_; }
    const std::shared_ptr<UILabel>& regionLabel() const { return regionLabel_; }
    const std::shared_ptr<UIButton>& saveButton() const { return saveButton_; }

    // ---- actions
    void saveAddress();
    void editAddress();
    void refreshRegionLabel();
    void keyboardWillShow(const std::shared_ptr<NSNotification>& notification);
    void keyboardWillHide(const std::shared_ptr<NSNotification>& notification);

    // ---- styled form hooks
    std::string titleImageName() override;
    bool wholeRemoveButton() override { return true; }
    // Ends editing in the four fields.
    void removeKeyboard() override;

    // ---- screen
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

    // ---- picker
    int64_t numberOfComponentsInPickerView(UIPickerView* pickerView) override;
    int64_t pickerViewNumberOfRowsInComponent(UIPickerView* pickerView, int64_t component) override;
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView* pickerView, int64_t row,
                                                                 int64_t component) override;
    double pickerViewWidthForComponent(UIPickerView* pickerView, int64_t component) override;
    double pickerViewRowHeightForComponent(UIPickerView* pickerView, int64_t component) override;
    void pickerViewDidSelectRowInComponent(UIPickerView* pickerView, int64_t row, int64_t component) override;

    // ---- text fields
    bool textFieldShouldReturn(UITextField* textField) override;

private:
    // The entries of a picker column.
    const std::vector<Value>& regionEntries(int64_t component);
    // The entry at the selected row of a column, nil when there is none.
    Value selectedEntry(int64_t component);
    void regionModelDidAnswer();
    // The edited field resigns and the HUD shows the text.
    void beginSaving(const char* text);
    // The answer of a create or an edit.
    void addressModelDidFinish(bool created);
    // Preselecting: an address is being changed and the picker is not yet set to it.
    bool preselecting() const { return firstGetDivision_ && shippingAddress_ != nullptr; }
    // Region answers may change the label and the code: a new address, or the user moved the picker.
    bool regionAnswersChooseRegion() const { return !shippingAddress_ || pickerMoved_; }
    void leaveModels();
    std::shared_ptr<UITextField> makeField(const std::string& placeholder, UIReturnKeyType returnKey,
                                           UIKeyboardType keyboard);
    void scrollToRow(int row, UITableViewScrollPosition position, bool animated);
    void scrollFieldRowIntoSight(int row, UITableViewScrollPosition position);

    std::shared_ptr<QDShippingAddress> shippingAddress_;
    bool firstGetDivision_ = false;
    bool pickerMoved_ = false;
    bool focusNameOnAppear_ = false;
    std::optional<std::string> divisionCode_;
    std::shared_ptr<QDRegionModel> regionModel_;
    std::shared_ptr<QDCreateAddressModel> createAddressModel_;
    std::shared_ptr<QDEditAddressModel> editAddressModel_;
    std::shared_ptr<QDListDataSource> listDataSource_;
    std::shared_ptr<UITextField> nameField_, mobileField_, postField_, detailField_;
    std::shared_ptr<UILabel> regionLabel_;
    std::shared_ptr<UIPickerView> addressPicker_;
    std::shared_ptr<UIView> footerView_;
    std::shared_ptr<UIButton> saveButton_;
};
