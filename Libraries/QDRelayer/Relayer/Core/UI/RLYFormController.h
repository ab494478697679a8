// An edit form: a table of labelled rows in sections, each row editing one value
// with a text field or a switch. The form knows nothing of what it edits: the
// right button (and the keyboard's return key) sends the validation selector to the
// delegate with the form, and the delegate, when it accepts, calls saveForm, which
// sends the save selector and closes the form. Cancel closes it without a word to
// the delegate. The entered values come out as key → value.
//
// A row's value lives in its visible cell's control, else in `values` (where a cell
// puts it when it leaves the table or is reused for another row), else in the row's
// start value. The label column is as wide as the widest label of the first
// section's text rows in the bold system font of 17 points.
//
// Forms are shown through the sharing presenter (RLY::currentHelper()) and tell it
// when they have gone. The delegate is held until then.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldSettings.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UITextField.h"

struct RLYFormSection {
    std::vector<std::shared_ptr<RLYFormFieldSettings>> rows;
    std::optional<std::string> header;
    std::optional<std::string> footer;
};

class RLYFormController : public UITableViewController, public UITextFieldDelegate {
    QD_CLASS(RLYFormController, UITableViewController)
public:
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr double kLabelFontSize = 17;

    RLYFormController() : RLYFormController(UITableViewStylePlain, "", "") {}
    // The title, a Cancel button at the left of the bar and a done-style button with
    // the given title at the right.
    RLYFormController(UITableViewStyle style, std::string title, std::string rightButtonTitle);
    static std::shared_ptr<RLYFormController> initWithStyleTitleRightButtonTitle(UITableViewStyle style,
                                                                               std::string title,
                                                                               std::string rightButtonTitle) {
        return std::make_shared<RLYFormController>(style, std::move(title), std::move(rightButtonTitle));
    }

    const std::shared_ptr<NSObject>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<NSObject> delegate) { delegate_ = std::move(delegate); }
    const std::string& validateSelector() const { return validateSelector_; }
    void setValidateSelector(std::string selector) { validateSelector_ = std::move(selector); }
    const std::string& saveSelector() const { return saveSelector_; }
    void setSaveSelector(std::string selector) { saveSelector_ = std::move(selector); }
    const std::vector<RLYFormSection>& sections() const { return sections_; }
    const std::map<std::string, std::string>& values() const { return values_; }
    void setValueForKey(std::string value, std::string key) { values_[std::move(key)] = std::move(value); }
    double labelWidth() const { return labelWidth_; }
    UITextField* activeField() const { return activeField_.get(); }
    bool autoSelect() const { return autoSelect_; }
    void setAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }

    // Appends a section; the first one fixes the label width.
    void addSectionHeaderFooter(std::vector<std::shared_ptr<RLYFormFieldSettings>> rows,
                                std::optional<std::string> header, std::optional<std::string> footer);
    std::shared_ptr<RLYFormFieldSettings> rowSettingsForIndexPath(const NSIndexPath& indexPath) const;

    // Ends editing, then asks the delegate to validate.
    void validateForm();
    // The delegate saves, then the form closes.
    void saveForm();
    void close();
    void cancel() { close(); }

    // The values of section 0 / of a section, by key; a row without a value is left out.
    std::map<std::string, std::string> formValues() { return formValuesForSection(0); }
    std::map<std::string, std::string> formValuesForSection(int64_t section);

    // ---- table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::optional<std::string> tableViewTitleForFooterInSection(UITableView* tableView, int64_t section) override;

    // ---- text fields
    bool textFieldShouldReturn(UITextField* textField) override;
    void textFieldDidBeginEditing(UITextField* textField) override;

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

private:
    std::shared_ptr<NSObject> delegate_;
    std::string validateSelector_;
    std::string saveSelector_;
    std::vector<RLYFormSection> sections_;
    std::map<std::string, std::string> values_;
    double labelWidth_ = 0;
    WeakRef<UITextField> activeField_;
    bool autoSelect_ = false;
};
