/*
 * Builds a two-level picker. init creates the controller, reads the address book and shows a list
 * of people. A tap on a person goes through selectPerson, which asks the delegate and then pushes
 * a second list of that person's phone numbers. A tap on a number goes through
 * selectPersonPropertyIdentifier, which passes the row index to the delegate as the identifier.
 * Both lists reach the controller through a weak pointer and share one cancel action that only
 * notifies the delegate.
 */
#include "Platform/UIKit/ABPeoplePickerNavigationController.h"

#include <algorithm>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITableViewController.h"

// The two lists of the picker: the people, then one person's phone numbers.
class ABPeoplePickerList : public UITableViewController {
    QD_CLASS(ABPeoplePickerList, UITableViewController)
public:
    // Weak, so the list, which the controller keeps among its view controllers, does not keep its
    // own controller alive.
    std::weak_ptr<ABPeoplePickerNavigationController> picker;
    std::shared_ptr<ABPerson> person;  // nil: the list of people
    std::vector<std::shared_ptr<ABPerson>> people;

    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override {
        return person ? int64_t(person->phones.size()) : int64_t(people.size());
    }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override {
        // Separate reuse identifiers keep the people list's default-style cells and the number
        // list's two-column cells from being swapped between the lists.
        const char* identifier = person ? "ABPeoplePickerNumber" : "ABPeoplePickerPerson";
        auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        if (!cell)
            cell = std::make_shared<UITableViewCell>(person ? UITableViewCellStyleValue2 : UITableViewCellStyleDefault,
                                                     identifier);
        const auto row = size_t(indexPath.row());
        if (person && row < person->phones.size()) {
            cell->textLabel()->setText(ABPerson::localizedLabel(person->phones[row].label));
            if (auto detail = cell->detailTextLabel()) detail->setText(person->phones[row].value);
        } else if (!person && row < people.size()) {
            cell->textLabel()->setText(people[row]->compositeName(ABAddressBook::sortOrdering()));
        }
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override {
        // Deselects first so the row never stays highlighted, even when the controller is gone and
        // nothing else happens.
        tableView->deselectRowAtIndexPathAnimated(indexPath, false);
        auto owner = picker.lock();
        const auto row = size_t(indexPath.row());
        if (!owner) return;
        if (person && row < person->phones.size())
            owner->selectPersonPropertyIdentifier(person, kABPersonPhoneProperty, ABMultiValueIdentifier(row));
        else if (!person && row < people.size())
            owner->selectPerson(people[row]);
    }
};

QD_IMPLEMENT_CLASS(ABPeoplePickerList)
QD_REGISTER_CLASS(ABPeoplePickerNavigationController, b) {
    b.selector("cancel:", &ABPeoplePickerNavigationController::cancel);
}

std::shared_ptr<ABPeoplePickerNavigationController> ABPeoplePickerNavigationController::init() {
    auto picker = std::make_shared<ABPeoplePickerNavigationController>();
    // If the book cannot be created, addressBook_ stays null and people() answers an empty list.
    if (auto book = ABAddressBook::create(); book.ok()) picker->addressBook_ = book.value();
    auto list = std::make_shared<ABPeoplePickerList>();
    list->picker = picker;
    list->people = picker->people();
    list->navigationItem()->setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>(kCancelTitle, UIBarButtonItemStyleBordered, picker.get(), "cancel:"));
    picker->setViewControllersAnimated({list}, false);
    return picker;
}

std::vector<std::shared_ptr<ABPerson>> ABPeoplePickerNavigationController::people() const {
    if (!addressBook_) return {};
    return addressBook_->allPeopleSortedByName(ABAddressBook::sortOrdering());
}

void ABPeoplePickerNavigationController::selectPerson(const std::shared_ptr<ABPerson>& person) {
    if (!person) return;
    auto* delegate = peoplePickerDelegate_.get();
    if (delegate && !delegate->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(this, person)) return;
    // Without the phone property among the displayed ones there is nothing to show, so the tap
    // does nothing.
    if (std::find(displayedProperties_.begin(), displayedProperties_.end(), kABPersonPhoneProperty) ==
        displayedProperties_.end())
        return;
    auto numbers = std::make_shared<ABPeoplePickerList>();
    // shared_from_this needs the controller to be owned by a shared_ptr, as init() makes it.
    numbers->picker = std::static_pointer_cast<ABPeoplePickerNavigationController>(shared_from_this());
    numbers->person = person;
    numbers->setTitle(person->compositeName(ABAddressBook::sortOrdering()));
    numbers->navigationItem()->setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>(kCancelTitle, UIBarButtonItemStyleBordered, this, "cancel:"));
    pushViewControllerAnimated(numbers, true);
}

void ABPeoplePickerNavigationController::selectPersonPropertyIdentifier(const std::shared_ptr<ABPerson>& person,
                                                                        ABPropertyID property,
                                                                        ABMultiValueIdentifier identifier) {
    // The identifier must be a valid index into the person's phones: with three numbers, only 0, 1
    // and 2 reach the delegate.
    if (!person || property != kABPersonPhoneProperty || identifier < 0 || size_t(identifier) >= person->phones.size())
        return;
    if (auto* delegate = peoplePickerDelegate_.get())
        delegate->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(this, person,
                                                                                                      property, identifier);
}

void ABPeoplePickerNavigationController::cancel(const std::shared_ptr<NSObject>&) {
    // The picker stays on screen; the delegate decides what cancelling does.
    if (auto* delegate = peoplePickerDelegate_.get()) delegate->peoplePickerNavigationControllerDidCancel(this);
}
