/*
 * Builds the share menu from the sharers list and the stored exclusions, and moves it between
 * sharing and editing. rebuildTableDataAnimated reads both sections and the stored exclusions
 * afresh on every call and, outside editing, drops the excluded rows. edit and save change the
 * editing state first and then rebuild, so the rebuild sees the new state and animates the hidden
 * rows in or out. While editing, a tap only changes exclusions_; nothing reaches the defaults
 * until save.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYShareMenu.h"

#include <algorithm>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomShareMenuCell.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISwitch.h"

QD_REGISTER_CLASS(RLYShareMenu, b) {
    b.selector("cancel", &RLYShareMenu::cancel);
    b.selector("edit", &RLYShareMenu::edit);
    b.selector("save", &RLYShareMenu::save);
}

// The item starts empty rather than null, and setItem keeps it so; no rows exist until setItem,
// edit or save builds them.
RLYShareMenu::RLYShareMenu(UITableViewStyle style) : UITableViewController(style), item_(std::make_shared<RLYItem>()) {
    setTitle(kTitle);
    navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemCancel, this, "cancel"));
    navigationItem()->setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>(kEditButtonTitle, UIBarButtonItemStyleBordered, this, "edit"));
}

void RLYShareMenu::setItem(std::shared_ptr<RLYItem> item) {
    item_ = item ? std::move(item) : std::make_shared<RLYItem>();
    rebuildTableDataAnimated(false);
}

std::vector<Dictionary> RLYShareMenu::section(const std::string& key) const {
    std::vector<Dictionary> rows;
    Value names = RLY::sharersDictionary()[key];
    // Names that are not strings get no row, and neither do sharers that cannot be made, cannot
    // share or cannot take the item's type.
    for (size_t i = 0; i < names.count(); ++i) {
        if (!names[i].isString()) continue;
        std::string className = names[i].stringValue();
        auto sharer = RLYSharer::sharerOfClass(NSClassFromString(className));
        if (!sharer || !sharer->canShare() || !sharer->canShareType(item_->shareType())) continue;
        rows.push_back(Dictionary{{kClassNameKey, Value(className)}, {kNameKey, Value(sharer->sharerTitle())}});
    }
    // The stable sort keeps list order for titles that compare equal. Example: the titles "b",
    // "A", "c" come out as "A", "b", "c".
    std::stable_sort(rows.begin(), rows.end(), [](const Dictionary& a, const Dictionary& b) {
        return NSString::localizedCaseInsensitiveCompare(a.get(kNameKey).stringValue(), b.get(kNameKey).stringValue()) ==
               NSOrderedAscending;
    });
    return rows;
}

void RLYShareMenu::rebuildTableDataAnimated(bool animated) {
    auto table = tableView();
    // Needed so that taps while editing reach tableViewDidSelectRowAtIndexPath and flip switches.
    table->setAllowsSelectionDuringEditing(true);
    tableData_ = {section("actions"), section("services")};
    Value stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey(RLY::kExcludedKey);
    // A missing or non-dictionary stored value means nothing is hidden.
    exclusions_ = stored.isDictionary() ? *stored.dictionaryPtr() : Dictionary();
    bool editing = table->isEditing();
    // Unanimated while editing, such as setItem during editing, every row is kept, excluded ones
    // included, and the table is not touched.
    if (editing && !animated) return;
    std::vector<NSIndexPath> hidden;
    // Hidden positions are taken from the full lists before filtering, which is where those rows
    // sit in a table being edited. Example: services A, B, C with B excluded give (1, 1); outside
    // editing the list becomes A, C, and row (1, 1) is deleted from a table still showing three
    // rows.
    for (size_t s = 0; s < tableData_.size(); ++s) {
        auto& rows = tableData_[s];
        for (size_t r = 0; r < rows.size(); ++r)
            if (isExcluded(rows[r].get(kClassNameKey).stringValue())) hidden.emplace_back(int64_t(s), int64_t(r));
        if (!editing)
            std::erase_if(rows, [this](const Dictionary& row) { return isExcluded(row.get(kClassNameKey).stringValue()); });
    }
    // Unanimated outside editing, the rows are filtered but the table gets no inserts or deletes.
    if (!animated) return;
    table->beginUpdates();
    if (editing) table->insertRowsAtIndexPathsWithRowAnimation(hidden, UITableViewRowAnimationFade);
    else table->deleteRowsAtIndexPathsWithRowAnimation(hidden, UITableViewRowAnimationFade);
    table->endUpdates();
}

Dictionary RLYShareMenu::rowDataAtIndexPath(const NSIndexPath& indexPath) const {
    // An index path outside the data gives an empty row.
    if (indexPath.section() < 0 || size_t(indexPath.section()) >= tableData_.size()) return Dictionary();
    const auto& rows = tableData_[size_t(indexPath.section())];
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= rows.size()) return Dictionary();
    return rows[size_t(indexPath.row())];
}

void RLYShareMenu::cancel() { RLY::currentHelper()->hideCurrentViewControllerAnimated(true); }

void RLYShareMenu::edit() {
    // Editing is switched on before the rebuild so that isEditing already reads true and the
    // hidden rows are inserted.
    setEditingAnimated(true, true);
    rebuildTableDataAnimated(true);
    navigationItem()->setRightBarButtonItemAnimated(std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemDone, this, "save"),
                                                    true);
}

void RLYShareMenu::save() {
    // This store comes before the rebuild, which reads the exclusions back from the defaults; in
    // the other order the rebuild would undo the user's changes.
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(exclusions_), RLY::kExcludedKey);
    setEditingAnimated(false, true);
    rebuildTableDataAnimated(true);
    navigationItem()->setRightBarButtonItemAnimated(
        std::make_shared<UIBarButtonItem>(kEditButtonTitle, UIBarButtonItemStyleBordered, this, "edit"), true);
}

// ---------------------------------------------------------------- table

int64_t RLYShareMenu::numberOfSectionsInTableView(UITableView*) { return int64_t(tableData_.size()); }

int64_t RLYShareMenu::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    return section >= 0 && size_t(section) < tableData_.size() ? int64_t(tableData_[size_t(section)].size()) : 0;
}

std::optional<std::string> RLYShareMenu::tableViewTitleForHeaderInSection(UITableView* tableView, int64_t section) {
    // A section with no rows gets no header.
    if (tableViewNumberOfRowsInSection(tableView, section) == 0) return std::nullopt;
    if (section == 0) return std::string(kActionsHeader);
    if (section == 1) return std::string(kServicesHeader);
    return std::nullopt;
}

std::shared_ptr<UITableViewCell> RLYShareMenu::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<RLYCustomShareMenuCell>(UITableViewCellStyleDefault, kCellIdentifier);
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    }
    Dictionary row = rowDataAtIndexPath(indexPath);
    cell->textLabel()->setText(row.get(kNameKey).stringValue());
    auto toggle = std::dynamic_pointer_cast<UISwitch>(cell->editingAccessoryView());
    if (!toggle) {
        toggle = std::make_shared<UISwitch>();
        // The switch takes no touches, so a tap selects the row and
        // tableViewDidSelectRowAtIndexPath flips the switch.
        toggle->setUserInteractionEnabled(false);
        cell->setEditingAccessoryView(toggle);
    }
    toggle->setOn(!isExcluded(row.get(kClassNameKey).stringValue()));
    return cell;
}

void RLYShareMenu::tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    // Keeps the menu alive while the helper hides it.
    auto keep = self<RLYShareMenu>();
    std::string className = rowDataAtIndexPath(indexPath).get(kClassNameKey).stringValue();
    if (!tableView->isEditing()) {
        RLYSharer::shareItem(NSClassFromString(className), item_);
        RLY::currentHelper()->hideCurrentViewControllerAnimated(true);
        return;
    }
    auto cell = tableView->cellForRowAtIndexPath(indexPath);
    auto toggle = cell ? std::dynamic_pointer_cast<UISwitch>(cell->editingAccessoryView()) : nullptr;
    if (toggle) {
        // The switch is flipped first, and its new state decides the change: on removes the
        // exclusion, off stores "1" for the class name.
        toggle->setOnAnimated(!toggle->isOn(), true);
        if (toggle->isOn()) exclusions_.remove(className);
        else exclusions_.set(className, Value("1"));
    }
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
}

void RLYShareMenu::viewDidDisappear(bool animated) {
    UITableViewController::viewDidDisappear(animated);
    RLY::currentHelper()->viewWasDismissed();
}
