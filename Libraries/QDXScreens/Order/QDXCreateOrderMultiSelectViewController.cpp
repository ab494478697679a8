/*
 * Multi-choice list. Taps toggle each item's checked mark. The right button gathers the positions
 * of the checked rows and sends them as numbers to its delegate with its selector.
 */
#include "QDXCreateOrderMultiSelectViewController.h"

#include "Libraries/QDUI/Views/QDTableItem.h"
#include "Platform/UIKit/UIButton.h"

QD_REGISTER_CLASS(QDXCreateOrderMultiSelectViewController, b) {
    b.initializer("initWithStyle:", &QDXCreateOrderMultiSelectViewController::initWithStyle);
    b.selector("rightButtonClicked:", &QDXCreateOrderMultiSelectViewController::rightButtonClicked);
}

namespace {
constexpr const char* kMultiSelectRightButtonAction = "rightButtonClicked:";
}  // namespace

std::shared_ptr<QDXCreateOrderMultiSelectViewController> QDXCreateOrderMultiSelectViewController::initWithStyle(
    UITableViewStyle style) {
    return std::make_shared<QDXCreateOrderMultiSelectViewController>(style);
}

void QDXCreateOrderMultiSelectViewController::viewDidLoad() {
    QDXCreateOrderSelectViewController::viewDidLoad();
    // Without a right button nothing is wired, and the checks can then only be toggled.
    if (const auto& button = rightButton()) {
        // Following the UIKit convention, an empty target and action clear the button's existing
        // touch-up handlers. A tap then runs only rightButtonClicked:.
        button->removeTargetActionForControlEvents(nullptr, "", UIControlEventTouchUpInside);
        button->addTargetActionForControlEvents(this, kMultiSelectRightButtonAction, UIControlEventTouchUpInside);
    }
}

void QDXCreateOrderMultiSelectViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                         const NSIndexPath&) {
    // An object that is not a QDTableItem is not toggled, but the table still reloads.
    if (auto item = std::dynamic_pointer_cast<QDTableItem>(object)) item->setChecked(!item->checked());
    tableView()->reloadData();
}

void QDXCreateOrderMultiSelectViewController::rightButtonClicked(const std::shared_ptr<NSObject>&) {
    // Rebuilt from scratch on each press, so repeated presses never pile up positions.
    selectedItems_.clear();
    const auto& rows = selectDataSource()->items();
    // Positions are indices into the data source's items. For example, checked rows 0 and 2 of
    // four give [0, 2].
    for (size_t i = 0; i < rows.size(); ++i)
        if (auto item = std::dynamic_pointer_cast<QDTableItem>(rows[i]); item && item->checked())
            selectedItems_.push_back(int64_t(i));
    auto target = rightButtonDelegate();
    // Without a delegate or selector the positions are still kept in selectedItems_, but nothing
    // is sent.
    if (!target || rightButtonSelector().empty()) return;
    auto keep = weak_from_this().lock();  // the target usually pops this screen
    // The positions travel as one Array of number values, passed as the single argument of the
    // selector.
    Array numbers;
    for (int64_t index : selectedItems_) numbers.push_back(Value(index));
    target->performSelectorWithObject(rightButtonSelector(), Value(std::move(numbers)));
}
