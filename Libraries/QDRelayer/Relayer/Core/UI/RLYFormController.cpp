/*
 * Drives an edit form's table from its list of sections and gathers its values. Cells are
 * dequeued, bound to a row's settings and filled from values_ or the row's start value. A reused
 * cell first saves its old row's value into values_, and formValuesForSection reads visible cells
 * first and values_ second. The bar buttons, the return key and cancel reach validateForm,
 * saveForm and close through the registered selector names. The delegate gets the form through its
 * validate and save selectors and must call saveForm itself.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormController.h"

#include <algorithm>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomFormFieldCell.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_REGISTER_CLASS(RLYFormController, b) {
    b.selector("validateForm", &RLYFormController::validateForm);
    b.selector("saveForm", &RLYFormController::saveForm);
    b.selector("close", &RLYFormController::close);
    b.selector("cancel", &RLYFormController::cancel);
}

RLYFormController::RLYFormController(UITableViewStyle style, std::string title, std::string rightButtonTitle)
    : UITableViewController(style) {
    setTitle(title);
    // Cancel goes to "cancel", which only closes the form; the delegate hears nothing.
    navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemCancel, this, "cancel"));
    navigationItem()->setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>(rightButtonTitle, UIBarButtonItemStyleDone, this, "validateForm"));
}

void RLYFormController::addSectionHeaderFooter(std::vector<std::shared_ptr<RLYFormFieldSettings>> rows,
                                               std::optional<std::string> header, std::optional<std::string> footer) {
    // Only the first section sets labelWidth_; later sections keep that width.
    bool first = sections_.empty();
    sections_.push_back({std::move(rows), std::move(header), std::move(footer)});
    if (!first) return;
    auto font = UIFont::boldSystemFontOfSize(kLabelFontSize);
    labelWidth_ = 0;
    // Switch rows and null rows are skipped. For example, text labels 60 and 45 points wide give
    // 60, however wide a switch row's label is.
    for (const auto& row : sections_.front().rows)
        if (row && (row->type() == RLYFormFieldTypeText || row->type() == RLYFormFieldTypePassword))
            labelWidth_ = std::max(labelWidth_, double(sizeWithFont(row->label(), *font).width));
}

std::shared_ptr<RLYFormFieldSettings> RLYFormController::rowSettingsForIndexPath(const NSIndexPath& indexPath) const {
    // An out-of-range index gives null, so the cell shows an empty label and no value.
    if (indexPath.section() < 0 || size_t(indexPath.section()) >= sections_.size()) return nullptr;
    const auto& rows = sections_[size_t(indexPath.section())].rows;
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= rows.size()) return nullptr;
    return rows[size_t(indexPath.row())];
}

void RLYFormController::validateForm() {
    // Holds the form while the delegate runs, since the delegate may close it.
    auto keep = self<RLYFormController>();
    // Resigning the active field first hides the keyboard before the delegate is asked.
    if (auto* field = activeField_.get()) field->resignFirstResponder();
    // The local copy keeps the delegate alive through the call even if delegate_ is reset
    // meanwhile.
    if (auto delegate = delegate_) delegate->performSelectorWithObject(validateSelector_, Value(keep));
}

void RLYFormController::saveForm() {
    auto keep = self<RLYFormController>();
    // The save selector is sent before close. close only asks the presenter, and viewDidDisappear
    // later drops the delegate.
    if (auto delegate = delegate_) delegate->performSelectorWithObject(saveSelector_, Value(keep));
    close();
}

void RLYFormController::close() { RLY::currentHelper()->hideCurrentViewControllerAnimated(true); }

std::map<std::string, std::string> RLYFormController::formValuesForSection(int64_t section) {
    std::map<std::string, std::string> out;
    if (section < 0 || size_t(section) >= sections_.size()) return out;
    const auto& rows = sections_[size_t(section)].rows;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row]) continue;
        const std::string& key = rows[row]->key();
        std::shared_ptr<RLYFormFieldCell> cell;
        // Before the view loads there are no cells, so only values_ is read.
        if (isViewLoaded())
            cell = std::dynamic_pointer_cast<RLYFormFieldCell>(
                tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(int64_t(row), section)));
        // A visible cell counts only while it still shows this row's key. Otherwise the kept value
        // is used, and a row with neither is left out.
        if (cell && cell->settings() && cell->settings()->key() == key) {
            // When two rows in a section share a key, the later row's value wins.
            out[key] = cell->getValue();
        } else if (auto kept = values_.find(key); kept != values_.end()) {
            out[key] = kept->second;
        }
    }
    return out;
}

int64_t RLYFormController::numberOfSectionsInTableView(UITableView*) { return int64_t(sections_.size()); }

int64_t RLYFormController::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    if (section < 0 || size_t(section) >= sections_.size()) return 0;
    return int64_t(sections_[size_t(section)].rows.size());
}

std::shared_ptr<UITableViewCell> RLYFormController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                 const NSIndexPath& indexPath) {
    // Every row uses one identifier, so a reused cell may come from any row.
    auto cell = std::dynamic_pointer_cast<RLYFormFieldCell>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<RLYCustomFormFieldCell>(UITableViewCellStyleDefault, kCellIdentifier);
        // A new cell gets the form so its text field can use the form as delegate and hand back
        // its value when it leaves.
        cell->setForm(this);
    } else if (cell->settings() && !cell->settings()->key().empty()) {
        // Saves the reused cell's old value before rebinding, so an edit scrolled off screen is
        // kept. Cells with no key save nothing.
        values_[cell->settings()->key()] = cell->getValue();
    }
    auto settings = rowSettingsForIndexPath(indexPath);
    cell->setSettings(settings);
    cell->setLabelWidth(labelWidth_);
    cell->textLabel()->setText(settings ? settings->label() : "");
    std::optional<std::string> value;
    if (settings) {
        // A kept value wins over the start value: a start of "" edited to "abc" shows "abc" again
        // after scrolling back.
        if (auto kept = values_.find(settings->key()); kept != values_.end()) value = kept->second;
        else value = settings->start();
    }
    // A row without settings gets no value, which empties the field.
    cell->setValue(value);
    return cell;
}

std::optional<std::string> RLYFormController::tableViewTitleForHeaderInSection(UITableView*, int64_t section) {
    if (section < 0 || size_t(section) >= sections_.size()) return std::nullopt;
    return sections_[size_t(section)].header;
}

std::optional<std::string> RLYFormController::tableViewTitleForFooterInSection(UITableView*, int64_t section) {
    if (section < 0 || size_t(section) >= sections_.size()) return std::nullopt;
    return sections_[size_t(section)].footer;
}

bool RLYFormController::textFieldShouldReturn(UITextField*) {
    // The return key validates just as the right button does.
    validateForm();
    return true;
}

// Held weakly, so the field can go away with its cell.
void RLYFormController::textFieldDidBeginEditing(UITextField* textField) { activeField_ = textField; }

void RLYFormController::viewDidAppear(bool animated) {
    UITableViewController::viewDidAppear(animated);
    // Auto-select acts only when the first section has at least one row.
    if (!autoSelect_ || sections_.empty() || sections_.front().rows.empty()) return;
    auto table = tableView();
    // Lays out first so row 0's cell exists before it is selected. Selecting that cell focuses its
    // text field.
    table->layoutIfNeeded();
    table->selectRowAtIndexPathAnimatedScrollPosition(NSIndexPath::indexPathForRowInSection(0, 0), false,
                                                      UITableViewScrollPositionNone);
}

void RLYFormController::viewDidDisappear(bool animated) {
    UITableViewController::viewDidDisappear(animated);
    // Tells the presenter the form has gone before the delegate is released.
    RLY::currentHelper()->viewWasDismissed();
    // A form is shown once: letting the delegate go here ends the hold between a
    // sharer and the form it shows.
    delegate_.reset();
}
