/*
 * Drives the confirm-order form. The QDXOrderConfirmModel, made lazily from the purchase info,
 * feeds QDXCreateOrderDataSource and QDXCreateOrderDelegate. Tapping a row pushes a chooser onto
 * the step navigation, and currentSelectObject_ remembers which node that chooser edits. The
 * chooser's answer, coming back through the select delegate or a registered selector, updates that
 * node or the model, then the table is rebuilt and the chooser popped. Confirming validates the
 * model and sends a QDXOrderSubmitModel. Once orders exist, their ids are kept, and later taps
 * only ask whether they are paid and then hand them to payment. Failed form loads get their button
 * text and action from the error's flags and sub-message.
 */
#include "QDXCreateOrderViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCascade.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeLabel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeLink.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeRadio.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeSelect.h"
#include "Libraries/QDXScreens/Order/QDXContactPhoneNumber.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectViewController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderDateSelectorController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderMultiSelectViewController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderNodeItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Controllers/WebController.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "QDCreateOrderTipView.h"
#include "QDXCreateOrderAddressInfoItem.h"
#include "QDXCreateOrderDelegate.h"
#include "QDXCreateOrderDeliveryInfoItem.h"

namespace {

// The chooser type of a date input: from the format of its first time validator (exact
// class), "yyyy-MM-dd HH:mm" (and anything else) both rows, "yyyy-MM-dd" the day, "HH:mm" the time.
int32_t createOrderDateSelectorType(const QDCreateTradeNodeTypeInput& input) {
    // Only the first time validator is looked at: whatever its format is, the function returns
    // inside this loop on the first one it meets.
    for (const auto& validator : input.validator) {
        if (!validator || validator->getClass() != QDCreateTradeValidatorTime::staticClass()) continue;
        // The exact-class check just above lets this cast go unchecked.
        const auto& format = static_cast<const QDCreateTradeValidatorTime&>(*validator).format;
        if (QDDataItem::equals(format, QDXCreateOrderDateSelectorController::kDayFormat))
            return QDXCreateOrderDateSelectorController::kDateType;
        if (QDDataItem::equals(format, QDXCreateOrderDateSelectorController::kTimeFormat))
            return QDXCreateOrderDateSelectorController::kTimeType;
        return QDXCreateOrderDateSelectorController::kDateAndTimeType;
    }
    // A date input with no time validator gets both rows.
    return QDXCreateOrderDateSelectorController::kDateAndTimeType;
}

// checked marks the row that is the current choice when the list opens.
std::shared_ptr<QDXCreateOrderSelectItem> createOrderChoiceRow(std::string text, bool checked) {
    auto row = QDXCreateOrderSelectItem::itemWithText(std::move(text));
    row->setChecked(checked);
    return row;
}

// Matches the exact class only, so a subclass gives nullptr, unlike dynamic_pointer_cast.
template <class T>
std::shared_ptr<T> createOrderNodeOfExactClass(const std::shared_ptr<NSObject>& object) {
    return object && object->getClass() == T::staticClass() ? std::static_pointer_cast<T>(object) : nullptr;
}

}  // namespace

// Registers the methods other objects call by name. The strings must match the selectors handed
// out in this file: "addressManageBtnClicked:", "finishCheckBoxSelect:" and
// "confirmButtonClicked:" for buttons, and "controllerBack" and "createNewAddress" from
// selectorForError.
QD_REGISTER_CLASS(QDXCreateOrderViewController, b) {
    b.initializer("initWithCreateOrderData:", &QDXCreateOrderViewController::initWithCreateOrderData);
    b.selector("textFieldDidBeginEditing:forObject:", &QDXCreateOrderViewController::textFieldDidBeginEditingForObject);
    b.selector("textFieldDidEndEditing:forObject:", &QDXCreateOrderViewController::textFieldDidEndEditingForObject);
    b.selector("switchButtonClicked:forObject:", &QDXCreateOrderViewController::switchButtonClickedForObject);
    b.selector("showContactPhonePickerInTextField:forObject:",
               &QDXCreateOrderViewController::showContactPhonePickerInTextFieldForObject);
    b.selector("didSelectCreateOrderObject:atIndexPath:", &QDXCreateOrderViewController::didSelectCreateOrderObjectAtRow);
    b.selector("finishCheckBoxSelect:", &QDXCreateOrderViewController::finishCheckBoxSelect);
    b.selector("confirmButtonClicked:", &QDXCreateOrderViewController::confirmButtonClicked);
    b.selector("controllerBack", &QDXCreateOrderViewController::controllerBack);
    b.selector("createNewAddress", &QDXCreateOrderViewController::createNewAddress);
    b.selector("addressManageBtnClicked:", &QDXCreateOrderViewController::addressManageBtnClicked);
    b.selector("removeBookView", &QDXCreateOrderViewController::removeBookView);
}

QDXCreateOrderViewController::QDXCreateOrderViewController(UITableViewStyle style) : QDTableViewController(style) {
    // With variable heights, the table asks each cell for its own row height.
    setVariableHeightRows(true);
}

QDXCreateOrderViewController::~QDXCreateOrderViewController() {
    // Unhooks this screen from the submit model and the notification center, so neither calls back
    // into a destroyed screen.
    if (submitModel_) submitModel_->removeDelegate(this);
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<QDXCreateOrderViewController> QDXCreateOrderViewController::initWithCreateOrderData(
    std::shared_ptr<QDCreateTradeInfo> createOrderInfo) {
    // Only stores the purchase; the model and the data source are made on first use.
    auto screen = std::make_shared<QDXCreateOrderViewController>(UITableViewStylePlain);
    screen->createOrderInfo_ = std::move(createOrderInfo);
    return screen;
}

const std::shared_ptr<QDXOrderConfirmModel>& QDXCreateOrderViewController::createOrderModel() {
    // Made on first call from createOrderInfo_ and kept for the screen's life; the data source,
    // the choosers and confirming all share this one model.
    if (!createOrderModel_) createOrderModel_ = std::make_shared<QDXOrderConfirmModel>(createOrderInfo_);
    return createOrderModel_;
}

const std::shared_ptr<QDXCreateOrderDataSource>& QDXCreateOrderViewController::createOrderDataSource() {
    if (!createOrderDataSource_) {
        createOrderDataSource_ = std::make_shared<QDXCreateOrderDataSource>();
        // The data source gets the model before the controller; the controller is the one its
        // input, switch and check-code cells report to.
        createOrderDataSource_->setModel(createOrderModel());
        createOrderDataSource_->setController(this);
    }
    return createOrderDataSource_;
}

const std::shared_ptr<QDCreateOrderTipView>& QDXCreateOrderViewController::tipView() {
    // Sized to the table's width on first use; showErrorMessageInFooterView sets the frame again
    // each time the tip is shown.
    if (!tipView_) tipView_ = std::make_shared<QDCreateOrderTipView>(CGRectMake(0, 0, tableView()->bounds().size.width, kTipHeight));
    return tipView_;
}

// ---------------------------------------------------------------- view life

void QDXCreateOrderViewController::loadView() {
    QDTableViewController::loadView();
    // The view is clear and the table white with no separators, so the only lines between rows are
    // those the form's own cells and headers draw.
    view()->setBackgroundColor(UIColor::clearColor());
    tableView()->setBackgroundColor(UIColor::whiteColor());
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}

void QDXCreateOrderViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    // Observing starts with the view; viewDidUnload stops it, and observeAddressChanges(true)
    // removes any earlier registration first, so a reloaded view never observes twice.
    setAutoresizesForKeyboard(true);
    observeAddressChanges(true);
}

void QDXCreateOrderViewController::viewDidUnload() {
    // Dropping the footer and button here is what makes didLoadModel build them again for a new
    // view.
    tipView_.reset();
    tableFooterView_.reset();
    confirmBuyButton_.reset();
    observeAddressChanges(false);
    QDTableViewController::viewDidUnload();
}

void QDXCreateOrderViewController::observeAddressChanges(bool observe) {
    auto center = NSNotificationCenter::defaultCenter();
    // Removing first makes each call start clean; with observe false it only removes.
    center->removeObserverNameObject(this, kRefreshAllAddressNotification);
    if (!observe) return;
    center->addObserver(self(), kRefreshAllAddressNotification, Value(),
                        [weak = weakSelf<QDXCreateOrderViewController>()](const std::shared_ptr<NSNotification>&) {
                            if (auto screen = weak.lock()) screen->reload();
                        });
}

void QDXCreateOrderViewController::viewWillAppear(bool animated) {
    // The screen becomes the step navigation's delegate only while it is visible, so it hears the
    // pops of its own choosers.
    if (auto navigation = steps()) navigation->setDelegate(WeakDelegate<QDStepNavigationControllerDelegate>(this));
    setDataSource(createOrderDataSource());
    QDTableViewController::viewWillAppear(animated);
}

void QDXCreateOrderViewController::viewWillDisappear(bool animated) {
    // The delegate is cleared only if it is still this screen, so a delegate set by another screen
    // is left in place.
    if (auto navigation = steps(); navigation && navigation->delegate() == this) navigation->setDelegate(nullptr);
    QDTableViewController::viewWillDisappear(animated);
}

std::shared_ptr<UITableViewDelegate> QDXCreateOrderViewController::createDelegate() {
    // Supplies the table delegate that draws the foldable headers.
    return std::make_shared<QDXCreateOrderDelegate>(this);
}

// ---------------------------------------------------------------- step navigation

std::shared_ptr<QDStepNavigationController> QDXCreateOrderViewController::steps() {
    // Null when the screen is not inside a step navigation controller; every editor push and pop
    // then does nothing.
    return UIViewControllerQDStepNavigationController::stepNavigationController(*this);
}

// Does nothing without an editor or a step navigation. The one width is passed as both of the
// content info's first two values.
void QDXCreateOrderViewController::pushEditor(const std::shared_ptr<UIViewController>& editor, float width) {
    auto navigation = steps();
    if (!editor || !navigation) return;
    navigation->pushViewControllerWithContentInfoAnimated(
        editor, std::make_shared<QDStepNavigationContentInfo>(width, width, UIEdgeInsets{}), true);
}

void QDXCreateOrderViewController::popEditor() {
    if (auto navigation = steps()) navigation->popViewControllerAnimated(true);
}

void QDXCreateOrderViewController::controllerBack() { popEditor(); }

void QDXCreateOrderViewController::removeBookView() { popEditor(); }

// Used as the error view's action for the no-address answer.
void QDXCreateOrderViewController::createNewAddress() {
    pushEditor(QDXAddNewAddressViewController::init(), kNewAddressWidth);
}

void QDXCreateOrderViewController::addressManageBtnClicked(const std::shared_ptr<NSObject>&) {
    pushEditor(QDXAddressViewController::init(), kAddressBookWidth);
}

// After any pop, the row of an exact input node is reloaded, so a value set while its editor was
// open shows. Other choosers rebuild the table themselves.
void QDXCreateOrderViewController::stepNavigationControllerDidPopToViewController(
    QDStepNavigationController*, const std::shared_ptr<UIViewController>&) {
    if (createOrderNodeOfExactClass<QDCreateTradeNodeTypeInput>(currentSelectObject_)) reloadRowOfNode(currentSelectObject_);
}

// ---------------------------------------------------------------- table

void QDXCreateOrderViewController::rebuildTable() {
    // Rebuilds the sections from the model, and reloads the table only when a view exists to show
    // them.
    createOrderDataSource()->reArrangeData();
    if (isViewLoaded()) tableView()->reloadData();
}

// Finds the first row that is the node itself or a QDXCreateOrderNodeItem wrapping it, and reloads
// only that row. Nothing happens before the data source exists or when no row matches.
void QDXCreateOrderViewController::reloadRowOfNode(const std::shared_ptr<NSObject>& node) {
    if (!node || !isViewLoaded() || !createOrderDataSource_) return;
    auto& sections = createOrderDataSource_->items();
    for (size_t s = 0; s < sections.size(); ++s) {
        for (size_t r = 0; r < sections[s].size(); ++r) {
            auto row = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(sections[s][r]);
            if (sections[s][r] != node && (!row || row->node() != node)) continue;
            tableView()->reloadRowsAtIndexPathsWithRowAnimation({NSIndexPath(int64_t(s), int64_t(r))},
                                                                UITableViewRowAnimationNone);
            return;
        }
    }
}

void QDXCreateOrderViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                              const NSIndexPath&) {
    std::shared_ptr<NSObject> selected = object;
    // A node row stands for its node, so the branches below see node classes.
    if (auto row = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(object)) selected = row->node();
    if (!selected) return;
    // Stored before any branch, even for rows that open nothing; the chooser callbacks and the pop
    // handler read it to know which node the answer is for.
    currentSelectObject_ = selected;
    const auto& model = createOrderModel();
    const Class kind = selected->getClass();

    auto choiceList = [](const QDText& title) {
        auto list = QDXCreateOrderSelectViewController::initWithStyle(UITableViewStylePlain);
        list->setTitle(QDDataItem::textOrEmpty(title));
        return list;
    };

    // The postage list is built from the first deliverList entry's postages. The postage that is
    // the model's selectedPostage, compared by pointer, is checked.
    if (kind == QDXCreateOrderDeliveryInfoItem::staticClass()) {
        const auto& delivery = model->selectedAddressAndPostage();
        if (!delivery) return;
        auto list = choiceList(std::string(kPostageTitle));
        list->setSelectDelegate(WeakDelegate<QDXCreateOrderSelectDelegate>(this));
        const auto& deliverList = model->createTradeData() ? model->createTradeData()->deliverList
                                                           : std::vector<std::shared_ptr<QDAddressAndPostageModel>>{};
        if (!deliverList.empty() && deliverList.front())
            for (const auto& postage : deliverList.front()->postage)
                if (postage)
                    list->selectDataSource()->items().push_back(createOrderChoiceRow(
                        QDDataItem::textOrEmpty(postage->desc) + ":" + QDDataItem::textOrEmpty(postage->price),
                        postage == model->selectedPostage()));
        pushEditor(list, kEditorWidth);
    } else if (kind == QDXCreateOrderAddressInfoItem::staticClass()) {
        // The address chooser marks the address in use, and its right button calls
        // addressManageBtnClicked: on this screen to open the address book.
        auto chooser = QDXCreateOrderAddressSelectViewController::initWithStyle(UITableViewStylePlain);
        chooser->setTitle(kAddressTitle);
        chooser->setSelectDelegate(WeakDelegate<QDXCreateOrderSelectDelegate>(this));
        chooser->setRightButtonTitle(std::string(kManageAddressTitle));
        chooser->setRightButtonDelegate(this);
        chooser->setRightButtonSelector("addressManageBtnClicked:");
        if (const auto& delivery = model->selectedAddressAndPostage())
            chooser->addressDataSource()->setCurrentSelectAddress(delivery->address);
        pushEditor(chooser, kEditorWidth);
    } else if (auto cascade = createOrderNodeOfExactClass<QDCreateTradeNodeTypeCascade>(selected)) {
        // A cascade opens a list only when isIncompatible() is true; otherwise the tap stops here.
        // The rows are its nextMeta names, with the selected meta checked.
        if (!cascade->isIncompatible()) return;
        auto list = choiceList(cascade->name);
        list->setSelectDelegate(WeakDelegate<QDXCreateOrderSelectDelegate>(this));
        const auto chosen = cascade->selectedMeta();
        for (const auto& entry : cascade->nextMeta)
            if (entry)
                list->selectDataSource()->items().push_back(
                    createOrderChoiceRow(QDDataItem::textOrEmpty(entry->name), entry == chosen));
        pushEditor(list, kEditorWidth);
    } else if (kind == QDCreateTradeNodeTypeSelect::staticClass() || kind == QDCreateTradeNodeTypeRadio::staticClass()) {
        // Select and radio nodes are handled alike through QDCreateTradeSingleChoiceNode; the
        // exact-class test above covers the static cast.
        auto choice = std::static_pointer_cast<QDCreateTradeSingleChoiceNode>(selected);
        auto list = choiceList(choice->name);
        list->setSelectDelegate(WeakDelegate<QDXCreateOrderSelectDelegate>(this));
        const auto chosen = choice->selectedCell();
        for (const auto& cell : choice->cell)
            if (cell)
                list->selectDataSource()->items().push_back(
                    createOrderChoiceRow(QDDataItem::textOrEmpty(cell->name), cell == chosen));
        pushEditor(list, kEditorWidth);
    } else if (auto label = createOrderNodeOfExactClass<QDCreateTradeNodeTypeLabel>(selected)) {
        // A label opens a list only when its feature has description lines. Each line is shown
        // unchecked, and picking one changes no node, only rebuilds and pops.
        auto feature = std::dynamic_pointer_cast<QDCreateTradeFeatureLabel>(label->feature());
        if (!feature || feature->desc.empty()) return;
        auto list = choiceList(label->name);
        list->setSelectDelegate(WeakDelegate<QDXCreateOrderSelectDelegate>(this));
        for (const auto& line : feature->desc) list->selectDataSource()->items().push_back(createOrderChoiceRow(line, false));
        pushEditor(list, kEditorWidth);
    } else if (auto input = createOrderNodeOfExactClass<QDCreateTradeNodeTypeInput>(selected)) {
        auto feature = std::dynamic_pointer_cast<QDCreateTradeFeatureInput>(input->feature());
        // Only inputStyle() 2 opens the date chooser, whose rows come from the input's time
        // format; other input styles return here.
        if (!feature || feature->inputStyle() != 2) return;
        auto chooser = QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(
            createOrderDateSelectorType(*input), input);
        pushEditor(chooser, kEditorWidth);
    } else if (auto checkbox = createOrderNodeOfExactClass<QDCreateTradeNodeTypeCheckbox>(selected)) {
        auto list = QDXCreateOrderMultiSelectViewController::initWithStyle(UITableViewStylePlain);
        list->setTitle(QDDataItem::textOrEmpty(checkbox->name));
        list->setRightButtonTitle(std::string(kFinishTitle));
        list->setRightButtonDelegate(this);
        // The Finish button sends finishCheckBoxSelect: with the chosen indices; the rows
        // themselves do not report each tap here.
        list->setRightButtonSelector("finishCheckBoxSelect:");
        const auto& chosen = checkbox->selectedCells();
        // Indices of the cells already chosen, matched by pointer, so the multi-select list starts
        // with them marked.
        std::vector<int64_t> chosenRows;
        const auto& cells = checkbox->cell();
        for (size_t i = 0; i < cells.size(); ++i) {
            const bool checked = std::find(chosen.begin(), chosen.end(), cells[i]) != chosen.end();
            if (checked) chosenRows.push_back(int64_t(i));
            list->selectDataSource()->items().push_back(
                createOrderChoiceRow(cells[i] ? QDDataItem::textOrEmpty(cells[i]->name) : std::string(), checked));
        }
        list->setSelectedItems(std::move(chosenRows));
        pushEditor(list, kEditorWidth);
    } else if (auto link = createOrderNodeOfExactClass<QDCreateTradeNodeTypeLink>(selected)) {
        auto navigation = steps();
        // A link opens a web page through a plain push, not pushEditor, so no editor width is
        // given.
        if (navigation) navigation->pushViewControllerAnimated(WebController::initWithURL(QDDataItem::textOrEmpty(link->url)), true);
    }
}

// ---------------------------------------------------------------- choices

void QDXCreateOrderViewController::didSelectCreateOrderObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                         const NSIndexPath& indexPath) {
    const auto& model = createOrderModel();
    const auto& current = currentSelectObject_;
    const Class kind = current ? current->getClass() : nullptr;
    // A negative row becomes SIZE_MAX, so every bound check below rejects it.
    const size_t row = indexPath.row() < 0 ? SIZE_MAX : size_t(indexPath.row());

    if (kind == QDXCreateOrderDeliveryInfoItem::staticClass()) {
        // The index points into the current delivery's postage list: row 1 selects postage[1].
        if (const auto& delivery = model->selectedAddressAndPostage(); delivery && row < delivery->postage.size())
            model->setSelectedPostage(delivery->postage[row]);
    } else if (kind == QDXCreateOrderAddressInfoItem::staticClass()) {
        auto chosen = std::dynamic_pointer_cast<QDXCreateOrderAddressSelectItem>(object);
        const auto& delivery = model->selectedAddressAndPostage();
        const QDText inUse = delivery && delivery->address ? delivery->address->deliverId : std::nullopt;
        // Only a different deliverId changes anything; the model is then told the new address and
        // reload() loads the form again.
        if (chosen && chosen->deliverId() != inUse) {
            model->setSelectedAddressId(chosen->deliverId());
            reload();
        }
    } else if (auto cascade = createOrderNodeOfExactClass<QDCreateTradeNodeTypeCascade>(current)) {
        // The index picks the cascade's next meta, so row 0 selects nextMeta[0].
        if (row < cascade->nextMeta.size()) cascade->setSelectedMeta(cascade->nextMeta[row]);
    } else if (kind == QDCreateTradeNodeTypeSelect::staticClass() || kind == QDCreateTradeNodeTypeRadio::staticClass()) {
        auto choice = std::static_pointer_cast<QDCreateTradeSingleChoiceNode>(current);
        if (row < choice->cell.size()) {
            const auto& cell = choice->cell[row];
            // Tapping the current choice clears it: with cell[1] chosen, row 1 sets no cell and
            // row 2 sets cell[2].
            choice->setSelectedCell(cell == choice->selectedCell() ? nullptr : cell);
        }
    }
    // Every answer ends with a rebuild and a pop, even when it matched no branch or changed
    // nothing.
    rebuildTable();
    popEditor();
}

// Indices that are out of range or negative are skipped, and the cells are kept in the order of
// the indices given; a repeated index adds its cell twice. The chooser is popped even when the
// current node is not a checkbox.
void QDXCreateOrderViewController::finishCheckBoxSelect(const Value& indexes) {
    if (auto checkbox = createOrderNodeOfExactClass<QDCreateTradeNodeTypeCheckbox>(currentSelectObject_)) {
        QDCreateTradeNodes chosen;
        const auto& cells = checkbox->cell();
        if (const auto& list = indexes.arrayPtr())
            for (const auto& index : *list) {
                const int64_t i = index.integerValue();
                if (i >= 0 && size_t(i) < cells.size()) chosen.push_back(cells[size_t(i)]);
            }
        checkbox->setSelectedCells(std::move(chosen));
    }
    popEditor();
    rebuildTable();
}

void QDXCreateOrderViewController::didSelectCreateOrderObjectAtRow(const std::shared_ptr<NSObject>& object, int64_t row) {
    // The row-only form of the selector, treated as section 0.
    didSelectCreateOrderObjectAtIndexPath(object, NSIndexPath(0, row));
}

// ---------------------------------------------------------------- rows

void QDXCreateOrderViewController::textFieldDidBeginEditingForObject(const std::shared_ptr<UITextField>& field,
                                                                     const std::shared_ptr<QDCreateTradeNodeType>& node) {
    // The field is kept so confirming, the contact picker and dragging can make it give up the
    // keyboard; the node becomes the current object.
    currentTextField_ = field;
    currentSelectObject_ = node;
}

void QDXCreateOrderViewController::textFieldDidEndEditingForObject(const std::shared_ptr<UITextField>& field,
                                                                   const std::shared_ptr<QDCreateTradeNodeType>& node) {
    // Only exact input nodes store the field's text, written as the editing ends.
    if (auto input = createOrderNodeOfExactClass<QDCreateTradeNodeTypeInput>(node); input && field)
        input->value = field->text();
}

void QDXCreateOrderViewController::switchButtonClickedForObject(const std::shared_ptr<UISwitch>& button,
                                                                const std::shared_ptr<QDCreateTradeNodeType>& node) {
    auto checkButton = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(node);
    if (!button || !checkButton) return;
    // The model decides what the switch changes, and the rebuild shows any rows that appear or go
    // away as a result.
    createOrderModel()->checkButtonNodeSelected(checkButton, button->isOn());
    rebuildTable();
}

void QDXCreateOrderViewController::showContactPhonePickerInTextFieldForObject(
    const std::shared_ptr<UITextField>&, const std::shared_ptr<QDCreateTradeNodeType>& node) {
    // The keyboard goes away first, and the node is remembered so the picked number lands in it.
    if (currentTextField_) currentTextField_->resignFirstResponder();
    currentSelectObject_ = node;
    auto picker = ABPeoplePickerNavigationController::init();
    picker->setPeoplePickerDelegate(WeakDelegate<ABPeoplePickerNavigationControllerDelegate>(this));
    pushEditor(picker, kEditorWidth);
}

void QDXCreateOrderViewController::checkCodeDidBeginEditing(UITextField* textField) {
    // Kept like any row's field, so the check-code field is also resigned before confirming.
    currentTextField_ = textField ? textField->self<UITextField>() : nullptr;
}

void QDXCreateOrderViewController::checkCodeDidEndEditing(UITextField* textField) {
    const auto& form = createOrderModel()->createTradeData();
    // The code typed is stored on the form's extInfo when editing ends, and only when there is a
    // form with extInfo.
    if (textField && form && form->extInfo) form->extInfo->setCheckCodeValue(textField->text());
}

void QDXCreateOrderViewController::peoplePickerNavigationControllerDidCancel(ABPeoplePickerNavigationController*) {
    popEditor();
}

bool QDXCreateOrderViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
    ABPeoplePickerNavigationController*, const std::shared_ptr<ABPerson>&) {
    // Returning true lets the picker go on to the person's properties.
    return true;
}

bool QDXCreateOrderViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
    ABPeoplePickerNavigationController*, const std::shared_ptr<ABPerson>& person, ABPropertyID property,
    ABMultiValueIdentifier identifier) {
    // Without a plain number from the chosen property, false keeps the picker open on the person.
    auto number = QDXContactPhoneNumber::plainNumberOfPersonPropertyIdentifier(person, property, identifier);
    if (!number) return false;
    if (auto input = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(currentSelectObject_)) {
        // The number goes into the remembered input node, its row is reloaded, and the picker is
        // popped; false stops the picker's own action.
        input->value = std::move(number);
        reloadRowOfNode(input);
    }
    popEditor();
    return false;
}

// ---------------------------------------------------------------- confirm

void QDXCreateOrderViewController::confirmButtonClicked(const std::shared_ptr<NSObject>&) {
    // Resigning first ends editing, so the field's text is stored in its node before the model is
    // checked.
    if (currentTextField_) currentTextField_->resignFirstResponder();
    if (!createdOrderIds_.empty()) {
        // The orders exist already: pay for them (unless they are paid), never create them again.
        showErrorMessageInFooterView(std::nullopt);
        askWhetherCreatedOrdersArePaid();
        return;
    }
    // Taps while the submit request is loading are ignored.
    if (submitModel_ && submitModel_->isLoading()) return;
    const auto& model = createOrderModel();
    std::optional<std::string> message;
    // A legal form sends the order and leaves message empty, which clears the tip. An illegal one
    // shows the model's invalid reason, or an empty tip when the model gives none.
    if (model->checkIfAllParamsLegal()) {
        QDXPage::ctrlClickedOnPage(kConfirmControlName, Value(kPageName));
        QDProgressHUDHelper::sharedHUDHelper()->showLoadingInWindowOfScreenWithText(*this, kCreatingText);
        if (!submitModel_) {
            // The submit model is made once and reused for every later submit of the same form.
            submitModel_ = std::make_shared<QDXOrderSubmitModel>(model);
            // The aliasing shared_ptr shares ownership with self() while pointing at the
            // ModelDelegate part of this screen.
            submitModel_->addDelegate(std::shared_ptr<ModelDelegate>(self(), static_cast<ModelDelegate*>(this)));
        }
        // Sends the submit; the answer arrives through modelDidFinishLoad or
        // modelDidFailLoadWithError.
        submitModel_->loadMore(URLRequestCachePolicyDefault, false);
    } else if (const auto& invalid = model->invalidInfo()) {
        message = invalid->invalidReasonDescription();
    } else {
        message = std::string();
    }
    showErrorMessageInFooterView(message);
}

void QDXCreateOrderViewController::showErrorMessageInFooterView(const std::optional<std::string>& message) {
    // Does nothing until didLoadModel has made the footer and the button.
    if (!tableFooterView_ || !confirmBuyButton_) return;
    CGRect footer = tableFooterView_->frame();
    CGRect button = confirmBuyButton_->frame();
    // The button is centred horizontally in the footer's current width each time.
    button.origin.x = (footer.size.width - kConfirmButtonSize.width) / 2;
    if (message) {
        // With a message, the footer grows to kFooterHeightWithTip, the tip sits at its top, and
        // the button moves right under the tip.
        footer.size.height = kFooterHeightWithTip;
        tableFooterView_->setFrame(footer);
        auto tip = tipView();
        tip->setFrame(CGRectMake(0, 0, footer.size.width, kTipHeight));
        tip->setPromptViewString(*message);
        tableFooterView_->addSubview(tip);
        button.origin.y = CGRectGetMaxY(tip->frame());
    } else {
        // Without a message, the footer returns to kFooterHeight, the tip is removed, and the
        // button goes back to kConfirmButtonTop.
        footer.size.height = kFooterHeight;
        tableFooterView_->setFrame(footer);
        if (tipView_) tipView_->removeFromSuperview();
        button.origin.y = kConfirmButtonTop;
    }
    confirmBuyButton_->setFrame(button);
    // Setting the footer again makes the table take its new height.
    tableView()->setTableFooterView(tableFooterView_);
}

void QDXCreateOrderViewController::didLoadModel(bool firstTime) {
    QDTableViewController::didLoadModel(firstTime);
    // A table with no sections, such as after a failed load, gets no footer or confirm button.
    if (!createOrderDataSource_ || createOrderDataSource_->numberOfSectionsInTableView(tableView().get()) == 0) return;
    const double width = tableView()->bounds().size.width;
    if (!tableFooterView_) {
        tableFooterView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kFooterHeight));
        tableFooterView_->setBackgroundColor(UIColor::clearColor());
        tableFooterView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    }
    if (!confirmBuyButton_) {
        confirmBuyButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        confirmBuyButton_->setFrame(CGRect{{(width - kConfirmButtonSize.width) / 2, kConfirmButtonTop}, kConfirmButtonSize});
        confirmBuyButton_->setTitleForState(kConfirmTitle, UIControlStateNormal);
        confirmBuyButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
        // The background image is used only if it is in the cache; it is stretched with
        // kConfirmButtonCaps.
        if (auto image = URLImageResponse::cachedImageForURL(kConfirmImageURL))
            confirmBuyButton_->setBackgroundImageForState(UIImageResizable::qdResizableImageWithCapInsets(*image, kConfirmButtonCaps),
                                                          UIControlStateNormal);
        confirmBuyButton_->addTargetActionForControlEvents(this, "confirmButtonClicked:", UIControlEventTouchUpInside);
    }
    // Adding the same button again after each load is harmless and brings it back if the footer
    // was made anew.
    tableFooterView_->addSubview(confirmBuyButton_);
    tableView()->setTableFooterView(tableFooterView_);
}

void QDXCreateOrderViewController::orderCreated() {
    showErrorMessageInFooterView(std::nullopt);
    // The HUD shown at confirm goes away after kIndicatorHideDelay, and any earlier tip is
    // cleared.
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(kIndicatorHideDelay);
    const auto& result = submitModel_->createOrderResult();
    createdOrderIds_.clear();
    if (result)
        for (const auto& id : result->coinwellOrderIdArray()) createdOrderIds_.push_back(id);
    createdNextUrl_ = result ? result->nextUrl : std::nullopt;
    createdTradeId_.reset();
    if (result && result->bizOrderId) {
        // Only the part of bizOrderId before the first comma is used: "123,456" gives "123", and
        // "" or ",456" gives no trade id.
        const std::string first = result->bizOrderId->substr(0, result->bizOrderId->find(','));
        if (!first.empty()) createdTradeId_ = first;
    }
    // Whether helpPay was chosen is read now from the form, because the payment later goes a
    // different way for it.
    createdWithHelpPay_ = createOrderDataSource()->userSelectHelpPay();
    handOverCreatedOrders();
}

void QDXCreateOrderViewController::askWhetherCreatedOrdersArePaid() {
    // Only one status request runs at a time; further taps wait for its answer.
    if (paidQuestion_) return;  // asked already; the answer decides
    // Without a trade id the paid state cannot be asked, so the orders go straight to payment.
    if (!createdTradeId_) {
        handOverCreatedOrders();
        return;
    }
    auto request = VOXRequest::requestWithMethod(kTradeStateMethod);
    request->addParam(Value(*createdTradeId_), "tid");
    request->addParam(Value("status"), "fields");
    // The blocks hold a weak reference, so a closed screen is not kept alive or called.
    auto weak = weakSelf<QDXCreateOrderViewController>();
    request->setSuccessBlock([weak](const std::shared_ptr<VOXRequest>& done) {
        auto self = weak.lock();
        if (!self) return;
        self->paidQuestion_.reset();
        // Reads trade.status from the JSON answer; a missing status becomes empty text and counts
        // as unpaid.
        const std::string status = done->responseJSON()["trade"]["status"].asString().value_or("");
        const int64_t module = tradesModuleOfPaidStatus(status);
        if (module == 0) self->handOverCreatedOrders();
        else self->showCreatedOrdersPaid(module);
    });
    // Not known to be paid: the payment tells.
    request->setFailBlock([weak](const std::shared_ptr<VOXRequest>&) {
        auto self = weak.lock();
        if (!self) return;
        self->paidQuestion_.reset();
        self->handOverCreatedOrders();
    });
    // Stored before sending, and cleared in both blocks so the next tap can ask again.
    paidQuestion_ = request;
    request->sendRequest();
}

// Maps a paid status to the trades module to open; any other status, empty included, gives 0,
// which means the orders still need paying.
int64_t QDXCreateOrderViewController::tradesModuleOfPaidStatus(const std::string& status) {
    if (status == "WAIT_SELLER_SEND_GOODS") return kTradesToSendModule;
    if (status == "WAIT_BUYER_CONFIRM_GOODS" || status == "TRADE_BUYER_SIGNED") return kTradesToConfirmModule;
    if (status == "TRADE_FINISHED") return kTradesFinishedModule;
    return 0;
}

void QDXCreateOrderViewController::showCreatedOrdersPaid(int64_t module) {
    // The alert has no delegate; the jump to the trades module and the list reload happen at once,
    // not on its button.
    auto alert = std::make_shared<UIAlertView>(kPaidTitle, kPaidMessage, WeakDelegate<UIAlertViewDelegate>(),
                                               kPaidButton, std::vector<std::string>{});
    alert->show();
    if (auto main = QDXVozContainerHelper::mainViewController())
        main->performSelectorWithObject("gotoModulePageWithType:", Value(module));
    QDXCoinwellUtility::sharedCoinwellUtility()->_notifyToReloadTradeList();
}

void QDXCreateOrderViewController::handOverCreatedOrders() {
    Array orderIds;
    for (const auto& id : createdOrderIds_) orderIds.push_back(Value(id));
    auto screen = self<UIViewController>();
    // With helpPay, the orders go to payment through the next URL from the result; otherwise
    // through the plain path. Each call passes its own flag.
    if (createdWithHelpPay_)
        QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlFortiva(orderIds, screen, createdNextUrl_, false);
    else
        QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerFortiva(orderIds, screen, true);
}

// ---------------------------------------------------------------- model events

void QDXCreateOrderViewController::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    // Submit loads do not reach the base class, so the table's loading state follows only the form
    // model.
    if (submitModel_ && model == submitModel_) return;
    QDTableViewController::modelDidStartLoad(model);
}

void QDXCreateOrderViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    if (submitModel_ && model == submitModel_) {
        // A finished submit means the orders exist; the form stays on screen.
        orderCreated();
        return;
    }
    QDTableViewController::modelDidFinishLoad(model);
    // A message about the form as it was does not apply to the form loaded now.
    showErrorMessageInFooterView(std::nullopt);
}

void QDXCreateOrderViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                             const std::shared_ptr<NSError>& error) {
    if (submitModel_ && model == submitModel_) {
        // createdOrderIds_ is untouched, so the next tap submits again.
        QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(kIndicatorHideDelay);
        // The server's refusal in its words; a failure on the way in the shared network text.
        showErrorMessageInFooterView(QDXErrorUtility::messageForError(error));
        return;
    }
    QDTableViewController::modelDidFailLoadWithError(model, error);
}

void QDXCreateOrderViewController::modelDidCancelLoad(const std::shared_ptr<Model>& model) {
    if (submitModel_ && model == submitModel_) {
        // A cancelled submit only hides the HUD; the footer keeps whatever it showed.
        QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(kIndicatorHideDelay);
        return;
    }
    QDTableViewController::modelDidCancelLoad(model);
}

// ---------------------------------------------------------------- error view

namespace {
// The form load's answer that the buyer has no address (any more).
bool createOrderNoAddressError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // The sub_msg must equal kNoAddressCode exactly.
    return response && QDDataItem::equals(response->sub_msg(), QDXCreateOrderDataSource::kNoAddressCode);
}
}  // namespace

// Checks run in order, session, relogin, network, no address, then back; selectorForError gives
// the action the button calls.
std::string QDXCreateOrderViewController::actionButtonTitleForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (response && response->isSessinInvalid()) return kRefreshButtonTitle;
    if (response && response->isNeedReloginByUser()) return kLogInAgainButtonTitle;
    if (response && response->isNetworkError()) return kReloadButtonTitle;
    if (createOrderNoAddressError(error)) return kNewAddressButtonTitle;
    return kBackButtonTitle;
}

bool QDXCreateOrderViewController::keepsRowsOnError(const std::shared_ptr<NSError>& error) {
    // A form loaded again after the last address went names an address that is no more.
    return !createOrderNoAddressError(error);
}

// Checks run in order: a non-response goes back; relogin logs in; network or session reloads; no
// address pushes the new-address editor; everything else pops through controllerBack.
std::string QDXCreateOrderViewController::selectorForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return "controllerBack";
    if (response->isNeedReloginByUser()) return "gotoLogin";
    if (response->isNetworkError() || response->isSessinInvalid()) return "reload";
    if (createOrderNoAddressError(error)) return "createNewAddress";
    return "controllerBack";
}
