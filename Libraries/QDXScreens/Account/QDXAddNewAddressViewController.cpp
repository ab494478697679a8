/*
 * Runs the form for a new or an edited shipping address. Five rows (name, mobile, postcode,
 * region, detail) sit in a list data source. A three-column province, city and district picker is
 * the table footer, and a save button runs saveAddress or editAddress depending on whether an
 * address was given. The region model is asked for provinces on load, and each answer requests the
 * next level for the chosen or matching entry, so the picker fills in cascade; while
 * firstGetDivision_ is set, the edited address's own region is looked for. Save results come back
 * through modelDidFinishLoad, which announces success, posts refresh notifications and pops. In
 * landscape, keyboard notifications shrink the table and drop the footer until the keyboard hides.
 */
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/NSString+Additions.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Libraries/QDUI/Views/UITextField+QDAdditions.h"
#include "Libraries/QDXScreens/Account/QDAddressScreenSupport.h"
#include "Libraries/QDXScreens/Account/QDCreateAddressModel.h"
#include "Libraries/QDXScreens/Account/QDEditAddressModel.h"
#include "Libraries/QDXScreens/Account/QDRegionModel.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

// The save button's action is chosen by the names "saveAddress" and "editAddress", which resolve
// through these registrations.
QD_REGISTER_CLASS(QDXAddNewAddressViewController, b) {
    b.initializer("init", &QDXAddNewAddressViewController::init);
    b.initializer("initWithShippingAddress:", &QDXAddNewAddressViewController::initWithShippingAddress);
    b.readonlyProperty("shippingAddress", &QDXAddNewAddressViewController::shippingAddress);
    b.readonlyProperty("firstGetDivision", &QDXAddNewAddressViewController::firstGetDivision);
    b.selector("saveAddress", &QDXAddNewAddressViewController::saveAddress);
    b.selector("editAddress", &QDXAddNewAddressViewController::editAddress);
    b.selector("refreshRegionLabel", &QDXAddNewAddressViewController::refreshRegionLabel);
    b.selector("keyboardWillShow:", &QDXAddNewAddressViewController::keyboardWillShow);
    b.selector("keyboardWillHide:", &QDXAddNewAddressViewController::keyboardWillHide);
}

namespace {

constexpr const char* kAddressFormKeyboardAnimation = "ResizeForKeyboard";
// Division codes are compared on their first 2 characters for a province and their first 4 for a
// city.
constexpr size_t kAddressFormProvincePrefix = 2;
constexpr size_t kAddressFormCityPrefix = 4;

std::string addressFormEntryText(const Value& entry, const char* key) {
    // A missing key, or a value that is not a string, gives an empty string.
    return entry[key].asString().value_or(std::string());
}

// Both codes have at least `length` characters and share them.
bool addressFormCodesSharePrefix(const std::string& a, const std::string& b, size_t length) {
    // A code shorter than length matches nothing, so an empty own code selects no entry.
    return a.size() >= length && b.size() >= length && a.compare(0, length, b, 0, length) == 0;
}

}  // namespace

QDXAddNewAddressViewController::QDXAddNewAddressViewController(std::shared_ptr<QDShippingAddress> address)
    : shippingAddress_(std::move(address)), firstGetDivision_(shippingAddress_ != nullptr) {}

QDXAddNewAddressViewController::~QDXAddNewAddressViewController() {
    // Detaches from every model this screen created before it goes away.
    leaveModels();
    // Drops every notification observation registered for this object.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<QDXAddNewAddressViewController> QDXAddNewAddressViewController::init() {
    return std::make_shared<QDXAddNewAddressViewController>();
}

std::shared_ptr<QDXAddNewAddressViewController> QDXAddNewAddressViewController::initWithShippingAddress(
    std::shared_ptr<QDShippingAddress> address) {
    return std::make_shared<QDXAddNewAddressViewController>(std::move(address));
}

// ---------------------------------------------------------------- parts

const std::shared_ptr<QDRegionModel>& QDXAddNewAddressViewController::regionModel() {
    return QDAddressScreenSupport::modelReportingTo(regionModel_, *this);
}

const std::shared_ptr<QDCreateAddressModel>& QDXAddNewAddressViewController::createAddressModel() {
    return QDAddressScreenSupport::modelReportingTo(createAddressModel_, *this);
}

const std::shared_ptr<QDEditAddressModel>& QDXAddNewAddressViewController::editAddressModel() {
    return QDAddressScreenSupport::modelReportingTo(editAddressModel_, *this);
}

void QDXAddNewAddressViewController::leaveModels() {
    // The models are detached through the ModelDelegate base pointer.
    const ModelDelegate* me = this;
    if (regionModel_) regionModel_->removeDelegate(me);
    if (createAddressModel_) createAddressModel_->removeDelegate(me);
    if (editAddressModel_) editAddressModel_->removeDelegate(me);
}

std::shared_ptr<UITextField> QDXAddNewAddressViewController::makeField(const std::string& placeholder,
                                                                      UIReturnKeyType returnKey,
                                                                      UIKeyboardType keyboard) {
    // Each field reports to this controller, which is how textFieldShouldReturn sees the return
    // key.
    auto field = UITextFieldQDAdditions::initWithFrameFontPlaceholderTextColorReturnKeyTypeDelegate(
        kControlFrame, QDXStyleSheet::globalFont("normalFont"), placeholder, QDXStyleSheet::globalColor("textFieldColor"),
        returnKey, this);
    field->setKeyboardType(keyboard);
    return field;
}

const std::shared_ptr<QDListDataSource>& QDXAddNewAddressViewController::listDataSource() {
    // Built once. The fields and the region label come into being here, so any code that uses them
    // runs after viewDidLoad has called this.
    if (listDataSource_) return listDataSource_;
    nameField_ = makeField("姓名", UIReturnKeyNext, UIKeyboardTypeDefault);
    mobileField_ = makeField("手机号码", UIReturnKeyNext, UIKeyboardTypeNumberPad);
    postField_ = makeField("邮政编码", UIReturnKeyNext, UIKeyboardTypeNumberPad);
    detailField_ = makeField("详细地址", UIReturnKeyDone, UIKeyboardTypeDefault);
    regionLabel_ = UILabelQDAdditions::initWithFrameTextFontMinimumFontSizeTextColor(
        kControlFrame, kUnknownRegionText, QDXStyleSheet::globalFont("normalFont"),
        UITextFieldQDAdditions::kTextFieldMinimumFontSize, QDXStyleSheet::globalColor("textFieldColor"));
    // When editing, each missing part of the address shows as an empty field. divisionCode_ is
    // copied so that saving without touching the picker keeps the old region.
    if (shippingAddress_) {
        const auto& a = *shippingAddress_;
        nameField_->setText(a.fullName.value_or(""));
        mobileField_->setText(a.mobile.value_or(""));
        postField_->setText(a.post.value_or(""));
        detailField_->setText(a.addressDetail.value_or(""));
        divisionCode_ = a.divisionCode;
        // The names are joined with no separator, the same way refreshRegionLabel joins them.
        regionLabel_->setText(a.province.value_or("") + a.city.value_or("") + NSStringAdditions::rectifyString(a.area));
    }
    auto row = [](const char* caption, std::shared_ptr<UIView> control) {
        auto item = std::make_shared<QDTableControlItem>();
        item->setCaption(caption);
        item->setControl(std::move(control));
        return std::shared_ptr<NSObject>(item);
    };
    // didSelectObjectAtIndexPath and the keyboard code address these rows by index, so their order
    // matters.
    listDataSource_ = std::make_shared<QDListDataSource>(std::vector<std::shared_ptr<NSObject>>{
        row("收件人姓名:", nameField_), row("手机号码:", mobileField_), row("邮政编码:", postField_),
        row("所在地区:", regionLabel_), row("详细地址:", detailField_)});
    return listDataSource_;
}

const std::shared_ptr<UIPickerView>& QDXAddNewAddressViewController::addressPicker() {
    if (!addressPicker_) {
        addressPicker_ = std::make_shared<UIPickerView>(kPickerFrame);
        addressPicker_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
        addressPicker_->setShowsSelectionIndicator(true);
        // This controller answers the picker's row counts and titles and hears its selections.
        addressPicker_->setDataSource(this);
        addressPicker_->setDelegate(this);
    }
    return addressPicker_;
}

const std::shared_ptr<UIView>& QDXAddNewAddressViewController::footerView() {
    if (!footerView_) {
        footerView_ = std::make_shared<UIView>(CGRectMake(0, 0, kFooterSize.width, kFooterSize.height));
        footerView_->setBackgroundColor(UIColor::clearColor());
        // The picker lives only in the footer: keyboardWillShow removes the footer and
        // keyboardWillHide restores it.
        footerView_->addSubview(addressPicker());
    }
    return footerView_;
}

// ---------------------------------------------------------------- screen

std::string QDXAddNewAddressViewController::titleImageName() {
    // An edited address shows the edit title picture; a new one shows the new title picture.
    return shippingAddress_ ? kEditTitleImageName : kNewTitleImageName;
}

void QDXAddNewAddressViewController::loadView() {
    QDStylizeMTViewController::loadView();
    // The action is fixed when the view loads, by whether an address was given.
    saveButton_ = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
        QDAddressScreenSupport::topButtonFrame(*view()), kSaveButtonImageName, kSaveButtonHighlightedImageName, kSaveTitle,
        QDXStyleSheet::globalFont("smallFont"), UIColor::whiteColor(), shippingAddress_ ? "editAddress" : "saveAddress",
        this);
    // Keeps its distance from the right and top edges when the view resizes.
    saveButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
    view()->addSubview(saveButton_);
}

void QDXAddNewAddressViewController::viewDidLoad() {
    QDStylizeMTViewController::viewDidLoad();
    auto table = tableView();
    // The footer is set before provinces are requested, so the picker is in place when the region
    // answer arrives.
    table->setTableFooterView(footerView());
    // Starts the cascade; every later region request comes from regionModelDidAnswer or a picker
    // selection.
    regionModel()->getAllProvince();
    setDataSource(listDataSource());
    // The form does not scroll while the keyboard is down; keyboardWillShow enables scrolling.
    table->setScrollEnabled(false);
    // The name field takes the keyboard once the form is in its window.
    focusNameOnAppear_ = true;
}

void QDXAddNewAddressViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    leaveModels();
    // Each model is dropped only after leaveModels has detached it. The views are rebuilt lazily
    // on the next load.
    regionModel_.reset();
    createAddressModel_.reset();
    editAddressModel_.reset();
    listDataSource_.reset();
    nameField_.reset();
    mobileField_.reset();
    postField_.reset();
    detailField_.reset();
    regionLabel_.reset();
    addressPicker_.reset();
    footerView_.reset();
    saveButton_.reset();
    // Preselection of the edited region runs again after a reload.
    firstGetDivision_ = shippingAddress_ != nullptr;
    pickerMoved_ = false;
}

void QDXAddNewAddressViewController::viewWillAppear(bool animated) {
    QDStylizeMTViewController::viewWillAppear(animated);
    auto center = NSNotificationCenter::defaultCenter();
    // The observer blocks hold only a weak pointer and do nothing once the controller is gone.
    auto weak = weakSelf<QDXAddNewAddressViewController>();
    center->addObserver(self(), UIKeyboardWillShowNotification, Value(),
                        [weak](const std::shared_ptr<NSNotification>& n) {
                            if (auto form = weak.lock()) form->keyboardWillShow(n);
                        });
    center->addObserver(self(), UIKeyboardWillHideNotification, Value(),
                        [weak](const std::shared_ptr<NSNotification>& n) {
                            if (auto form = weak.lock()) form->keyboardWillHide(n);
                        });
}

void QDXAddNewAddressViewController::viewDidAppear(bool animated) {
    QDStylizeMTViewController::viewDidAppear(animated);
    // Runs once per load, since viewDidLoad sets the flag and this clears it.
    if (focusNameOnAppear_ && nameField_) {
        focusNameOnAppear_ = false;
        // The field is in its row (and so in the window) once the table has laid out its cells.
        tableView()->layoutIfNeeded();
        nameField_->becomeFirstResponder();
    }
}

void QDXAddNewAddressViewController::viewDidDisappear(bool animated) {
    QDStylizeMTViewController::viewDidDisappear(animated);
    auto center = NSNotificationCenter::defaultCenter();
    // Only these two names are removed; viewWillAppear adds them again on the next appearance.
    center->removeObserverNameObject(this, UIKeyboardWillShowNotification);
    center->removeObserverNameObject(this, UIKeyboardWillHideNotification);
}

void QDXAddNewAddressViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                const NSIndexPath& indexPath) {
    QDStylizeMTViewController::didSelectObjectAtIndexPath(object, indexPath);
    // The region row takes the keyboard away so that the picker can be reached.
    if (indexPath.row() == kRegionRow) removeKeyboard();
}

void QDXAddNewAddressViewController::removeKeyboard() {
    // Resigns every field that exists, whichever one holds the keyboard.
    for (const auto& field : {nameField_, mobileField_, postField_, detailField_})
        if (field) field->resignFirstResponder();
}

// ---------------------------------------------------------------- saving

void QDXAddNewAddressViewController::beginSaving(const char* text) {
    // Drops the keyboard only when the window's first responder is a text field, then covers the
    // view with the loading indicator.
    if (auto window = view()->window())
        if (auto field = std::dynamic_pointer_cast<UITextField>(window->firstResponder())) field->resignFirstResponder();
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInViewWithText(view(), text);
}

void QDXAddNewAddressViewController::saveAddress() {
    beginSaving(kSavingText);
    // Sends the current field texts and divisionCode_, which stays empty for a new address until a
    // region is chosen.
    createAddressModel()->creatAddressWithNameMobilePostDivisionCodeAddressDetail(
        nameField_->text(), mobileField_->text(), postField_->text(), divisionCode_, detailField_->text());
}

void QDXAddNewAddressViewController::editAddress() {
    beginSaving(kChangingText);
    editAddressModel()->editAddressWithNameMobilePostDivisionCodeAddressDetailDeliverId(
        nameField_->text(), mobileField_->text(), postField_->text(), divisionCode_, detailField_->text(),
        shippingAddress_ ? shippingAddress_->deliverId : std::nullopt);
}

void QDXAddNewAddressViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDStylizeMTViewController::modelDidFinishLoad(model);
    // Answers from other models stop after the base class's handling and leave the prompt as it
    // is.
    if (model && model == regionModel_) {
        regionModelDidAnswer();
    } else if (model && (model == createAddressModel_ || model == editAddressModel_)) {
        addressModelDidFinish(model == createAddressModel_);
    } else {
        return;
    }
    // A successful answer from one of this screen's models clears any earlier error prompt.
    userPromptView()->setPromptViewString(std::nullopt);
}

void QDXAddNewAddressViewController::addressModelDidFinish(bool created) {
    // Both a create and an edit show the checkmark and post the refresh-all notification; only a
    // create also refreshes the default address and the order build.
    QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(URLImageResponse::cachedImageForURL(kCheckmarkImageName),
                                                                       kSucceededText, kHUDHideDelay);
    QDAddressScreenSupport::post(QDAddressScreenSupport::kRefreshAllAddressNotification);
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    if (created) {
        QDAddressScreenSupport::post(QDAddressScreenSupport::kRefreshDefaultAddressNotification);
        QDAddressScreenSupport::post(QDAddressScreenSupport::kReloadOrderBuildNotification);
        if (steps) steps->popViewControllerAnimated(true);
    } else if (steps) {
        // Back to the address book: the form, then the detail it was opened from.
        steps->popViewControllerAnimated(false);
        steps->popViewControllerAnimated(true);
    }
}

void QDXAddNewAddressViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                               const std::shared_ptr<NSError>& error) {
    QDStylizeMTViewController::modelDidFailLoadWithError(model, error);
    // Failures from models this screen did not create are left to the base class.
    if (!model || (model != regionModel_ && model != createAddressModel_ && model != editAddressModel_)) return;
    // Only the save requests put up a HUD, so only their failures replace it with the failure
    // text.
    if (model != regionModel_) QDProgressHUDHelper::sharedHUDHelper()->hideWithTextAfterDelay(kFailedText, kHUDHideDelay);
    // A city without districts is no error to the user.
    if (QDAddressScreenSupport::errorHasMessageAndCode(error, QDRegionModel::kNoChildDivisionCode)) return;
    // Any other region or save error is shown in the prompt view.
    userPromptView()->setPromptViewString(QDAddressScreenSupport::promptTextForError(error));
}

// ---------------------------------------------------------------- regions

const std::vector<Value>& QDXAddNewAddressViewController::regionEntries(int64_t component) {
    // Any component other than the province or city column reads the districts.
    auto& model = *regionModel();
    if (component == kProvinceComponent) return model.provinceArray();
    if (component == kCityComponent) return model.cityArray();
    return model.districtArray();
}

Value QDXAddNewAddressViewController::selectedEntry(int64_t component) {
    const auto& entries = regionEntries(component);
    const int64_t row = addressPicker()->selectedRowInComponent(component);
    // A column with no selection, or a selection past the end of its list, gives an empty Value.
    return row >= 0 && size_t(row) < entries.size() ? entries[size_t(row)] : Value();
}

// Reacts to whichever level the region model just delivered. Without preselection it requests the
// children of the first entry and selects row 0. During preselection it requests the children of
// the entry that matches the edited address's code and selects that entry.
void QDXAddNewAddressViewController::regionModelDidAnswer() {
    auto& model = *regionModel();
    auto picker = addressPicker();
    const std::string ownCode = shippingAddress_ ? shippingAddress_->divisionCode.value_or("") : std::string();
    auto codeOf = [](const Value& entry) { return addressFormEntryText(entry, QDRegionModel::kDivisionCodeKey); };
    const bool choose = regionAnswersChooseRegion();

    switch (model.type()) {
    case QDRegionModel::kTypeProvince: {
        const auto provinces = model.provinceArray();
        if (!preselecting()) {
            // With no provinces nothing more is requested; only the final reload runs.
            if (provinces.empty()) break;
            model.getCityWithDivisionCode(codeOf(provinces.front()));
            picker->reloadComponent(kProvinceComponent);
            picker->selectRowInComponentAnimated(0, kProvinceComponent, false);
            if (choose) refreshRegionLabel();
            break;
        }
        // The loop does not stop at a match, so if several provinces share the prefix the last
        // one's cities are requested and its row stays selected.
        for (size_t i = 0; i < provinces.size(); ++i) {
            if (!addressFormCodesSharePrefix(codeOf(provinces[i]), ownCode, kAddressFormProvincePrefix)) continue;
            model.getCityWithDivisionCode(codeOf(provinces[i]));
            picker->reloadComponent(kProvinceComponent);
            picker->selectRowInComponentAnimated(int64_t(i), kProvinceComponent, false);
        }
        break;
    }
    case QDRegionModel::kTypeCity: {
        const auto cities = model.cityArray();
        if (!preselecting()) {
            if (cities.empty()) break;
            model.getDistrictWithDivisionCode(codeOf(cities.front()));
            picker->reloadComponent(kCityComponent);
            picker->selectRowInComponentAnimated(0, kCityComponent, false);
            if (choose) refreshRegionLabel();
            break;
        }
        // Without a district the edited address's code is the city's own code: an own code of
        // 330100 then needs an exact city match, while with a district 330106 would match city
        // 330100 on "3301".
        const bool hasDistrict = !NSStringAdditions::rectifyString(shippingAddress_->area).empty();
        for (size_t i = 0; i < cities.size(); ++i) {
            const std::string code = codeOf(cities[i]);
            if (hasDistrict ? !addressFormCodesSharePrefix(code, ownCode, kAddressFormCityPrefix) : code != ownCode)
                continue;
            model.getDistrictWithDivisionCode(code);
            picker->reloadComponent(kCityComponent);
            picker->selectRowInComponentAnimated(int64_t(i), kCityComponent, false);
        }
        // A city without districts is the end of the cascade, so preselection ends here.
        if (!hasDistrict) firstGetDivision_ = false;
        break;
    }
    default: {
        const auto districts = model.districtArray();
        if (!preselecting()) {
            // Districts request nothing further; row 0 is selected.
            picker->reloadComponent(kDistrictComponent);
            picker->selectRowInComponentAnimated(0, kDistrictComponent, false);
            if (choose) refreshRegionLabel();
            break;
        }
        for (size_t i = 0; i < districts.size(); ++i) {
            if (codeOf(districts[i]) != ownCode) continue;
            picker->reloadComponent(kDistrictComponent);
            picker->selectRowInComponentAnimated(int64_t(i), kDistrictComponent, false);
        }
        // The district level is the last one, so preselection always ends after it.
        firstGetDivision_ = false;
        break;
    }
    }
    // Every column is reloaded after each answer, since the row counts of the lower levels may
    // have changed.
    picker->reloadAllComponents();
}

// Joins the names of the selected province, city and district and keeps the code of the deepest
// one. With a city chosen and an empty district list, the label shows the province and city names
// and the city's code is kept. A column with no entry is skipped.
void QDXAddNewAddressViewController::refreshRegionLabel() {
    std::string text;
    std::optional<std::string> code;
    for (int64_t component : {kProvinceComponent, kCityComponent, kDistrictComponent}) {
        const Value entry = selectedEntry(component);
        if (!entry) continue;
        text += addressFormEntryText(entry, QDRegionModel::kDivisionNameKey);
        code = addressFormEntryText(entry, QDRegionModel::kDivisionCodeKey);
    }
    if (regionLabel_) regionLabel_->setText(text);
    // If nothing is selected, the label is emptied but divisionCode_ keeps its previous value.
    if (code) divisionCode_ = code;
}

int64_t QDXAddNewAddressViewController::numberOfComponentsInPickerView(UIPickerView*) { return 3; }

int64_t QDXAddNewAddressViewController::pickerViewNumberOfRowsInComponent(UIPickerView*, int64_t component) {
    // At least one row, so an empty column still shows a single blank row whose title is empty.
    return std::max<int64_t>(1, int64_t(regionEntries(component).size()));
}

std::optional<std::string> QDXAddNewAddressViewController::pickerViewTitleForRowForComponent(UIPickerView*, int64_t row,
                                                                                            int64_t component) {
    const auto& entries = regionEntries(component);
    if (row < 0 || size_t(row) >= entries.size()) return std::string();
    return addressFormEntryText(entries[size_t(row)], QDRegionModel::kDivisionNameKey);
}

double QDXAddNewAddressViewController::pickerViewWidthForComponent(UIPickerView*, int64_t) {
    return kPickerComponentWidth;
}

double QDXAddNewAddressViewController::pickerViewRowHeightForComponent(UIPickerView*, int64_t) {
    return kPickerRowHeight;
}

void QDXAddNewAddressViewController::pickerViewDidSelectRowInComponent(UIPickerView* pickerView, int64_t row,
                                                                      int64_t component) {
    // Any touch on the picker ends preselection of the edited region.
    firstGetDivision_ = false;
    pickerMoved_ = true;
    auto& model = *regionModel();
    auto picker = addressPicker();
    const auto& entries = regionEntries(component);
    const bool hasEntry = row >= 0 && size_t(row) < entries.size();
    // A new province requests its cities and resets the city and district columns to row 0. A new
    // city requests its districts. A district change requests nothing.
    if (component == kProvinceComponent && hasEntry) {
        model.getCityWithDivisionCode(addressFormEntryText(entries[size_t(row)], QDRegionModel::kDivisionCodeKey));
        picker->reloadAllComponents();
        picker->selectRowInComponentAnimated(0, kCityComponent, false);
        picker->selectRowInComponentAnimated(0, kDistrictComponent, false);
    } else if (component == kCityComponent && hasEntry) {
        model.getDistrictWithDivisionCode(addressFormEntryText(entries[size_t(row)], QDRegionModel::kDivisionCodeKey));
        picker->reloadAllComponents();
        picker->selectRowInComponentAnimated(0, kDistrictComponent, false);
    }
    picker->reloadAllComponents();
    // The label follows the current rows at once; the new children arrive later through
    // regionModelDidAnswer.
    refreshRegionLabel();
}

// ---------------------------------------------------------------- keyboard

void QDXAddNewAddressViewController::scrollToRow(int row, UITableViewScrollPosition position, bool animated) {
    // The form has a single section.
    tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, row), position, animated);
}

void QDXAddNewAddressViewController::scrollFieldRowIntoSight(int row, UITableViewScrollPosition position) {
    // A field keeps the keyboard only while its row is on screen: a row that is in sight
    // glides into place, one out of sight comes at once.
    auto table = tableView();
    const CGRect rect = table->rectForRowAtIndexPath(NSIndexPath(0, row));
    const CGRect visible = table->bounds();
    // In sight only when the whole row lies within the table's visible bounds.
    const bool inSight = rect.origin.y >= visible.origin.y && CGRectGetMaxY(rect) <= CGRectGetMaxY(visible);
    scrollToRow(row, position, inSight);
    // Lays out at once so the target row's cell is present before a field in it takes the
    // keyboard.
    table->layoutIfNeeded();
}

void QDXAddNewAddressViewController::keyboardWillShow(const std::shared_ptr<NSNotification>& notification) {
    // The table is resized only in landscape and only with a loaded view.
    if (!QDOrientation::rootOrientationIsLandscape() || !isViewLoaded()) return;
    auto table = tableView();
    // Acts only while the table has its normal height, so a second show notification, for example
    // when moving between fields, does not resize it again.
    if (table->frame().size.height != tableViewFrame().size.height) return;
    CGRect frame = table->frame();
    frame.size.height = kKeyboardTableHeight;
    const Value info = notification ? notification->userInfo() : Value();
    UIView::beginAnimationsContext(kAddressFormKeyboardAnimation);
    // The resize lasts as long as the keyboard's own animation, read from the notification.
    UIView::setAnimationDuration(info[UIKeyboardAnimationDurationUserInfoKey].doubleValue());
    table->setFrame(frame);
    UIView::commitAnimations();
    table->setScrollEnabled(true);
    // The row of the field with the keyboard is scrolled to the top for the name, the middle for
    // the mobile and postcode, and the bottom for the detail.
    if (nameField_ && nameField_->isFirstResponder()) scrollFieldRowIntoSight(kNameRow, UITableViewScrollPositionTop);
    else if (mobileField_ && mobileField_->isFirstResponder()) scrollFieldRowIntoSight(kMobileRow, UITableViewScrollPositionMiddle);
    else if (postField_ && postField_->isFirstResponder()) scrollFieldRowIntoSight(kPostRow, UITableViewScrollPositionMiddle);
    else if (detailField_ && detailField_->isFirstResponder()) scrollFieldRowIntoSight(kDetailRow, UITableViewScrollPositionBottom);
    // The picker footer is removed while the keyboard is up.
    table->setTableFooterView(nullptr);
}

void QDXAddNewAddressViewController::keyboardWillHide(const std::shared_ptr<NSNotification>&) {
    // Unlike showing, hiding is not limited to landscape.
    if (!isViewLoaded()) return;
    auto table = tableView();
    // Back to the first row with scrolling off, the picker footer restored and the table at its
    // normal frame.
    scrollToRow(kNameRow, UITableViewScrollPositionTop, false);
    table->setScrollEnabled(false);
    table->setTableFooterView(footerView());
    table->setFrame(tableViewFrame());
}

bool QDXAddNewAddressViewController::textFieldShouldReturn(UITextField* textField) {
    std::shared_ptr<UITextField> next;
    // The name row is the default: the detail field drops the keyboard and the form scrolls back
    // to the name row, as it does for any other field.
    int row = kNameRow;
    if (textField == nameField_.get()) next = mobileField_, row = kMobileRow;
    else if (textField == mobileField_.get()) next = postField_, row = kPostRow;
    else if (textField == postField_.get()) next = detailField_, row = kDetailRow;
    else if (textField == detailField_.get()) detailField_->resignFirstResponder();
    scrollFieldRowIntoSight(row, UITableViewScrollPositionTop);
    // The next field takes the keyboard only after its row has been scrolled into place and laid
    // out.
    if (next) next->becomeFirstResponder();
    return true;
}
