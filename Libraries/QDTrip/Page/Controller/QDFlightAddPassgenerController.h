// The add-passenger form, the first page of the passenger container's page navigator:
// six rows (name, certificate type, certificate number, birthday, passenger type, save
// switch) over the passenger dictionary being built ("name", "certificate_type",
// "certificate_id", "birthday", "type" and "issave").
//
// Rows 0 and 2 are edited in place with a text field; a finished edit commits the text.
// A resident ID number (certificate type 0) is checked first: a refused one is not
// stored, a valid one is stored and gives the birthday (18 characters: the eight digits
// after the first six; 15 characters: "19" and the six after the first six) and the
// passenger type against the flight's "depart_dates". Infants are refused (an alert;
// birthday and type stay). Row 1 opens the option list ("QDFlightSelectController"),
// row 3, for other certificates, the birthday page ("QDFlightBirthdayController"), both
// in the same page navigator; their results come back under "back".
//
// The OK button commits a field still being edited (stopping when that raises an
// alert), checks the committed name, number, birthday and type, stores the passenger on
// the server (action 300011, not awaited) while the save switch is on, and posts
// "QDFlightAddPassgenerNotify" with {"passengers": [the passenger]}.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"

class UIButton;
class UILabel;
class UISwitch;

class QDFlightAddPassgenerController : public QDTripViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate,
                                       public UITextFieldDelegate {
    QD_CLASS(QDFlightAddPassgenerController, QDTripViewController)
public:
    static constexpr const char* kAddPassgenerNotification = "QDFlightAddPassgenerNotify";
    static constexpr const char* kCellIdentifier = "QDFlightAddPassgener_Cell";
    static constexpr int kRowCount = 6;
    static constexpr double kRowHeight = 50;

    QDFlightAddPassgenerController() = default;
    ~QDFlightAddPassgenerController() override;
    // Builds the views (whether the screen is made with init or initWithFrame:).
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;

    // ---- table
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // ---- values coming back from the option list and the birthday page
    void updateCertType(int64_t type);
    void updateBirthday(const std::string& birthday);

    // ---- text fields
    void textFieldDidBeginEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

    // Confirmation.
    void onTapOKButton(const std::shared_ptr<NSObject>& sender);

    // ---- parts (tests look at them)
    const Value& passgenerInfo() const { return passgenerInfo_; }
    const Value& flightInfo() const { return flightInfo_; }
    const std::shared_ptr<UITableView>& formView() const { return formView_; }
    const std::shared_ptr<UITextField>& nameField() const { return nameField_; }
    const std::shared_ptr<UITextField>& certField() const { return certField_; }
    const std::shared_ptr<UISwitch>& saveSwitch() const { return saveSwitch_; }
    const std::shared_ptr<UIButton>& okButton() const { return okButton_; }

private:
    bool rowCanBeChosen(int64_t row) const;
    int64_t certificateType() const;
    std::string departDate() const;
    // Puts the field into the row's cell, with the row's value, and starts editing.
    void beginEditingRow(int64_t row, const std::shared_ptr<UITextField>& field);
    void reloadRows(std::initializer_list<int64_t> rows);
    // Stores birthday and type when the birthday is no infant's; else the infant alert.
    // NO when refused.
    bool applyBirthday(const std::string& birthday);
    void commitCertificateNumber(const std::string& text);
    void openPage(const std::string& pageClass, const Value& data);
    void showAlert(const std::string& title, const std::string& message, const std::string& button);

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITableView> formView_;
    std::shared_ptr<UITextField> nameField_;
    std::shared_ptr<UITextField> certField_;
    Value passgenerInfo_;
    std::shared_ptr<UIButton> okButton_;
    Value flightInfo_;
    std::shared_ptr<UISwitch> saveSwitch_;
    // Set when committing a field raised an alert (the confirmation stops there).
    bool commitRefused_ = false;
};
