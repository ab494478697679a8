/*
 * Top-up form for the mobile, game and QQ kinds. The category list, mobile e-card and game/QQ
 * e-card models, the data source, the address-book button and the contact picker are each built on
 * first use, and viewDidUnload drops them all. Tapping a row opens a picker. A picked row is
 * written into the data source and shown as that row's text. confirmAction checks the fields for
 * the current kind and sends one e-card request, while requestingCard_ blocks further taps until
 * the answer or the failure. An answer pushes the matching confirmation screen onto the step
 * navigation. For mobile, an account parse error adds carrier and area rows, and editing the
 * account or picking a contact removes them again.
 */
#include "Libraries/QDXScreens/Charge/QDXChargeViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDXScreens/Charge/QDXGameEcardInfoViewController.h"
#include "Libraries/QDXScreens/Charge/QDXMobileEcardInfoViewController.h"
#include "Libraries/QDXScreens/Charge/QDXQQEcardInfoViewController.h"
#include "Libraries/QDXScreens/Order/QDChargeCatListModel.h"
#include "Libraries/QDXScreens/Order/QDChargeDataSource.h"
#include "Libraries/QDXScreens/Order/QDGameQQEcardModel.h"
#include "Libraries/QDXScreens/Order/QDMobileEcardModel.h"
#include "Libraries/QDXScreens/Order/QDXContactPhoneNumber.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"

// These names make the members callable from the runtime; addressBookButton's tap goes through the
// "addressBookView" selector registered here.
QD_REGISTER_CLASS(QDXChargeViewController, b) {
    b.initializer("init", &QDXChargeViewController::init);
    b.property("type", &QDXChargeViewController::type, &QDXChargeViewController::setType);
    b.selector("addressBookView", &QDXChargeViewController::addressBookView);
    b.selector("removeBookView", &QDXChargeViewController::removeBookView);
    b.selector("deleteMobileSelectCell", &QDXChargeViewController::deleteMobileSelectCell);
}

namespace {

// The kind as decimal text, e.g. 12 becomes "12".
std::string chargeKindText(int32_t type) { return std::to_string(type); }

// A null text and an empty text both count as not chosen.
bool chargeHasText(const QDText& text) { return text && !text->empty(); }

}  // namespace

QDXChargeViewController::~QDXChargeViewController() { leaveModels(); }

void QDXChargeViewController::leaveModels() {
    // The same ModelDelegate pointer each model was registered with; only models already made are
    // touched.
    const ModelDelegate* me = this;
    if (mobileEcardModel_) mobileEcardModel_->removeDelegate(me);
    if (gameQQEcardModel_) gameQQEcardModel_->removeDelegate(me);
    if (chargeCatListModel_) chargeCatListModel_->removeDelegate(me);
}

// ---------------------------------------------------------------- parts

const std::shared_ptr<QDMobileEcardModel>& QDXChargeViewController::mobileEcardModel() {
    return QDModelScreenSupport::modelReportingTo(mobileEcardModel_, *this);
}

const std::shared_ptr<QDGameQQEcardModel>& QDXChargeViewController::gameQQEcardModel() {
    // type_ is read only when the model is first made.
    if (!gameQQEcardModel_) QDModelScreenSupport::modelReportingTo(gameQQEcardModel_, *this)->setType(chargeKindText(type_));
    return gameQQEcardModel_;
}

const std::shared_ptr<QDChargeCatListModel>& QDXChargeViewController::chargeCatListModel() {
    if (!chargeCatListModel_) {
        auto& model = QDModelScreenSupport::modelReportingTo(chargeCatListModel_, *this);
        // The category list is made with has-face-values "1" and the kind text.
        model->setHasFaceValues("1");
        model->setType(chargeKindText(type_));
    }
    return chargeCatListModel_;
}

const std::shared_ptr<QDChargeDataSource>& QDXChargeViewController::chargeDataSource() {
    if (!chargeDataSource_) {
        // Asking for the data source also makes the category list model; the screen becomes the
        // account field's delegate, so the text-field callbacks below reach it.
        chargeDataSource_ = QDChargeDataSource::initWithModel(chargeCatListModel());
        chargeDataSource_->accountTextField()->setDelegate(WeakDelegate<UITextFieldDelegate>(this));
    }
    return chargeDataSource_;
}

const std::shared_ptr<UIButton>& QDXChargeViewController::addressBookButton() {
    // The same image is used for normal and highlighted, with no title.
    if (!addressBookButton_)
        addressBookButton_ = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleSelectorDelegate(
            kAddressBookButtonFrame, kAddressBookImageName, kAddressBookImageName, {}, "addressBookView", this);
    return addressBookButton_;
}

const std::shared_ptr<ABPeoplePickerNavigationController>& QDXChargeViewController::peopleController() {
    if (!peopleController_) {
        peopleController_ = ABPeoplePickerNavigationController::init();
        // Only phone numbers are shown for each contact.
        peopleController_->setDisplayedProperties({kABPersonPhoneProperty});
        peopleController_->setPeoplePickerDelegate(WeakDelegate<ABPeoplePickerNavigationControllerDelegate>(this));
        peopleController_->view()->setFrame(kPeopleControllerFrame);
        // With no autoresizing, the frame is set only by the slide animations in addressBookView
        // and removeBookView.
        peopleController_->view()->setAutoresizingMask(UIViewAutoresizingNone);
    }
    return peopleController_;
}

const std::vector<std::vector<std::string>>& QDXChargeViewController::phoneChargeAreas() {
    // Two parallel rows: names in [0] and area ids in [1], 34 entries each; refreshAreaName
    // bounds-checks against [0] only, so [1] must stay at least as long.
    static const std::vector<std::vector<std::string>> areas = {
        {"北京", "天津", "内蒙古", "黑龙江", "吉林", "辽宁", "河北", "河南", "山东", "山西", "陕西", "青海",
         "甘肃", "新疆", "西藏", "宁夏", "重庆", "四川", "安徽", "上海", "浙江", "江苏", "江西", "湖北",
         "湖南", "云南", "贵州", "广东", "广西", "福建", "台湾", "香港", "澳门", "海南"},
        {"29400", "29428", "30495", "30496", "30497", "30498", "30499", "30500", "30501", "30502", "30503", "30504",
         "30505", "30506", "27009", "30507", "29404", "30508", "30509", "29423", "30510", "30511", "30512", "30513",
         "30514", "30515", "30516", "30517", "30518", "30519", "27368", "27369", "29121", "30520"},
    };
    return areas;
}

// ---------------------------------------------------------------- hooks

std::string QDXChargeViewController::titleImageName() {
    // An unknown kind gets no title image.
    switch (type_) {
        case QDChargeDataSource::kMobileType: return "charge_title_mobile";
        case QDChargeDataSource::kGameType: return "charge_title_game";
        case QDChargeDataSource::kQQType: return "charge_title_qq";
        default: return {};
    }
}

Value QDXChargeViewController::dataForUserTrack() const {
    const char* kind = nullptr;
    switch (type_) {
        case QDChargeDataSource::kMobileType: kind = "mobile_charge"; break;
        case QDChargeDataSource::kGameType: kind = "game_charge"; break;
        case QDChargeDataSource::kQQType: kind = "qq_charge"; break;
        // An unknown kind gives an empty value; the others give {"charge_type": kind}.
        default: return {};
    }
    return Value(Dictionary{{"charge_type", Value(kind)}});
}

void QDXChargeViewController::removeKeyboard() {
    // Only a data source that already exists is touched, so closing the keyboard never builds one;
    // the picker is removed in either case.
    if (chargeDataSource_) chargeDataSource_->accountTextField()->resignFirstResponder();
    removePickViewFromSuperview();
}

// ---------------------------------------------------------------- screen

void QDXChargeViewController::loadView() {
    QDStylizeMTViewController::loadView();
    // The footer stays hidden until some model finishes loading.
    showTableFooter(false);
}

void QDXChargeViewController::showTableFooter(bool show) {
    // A table with no footer is left alone.
    if (auto footer = tableView()->tableFooterView()) footer->setHidden(!show);
}

void QDXChargeViewController::viewWillAppear(bool animated) {
    QDStylizeMTViewController::viewWillAppear(animated);
    // The first appearance builds the data source and, with it, the category list model.
    setDataSource(chargeDataSource());
}

void QDXChargeViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    // Leaving the models comes before releasing them, so none of them can still report to the
    // screen.
    leaveModels();
    setDataSource(nullptr);
    mobileEcardModel_.reset();
    gameQQEcardModel_.reset();
    chargeCatListModel_.reset();
    chargeDataSource_.reset();
    addressBookButton_.reset();
    peopleController_.reset();
    // Cleared with the models, so the next confirmation is not blocked by a request whose model is
    // gone.
    requestingCard_ = false;
}

void QDXChargeViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                         const NSIndexPath& indexPath) {
    QDStylizeMTViewController::didSelectObjectAtIndexPath(object, indexPath);
    // Each tap first closes the keyboard and any open picker.
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    removeKeyboard();
    auto& source = *chargeDataSource();
    const int row = int(indexPath.row());
    // Row 0 is the account field; tapping it starts editing instead of opening a picker.
    if (row == 0) {
        source.accountTextField()->becomeFirstResponder();
        return;
    }
    const auto& model = *chargeCatListModel();
    // For mobile, only the carrier and area rows open pickers; other rows do nothing.
    if (type_ == QDChargeDataSource::kMobileType) {
        if (row == kCarrierRow)
            openPicker(kCarrierRow, model.chargeNameArray(), chargeHasText(source.chargeCatId()), source.selectChargeIndex());
        else if (row == kAreaRow)
            openPicker(kAreaRow, phoneChargeAreas()[0], chargeHasText(source.areaId()), source.selectAreaIndex());
        return;
    }
    if (row == kCategoryRow) {
        openPicker(kCategoryRow, model.chargeNameArray(), chargeHasText(source.chargeCatId()), source.selectChargeIndex());
    } else if (row == kFaceValueRow) {
        const auto& categories = model.catDataArray();
        const int chosen = source.selectChargeIndex();
        // The face-value picker needs a chosen category whose index is inside catDataArray;
        // otherwise a prompt asks for the game name (game) or the charge type (other kinds) first.
        if (!chargeHasText(source.chargeCatId()) || chosen < 0 || size_t(chosen) >= categories.size()) {
            userPromptView()->setPromptViewString(type_ == QDChargeDataSource::kGameType ? "请先选择游戏名称"
                                                                                          : "请先选择充值类型");
            return;
        }
        std::vector<std::string> names;
        // A face value with no name is listed as "".
        for (const auto& face : categories[size_t(chosen)]->faceValues) names.push_back(face->faceName.value_or(""));
        openPicker(kFaceValueRow, names, chargeHasText(source.chargeFaceVID()), source.selectFaceValueIndex());
    }
}

void QDXChargeViewController::openPicker(int cellIndex, const std::vector<std::string>& titles, bool chosen,
                                         int chosenRow) {
    setPickAtCellIndex(cellIndex);
    setPickViewTitlesArray(titles);
    // The earlier choice is preselected only if one was made and it is in range; e.g. chosenRow 5
    // with 3 titles selects row 0.
    setPickViewSelectedRow(chosen && chosenRow >= 0 && size_t(chosenRow) < titles.size() ? chosenRow : 0);
}

// ---------------------------------------------------------------- choices

void QDXChargeViewController::didSelectRow(int row) {
    // The row that openPicker stored tells which field the picked row belongs to.
    const int index = pickAtCellIndex();
    if (type_ == QDChargeDataSource::kMobileType) {
        if (index == kCarrierRow) refreshChargeCat(row);
        else if (index == kAreaRow) refreshAreaName(row);
        return;
    }
    if (index == kCategoryRow) {
        refreshChargeCat(row);
        // A new category invalidates the face value, which refreshChargeCat clears, so its row
        // goes back to the prompt text.
        updateItemWithIndexText(kFaceValueRow, QDChargeDataSource::kSelectPrompt);
    } else if (index == kFaceValueRow) {
        refreshFaceValue(row);
    }
}

void QDXChargeViewController::refreshChargeCat(int row) {
    auto& source = *chargeDataSource();
    const auto& categories = chargeCatListModel()->catDataArray();
    // An out-of-range row is ignored and the previous choice stays.
    if (row < 0 || size_t(row) >= categories.size()) return;
    const auto& category = *categories[size_t(row)];
    source.setSelectChargeIndex(row);
    source.setChargeCatId(category.charge_id);
    source.setChargeCatName(category.charge_name);
    // For mobile, the face value survives a carrier change; for the other kinds it is cleared with
    // the category.
    if (type_ != QDChargeDataSource::kMobileType) {
        source.setChargeFaceVID(std::nullopt);
        source.setChargeFaceName(std::nullopt);
    }
    // The category's name goes to the carrier row for mobile and to the category row otherwise.
    updateItemWithIndexText(type_ == QDChargeDataSource::kMobileType ? kCarrierRow : kCategoryRow,
                            category.charge_name.value_or(""));
}

void QDXChargeViewController::refreshFaceValue(int row) {
    auto& source = *chargeDataSource();
    const auto& categories = chargeCatListModel()->catDataArray();
    const int chosen = source.selectChargeIndex();
    // Face values come from the currently chosen category, so a stale or missing category index
    // changes nothing.
    if (chosen < 0 || size_t(chosen) >= categories.size()) return;
    const auto& faces = categories[size_t(chosen)]->faceValues;
    if (row < 0 || size_t(row) >= faces.size()) return;
    source.setSelectFaceValueIndex(row);
    source.setChargeFaceName(faces[size_t(row)]->faceName);
    source.setChargeFaceVID(faces[size_t(row)]->faceVID);
    updateItemWithIndexText(kFaceValueRow, faces[size_t(row)]->faceName.value_or(""));
}

void QDXChargeViewController::refreshAreaName(int row) {
    const auto& areas = phoneChargeAreas();
    if (row < 0 || size_t(row) >= areas[0].size()) return;
    auto& source = *chargeDataSource();
    source.setSelectAreaIndex(row);
    // The area id and the name come from the same index of the two parallel rows.
    source.setAreaId(areas[1][size_t(row)]);
    source.setAreaName(areas[0][size_t(row)]);
    updateItemWithIndexText(kAreaRow, areas[0][size_t(row)]);
}

void QDXChargeViewController::updateItemWithIndexText(int index, const std::string& text) {
    auto& items = chargeDataSource()->items();
    // An index past the current items, such as carrier rows that were removed, or a row that is
    // not a text item, is ignored.
    if (index < 0 || size_t(index) >= items.size()) return;
    auto item = std::dynamic_pointer_cast<TableTextItem>(items[size_t(index)]);
    if (!item) return;
    item->setText(text);
    // The row is reloaded only if the table shows it; otherwise the new text appears when the
    // table next loads.
    if (isViewLoaded() && tableView()->numberOfRowsInSection(0) > index)
        tableView()->reloadRowsAtIndexPathsWithRowAnimation({NSIndexPath(0, index)}, UITableViewRowAnimationNone);
}

// ---------------------------------------------------------------- confirm

void QDXChargeViewController::confirmAction() {
    auto& source = *chargeDataSource();
    auto field = source.accountTextField();
    field->resignFirstResponder();
    // The keyboard is already closed when a repeated tap is refused.
    if (requestingCard_) return;  // the loading view shows; one card per tap
    // Each check returns on its first failure, with its prompt text.
    if (!checkOnView(PickViewOnView(), "请选择完成")) return;
    const std::optional<std::string> account = field->text();
    // For mobile, only the account and the face value are required; the area is optional.
    if (type_ == QDChargeDataSource::kMobileType) {
        if (!checkValue(account, "请输入要充值的手机号码")) return;
        // A first category without face values leaves nothing to buy.
        if (!checkValue(source.chargeFaceVID(), "请选择充值金额")) return;
    } else if (type_ == QDChargeDataSource::kGameType) {
        if (!checkValue(account, "请输入要充值的网游账号") || !checkValue(source.chargeCatId(), "请选择充值类型") ||
            !checkValue(source.chargeFaceVID(), "请选择充值金额"))
            return;
    } else if (type_ == QDChargeDataSource::kQQType) {
        if (!checkValue(account, "请输入要充值的QQ号码") || !checkValue(source.chargeCatId(), "请选择充值类型") ||
            !checkValue(source.chargeFaceVID(), "请选择充值面额"))
            return;
    } else {
        // An unknown kind sends nothing and leaves requestingCard_ unset.
        return;
    }
    // Set before sending, so further taps return early until modelDidFinishLoad or
    // modelDidFailLoadWithError clears it.
    requestingCard_ = true;
    showModelLoading(true);
    if (type_ == QDChargeDataSource::kMobileType) {
        auto& model = *mobileEcardModel();
        model.setAccount(account);
        model.setFaceVid(source.chargeFaceVID());
        model.setCatId(source.chargeCatId());
        // The area id is sent whether or not the area rows are shown.
        model.setAreaId(source.areaId());
        model.loadMore(0, false);
    } else {
        // Game and QQ share one model, made with the kind text.
        auto& model = *gameQQEcardModel();
        model.setChargeCatId(source.chargeCatId());
        model.setFaceVid(source.chargeFaceVID());
        model.loadMore(0, false);
    }
}

// ---------------------------------------------------------------- answers

void QDXChargeViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDStylizeMTViewController::modelDidFinishLoad(model);
    // For every finished model, the loading view is hidden, the prompt error is cleared and the
    // footer is shown.
    showModelLoading(false);
    showUserPromptError(nullptr);
    showTableFooter(true);
    auto& source = *chargeDataSource();
    // The account passed to the confirmation is the field's text when the answer arrives.
    const std::string account = source.accountTextField()->text();
    if (model == chargeCatListModel_) {
        // The category list's answer only adds the address-book button, for mobile; it never
        // touches requestingCard_.
        if (type_ == QDChargeDataSource::kMobileType) view()->addSubview(addressBookButton());
        return;
    }
    if (model == mobileEcardModel_) {
        requestingCard_ = false;
        removeKeyboard();
        // A missing face name is passed on as "".
        pushConfirmation(QDXMobileEcardInfoViewController::initWithTypeMobileEcardAccountStringFaceValue(
            chargeKindText(type_), mobileEcardModel_->mobileEcard(), account, source.chargeFaceName().value_or("")));
        return;
    }
    if (model == gameQQEcardModel_) {
        requestingCard_ = false;
        removeKeyboard();
        const auto& card = gameQQEcardModel_->gameQQEcard();
        const std::string catName = source.chargeCatName().value_or("");
        const std::string faceName = source.chargeFaceName().value_or("");
        // QQ gets its own confirmation screen; every other kind gets the game screen, which also
        // receives the model's gameSection.
        if (type_ == QDChargeDataSource::kQQType)
            pushConfirmation(QDXQQEcardInfoViewController::initWithTypeGameQQEcardAccountStringAccountCatNameAccountFaceName(
                chargeKindText(type_), card, account, catName, faceName));
        else
            pushConfirmation(
                QDXGameEcardInfoViewController::initWithTypeGameQQEcardGameSectionAccountStringAccountCatNameAccountFaceName(
                    chargeKindText(type_), card, gameQQEcardModel_->gameSection(), account, catName, faceName));
    }
}

void QDXChargeViewController::pushConfirmation(const std::shared_ptr<UIViewController>& screen) {
    // With no step navigation, nothing is pushed, though the request flag has already been
    // cleared.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(screen, true);
}

void QDXChargeViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                        const std::shared_ptr<NSError>& error) {
    QDStylizeMTViewController::modelDidFailLoadWithError(model, error);
    showModelLoading(false);
    // A failure of the category list only hides the loading view; it shows no prompt.
    if (model != mobileEcardModel_ && model != gameQQEcardModel_) return;
    requestingCard_ = false;
    if (model == mobileEcardModel_) {
        auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
        // Only a QDErrorResponse whose code equals kAccountParseErrorCode adds the carrier and
        // area rows.
        if (response && response->code() == std::optional<std::string>(kAccountParseErrorCode)) {
            auto& source = *chargeDataSource();
            source.addMobileSelectItems();
            auto table = tableView();
            // Rows are inserted only when the table had 2 rows and the source now has 4, so a
            // repeated parse error with the rows already shown inserts nothing.
            if (table->numberOfRowsInSection(0) == 2 && source.items().size() == 4)
                table->insertRowsAtIndexPathsWithRowAnimation({NSIndexPath(0, kCarrierRow), NSIndexPath(0, kAreaRow)},
                                                              UITableViewRowAnimationFade);
        }
    }
    showUserPromptError(error);
}

void QDXChargeViewController::deleteMobileSelectCell() {
    // Before the data source exists, there are no mobile rows to remove.
    if (!chargeDataSource_) return;
    chargeDataSource_->deleteMobileSelectItems();
    if (!isViewLoaded()) return;
    auto table = tableView();
    // Deleting mirrors the insert: 4 rows shown and a source shrunk to 2.
    if (table->numberOfRowsInSection(0) == 4 && chargeDataSource_->items().size() == 2)
        table->deleteRowsAtIndexPathsWithRowAnimation({NSIndexPath(0, kCarrierRow), NSIndexPath(0, kAreaRow)},
                                                      UITableViewRowAnimationFade);
}

// ---------------------------------------------------------------- account field

bool QDXChargeViewController::textFieldShouldBeginEditing(UITextField*) {
    // For mobile, starting to edit the account removes the carrier and area rows; only another
    // parse error brings them back.
    if (type_ == QDChargeDataSource::kMobileType) deleteMobileSelectCell();
    return true;
}

void QDXChargeViewController::textFieldDidEndEditing(UITextField* textField) {
    // Nothing is saved before the category list model exists or when the charge type has no key.
    if (!textField || !chargeCatListModel_) return;
    const std::string key = QDChargeDataSource::previousAccountKeyForType(chargeDataSource()->chargeType());
    if (key.empty()) return;
    // The account text is stored in the standard user defaults under the kind's key.
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(textField->text()), key);
}

// ---------------------------------------------------------------- address book

std::string QDXChargeViewController::plainNumbersFromPhoneNum(const std::string& number) {
    // Only passes the work on to QDXContactPhoneNumber.
    return QDXContactPhoneNumber::plainNumbersFromPhoneNum(number);
}

void QDXChargeViewController::addressBookView() {
    removeKeyboard();
    auto picker = peopleController();
    auto pickerView = picker->view();
    const CGRect frame = kPeopleControllerFrame;
    // The picker starts one frame height below its place, with kPeopleSlideHeight as its height,
    // and then slides up into the frame.
    pickerView->setFrame(CGRectMake(frame.origin.x, frame.origin.y + frame.size.height, frame.size.width,
                                    kPeopleSlideHeight));
    UIView::animateWithDurationAnimations(kPeopleSlideDuration, [pickerView, frame] { pickerView->setFrame(frame); });
    // The picker is made a child and its view is added before viewWillAppear is called by hand.
    UIViewControllerQDAdditions::addQdChildViewController(*this, picker);
    view()->addSubview(pickerView);
    picker->viewWillAppear(true);
}

void QDXChargeViewController::removeBookView() {
    auto picker = peopleController_;
    // Nothing happens if the picker was never opened or has already been released.
    if (!picker) return;
    auto pickerView = picker->view();
    const CGRect frame = kPeopleControllerFrame;
    // The completion holds the screen weakly, so a screen that is gone when the slide ends is
    // skipped.
    std::weak_ptr<QDXChargeViewController> weakSelf = self<QDXChargeViewController>();
    UIView::animateWithDurationAnimationsCompletion(
        kPeopleSlideDuration,
        [pickerView, frame] {
            pickerView->setFrame(CGRectMake(frame.origin.x, frame.origin.y + frame.size.height, frame.size.width,
                                            kPeopleSlideHeight));
        },
        [weakSelf, picker](bool) {
            // The view leaves its superview even when the screen is gone.
            picker->view()->removeFromSuperview();
            auto screen = weakSelf.lock();
            if (!screen) return;
            UIViewControllerQDAdditions::removeQdChildViewController(*screen, picker);
            // The member is released only if it still holds this picker.
            if (screen->peopleController_ == picker) screen->peopleController_.reset();
        });
}

void QDXChargeViewController::peoplePickerNavigationControllerDidCancel(ABPeoplePickerNavigationController*) {
    removeBookView();
}

bool QDXChargeViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
    ABPeoplePickerNavigationController*, const std::shared_ptr<ABPerson>&) {
    // Picking a person moves on to their phone numbers.
    return true;
}

bool QDXChargeViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
    ABPeoplePickerNavigationController*, const std::shared_ptr<ABPerson>& person, ABPropertyID property,
    ABMultiValueIdentifier identifier) {
    auto number = QDXContactPhoneNumber::plainNumberOfPersonPropertyIdentifier(person, property, identifier);
    // A property with no usable number keeps the picker open.
    if (!number) return false;
    chargeDataSource()->accountTextField()->setText(*number);
    deleteMobileSelectCell();
    removeBookView();
    // Returning false stops the picker's default action; the number has already filled the
    // account, the mobile rows are removed and the picker slides away.
    return false;
}
