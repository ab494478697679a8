/*
 * Runs the form for adding one passenger: six table rows whose values come from the passgenerInfo_
 * dictionary. Name and certificate number are typed into two shared text fields that
 * beginEditingRow moves into the tapped row. textFieldDidEndEditing stores them, checking resident
 * ID numbers and deriving birthday and passenger type from them. Certificate type and birthday are
 * picked on other pages whose results return as "back" metadata in viewWillAppear. onTapOKButton
 * commits a pending edit, checks the required keys, optionally queues a save action and posts the
 * passenger in a notification.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightAddPassgenerController.h"

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Common/API/QDIDCardUtils.h"
#include "Libraries/QDTrip/Common/API/QDTripCertificateTypeHelper.h"
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"

// Registers the three handlers by selector name; onTapOKButton: is the one the complete button
// targets in viewDidLoad.
QD_REGISTER_CLASS(QDFlightAddPassgenerController, b) {
    using T = QDFlightAddPassgenerController;
    b.selector("onTapOKButton:", &T::onTapOKButton);
    b.selector("updateCertType:", &T::updateCertType);
    b.selector("updateBirthday:", &T::updateBirthday);
}

namespace {

// Row labels, indexed by row number.
constexpr const char* kAddPassgenerLabels[QDFlightAddPassgenerController::kRowCount] = {
    "登机人姓名:", "证件类型:", "证件号码:", "登机人生日:", "登机人类型:", "保存登机人:"};
// Certificate type 0: its numbers are verified and give the birthday, and its birthday row cannot
// be chosen.
constexpr int64_t kAddPassgenerResidentCard = 0;
// Left edge of the value column, shared by the detail label, the editors and the switch.
constexpr double kAddPassgenerValueX = 107;
constexpr const char* kAddPassgenerInfantTitle = "暂不支持婴儿票";
constexpr const char* kAddPassgenerInfantMessage =
    "  亲！婴儿票要到航空公司柜台或机场登机时办理，票价为成人票价10%，带婴儿飞行要注意起飞下降时喂奶喂水，"
    "平飞或降落后让宝宝叫几下，确定耳朵没被闷住";

// A form row: the label at the left, the value from x 107 (where the editors go).
class AddPassgenerFormCell : public UITableViewCell {
public:
    AddPassgenerFormCell() : UITableViewCell(UITableViewCellStyleValue1, QDFlightAddPassgenerController::kCellIdentifier) {
        textLabel()->setFont(QDFont::fzltFontOfSize(16));
        textLabel()->setTextColor(QDFlightPageKit::textGrey());
        detailTextLabel()->setFont(QDFont::fzltFontOfSize(16));
        detailTextLabel()->setTextColor(UIColor::blackColor());
        detailTextLabel()->setTextAlignment(UITextAlignmentLeft);
        line_ = std::make_shared<UIView>(CGRectMake(10, 49, 280, 1));
        line_->setBackgroundColor(UIColor::lightGrayColor());
        contentView()->addSubview(line_);
    }
    void setShowsLine(bool shows) { line_->setHidden(!shows); }
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        const CGRect bounds = contentView()->bounds();
        // The label ends 12 points before the value column (width 95), and the value runs to 5
        // points from the right edge.
        textLabel()->setFrame(CGRectMake(10, 0, kAddPassgenerValueX - 12, bounds.size.height));
        detailTextLabel()->setFrame(
            CGRectMake(kAddPassgenerValueX, 0, bounds.size.width - kAddPassgenerValueX - 5, bounds.size.height));
    }

private:
    std::shared_ptr<UIView> line_;
};

// The birthday a resident ID number gives: "yyyy-MM-dd".
std::string addPassgenerBirthdayOfCard(const std::string& number) {
    // Fifteen characters: positions 6 to 11 hold yyMMdd and the century is taken as 19, so digits
    // 900307 give 1990-03-07.
    if (number.size() == 15) {
        const std::string digits = number.substr(6, 6);
        return "19" + digits.substr(0, 2) + "-" + digits.substr(2, 2) + "-" + digits.substr(4, 2);
    }
    // Otherwise positions 6 to 13 hold yyyyMMdd, so 19900307 becomes 1990-03-07. The only caller
    // passes numbers that passed verification.
    const std::string digits = number.substr(6, 8);
    return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
}

}  // namespace

QDFlightAddPassgenerController::~QDFlightAddPassgenerController() {
    // Detaches this controller from the fields before it goes, so a field that outlives it has no
    // delegate to call.
    if (nameField_) nameField_->setDelegate({});
    if (certField_) certField_->setDelegate({});
}

void QDFlightAddPassgenerController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    auto screen = view();
    titleLabel_ = QDFlightPageKit::titleLabel("添加乘机人");
    screen->addSubview(titleLabel_);

    formView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    formView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    formView_->setBackgroundColor(UIColor::clearColor());
    formView_->setDataSource(this);
    formView_->setDelegate(this);
    screen->addSubview(formView_);

    // The two editors are made once and placed in no view; beginEditingRow puts one into a cell
    // when its row is tapped.
    for (auto* field : {&nameField_, &certField_}) {
        *field = std::make_shared<UITextField>(CGRectZero);
        (*field)->setFont(QDFont::fzltFontOfSize(16));
        (*field)->setBackgroundColor(UIColor::clearColor());
        (*field)->setDelegate(this);
    }

    okButton_ = QDFlightPageKit::completeButton(this, "onTapOKButton:");
    screen->addSubview(okButton_);

    saveSwitch_ = std::make_shared<UISwitch>(CGRectZero);
    // Saving is on by default; the switch itself is added to row 5's cell in
    // tableViewCellForRowAtIndexPath.
    saveSwitch_->setOn(true);
}

void QDFlightAddPassgenerController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    // The flight data handed in is read once and then removed, so later appearances keep it
    // without reading it again.
    if (Value enter = getMetadataWithKey("enter"); enter.isDictionary()) {
        flightInfo_ = enter;
        delMetadataWithKey("enter");
    }
    if (Value back = getMetadataWithKey("back"); back.isDictionary()) {
        // A returning chooser page leaves one result. A certificate type wins over a birthday, and
        // the key is removed so it is applied only once.
        const auto& entries = *back.dictionaryPtr();
        if (entries.contains("certificate_type"))
            updateCertType(back["certificate_type"].integerValue());
        else if (entries.contains("birthday"))
            updateBirthday(back["birthday"].stringValue());
        delMetadataWithKey("back");
    }
    // The empty record is made only on the first appearance, so returns from the choosers keep
    // what was entered.
    if (!passgenerInfo_.isDictionary()) {
        passgenerInfo_ = Value::dictionary({{"name", ""},
                                            {"certificate_type", 0},
                                            {"certificate_id", ""},
                                            {"birthday", ""},
                                            {"type", ""},
                                            {"issave", false}});
    }
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightAddPassgenerController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    titleLabel_->setFrame(CGRectMake(10, 10, size.width - 20, 40));
    // The table fills the space under the 50-point title and above 60 points at the bottom, never
    // below 0: a 480-high view gives 370.
    formView_->setFrame(CGRectMake(0, 50, size.width, std::max(0.0, size.height - 60 - 50)));
    okButton_->setFrame(QDFlightPageKit::completeButtonFrame(size));
    QDTripViewController::updateLayout(orientation);
}

// ---------------------------------------------------------------- values

int64_t QDFlightAddPassgenerController::certificateType() const {
    // Without a record, the type reads as 0, the resident card.
    return passgenerInfo_.isDictionary() ? passgenerInfo_["certificate_type"].integerValue() : 0;
}

std::string QDFlightAddPassgenerController::departDate() const {
    // Empty until the flight data has arrived, and that empty value is what the passenger-type
    // check then receives.
    return flightInfo_.isDictionary() ? flightInfo_["depart_dates"].stringValue() : std::string();
}

bool QDFlightAddPassgenerController::rowCanBeChosen(int64_t row) const {
    // Rows 0 to 2 can always be chosen, row 3 only for a certificate type other than 0, and rows 4
    // and 5 never; row 3 with type 0 gives false.
    return row <= 2 || (row == 3 && certificateType() != kAddPassgenerResidentCard);
}

// ---------------------------------------------------------------- table

int64_t QDFlightAddPassgenerController::tableViewNumberOfRowsInSection(UITableView*, int64_t) { return kRowCount; }

double QDFlightAddPassgenerController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) {
    return kRowHeight;
}

std::shared_ptr<UITableViewCell> QDFlightAddPassgenerController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    // A reused cell is taken when the table offers one of this class; otherwise a new one is made.
    auto cell = std::dynamic_pointer_cast<AddPassgenerFormCell>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = std::make_shared<AddPassgenerFormCell>();
    // A reused cell may still hold an editor or the switch of the row it showed before.
    for (auto* part : {static_cast<UIView*>(nameField_.get()), static_cast<UIView*>(certField_.get()),
                       static_cast<UIView*>(saveSwitch_.get())})
        if (part->superview() == cell->contentView()) part->removeFromSuperview();

    const int64_t row = indexPath.row();
    cell->textLabel()->setText(kAddPassgenerLabels[row]);
    // Every row but the last has its bottom line.
    cell->setShowsLine(row < kRowCount - 1);
    // The accessory is reset because a reused cell may keep the arrow of its former row.
    cell->setAccessoryType(UITableViewCellAccessoryNone);
    cell->setSelectionStyle(rowCanBeChosen(row) ? UITableViewCellSelectionStyleGray : UITableViewCellSelectionStyleNone);
    std::string value;
    switch (row) {
    case 0: value = passgenerInfo_["name"].stringValue(); break;
    case 1:
        value = QDTripCertificateTypeHelper::getInstance()->getCertificateNameBy(certificateType());
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        break;
    case 2: value = passgenerInfo_["certificate_id"].stringValue(); break;
    case 3:
        value = passgenerInfo_["birthday"].stringValue();
        // The birthday row shows an arrow only when it can be picked, that is, for certificate
        // types other than 0.
        if (certificateType() != kAddPassgenerResidentCard)
            cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        break;
    case 4: value = passgenerInfo_["type"].stringValue(); break;
    default: {
        // The switch is centred vertically in the row at the value column.
        const CGSize switchSize = saveSwitch_->sizeThatFits(CGSizeZero);
        saveSwitch_->setFrame(
            CGRectMake(kAddPassgenerValueX, (kRowHeight - switchSize.height) / 2, switchSize.width, switchSize.height));
        cell->contentView()->addSubview(saveSwitch_);
        break;
    }
    }
    // Row 5 sets an empty text, so a reused cell shows nothing beside the switch.
    cell->detailTextLabel()->setText(value);
    return cell;
}

// The same rule guards highlighting, selection and the tap handler, so a locked row does not react
// at all.
bool QDFlightAddPassgenerController::tableViewShouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    return rowCanBeChosen(indexPath.row());
}

std::optional<NSIndexPath> QDFlightAddPassgenerController::tableViewWillSelectRowAtIndexPath(
    UITableView*, const NSIndexPath& indexPath) {
    if (!rowCanBeChosen(indexPath.row())) return std::nullopt;
    return indexPath;
}

void QDFlightAddPassgenerController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    const int64_t row = indexPath.row();
    if (!rowCanBeChosen(row)) return;
    switch (row) {
    case 0: beginEditingRow(0, nameField_); break;
    case 2: beginEditingRow(2, certField_); break;
    case 1:
        // The chooser page gets its title, the list of certificate types and the current type as
        // index.
        openPage("QDFlightSelectController",
                 Value::dictionary({{"title", kAddPassgenerLabels[1]},
                                    {"datasource", QDTripCertificateTypeHelper::getInstance()->getCertificateTypeArray()},
                                    {"index", certificateType()}}));
        break;
    // The birthday page starts from the stored birthday.
    case 3: openPage("QDFlightBirthdayController", Value::dictionary({{"birthday", passgenerInfo_["birthday"]}})); break;
    default: break;
    }
}

// Reloading rebuilds cells through tableViewCellForRowAtIndexPath, which also takes a field or the
// switch out of a reused cell.
void QDFlightAddPassgenerController::reloadRows(std::initializer_list<int64_t> rows) {
    std::vector<NSIndexPath> paths;
    for (int64_t row : rows) paths.push_back(NSIndexPath::indexPathForRowInSection(row, 0));
    formView_->reloadRowsAtIndexPathsWithRowAnimation(paths, UITableViewRowAnimationNone);
}

void QDFlightAddPassgenerController::openPage(const std::string& pageClass, const Value& data) {
    auto navigator = innerNaviController();
    // Without an inner navigator, nothing opens.
    if (!navigator) return;
    auto info = std::make_shared<QDTripNavigationInfo>();
    info->FromControllerID = uuid();
    info->FromClassName = className();
    info->ToClassName = pageClass;
    info->GoAnimeClass = "FlipR2LAnime";
    info->BackAnimeClass = "FlipL2RAnime";
    navigator->goToPageWith(info, data);
}

// ---------------------------------------------------------------- editing

void QDFlightAddPassgenerController::beginEditingRow(int64_t row, const std::shared_ptr<UITextField>& field) {
    // Only a visible cell can be edited; for a row scrolled out of view, nothing happens.
    auto cell = formView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
    if (!cell) return;
    const CGRect bounds = cell->contentView()->bounds();
    field->setFrame(CGRectMake(kAddPassgenerValueX, 16, bounds.size.width - 112, 18));
    // The field takes over the shown text, and the label is cleared so the text does not show
    // twice under the editor.
    field->setText(cell->detailTextLabel()->text());
    cell->detailTextLabel()->setText("");
    cell->contentView()->addSubview(field);
    field->becomeFirstResponder();
}

void QDFlightAddPassgenerController::textFieldDidBeginEditing(UITextField* textField) {
    const bool isName = textField == nameField_.get();
    auto other = isName ? certField_ : nameField_;
    // Only one editor sits in a cell at a time, so starting one takes the other out.
    if (other->superview()) other->removeFromSuperview();
    // The row being edited is selected, without scrolling, as a highlight.
    formView_->selectRowAtIndexPathAnimatedScrollPosition(NSIndexPath::indexPathForRowInSection(isName ? 0 : 2, 0), true,
                                                          UITableViewScrollPositionNone);
}

void QDFlightAddPassgenerController::textFieldDidEndEditing(UITextField* textField) {
    // The field leaves the cell, and the stored value shows again through the reload that follows.
    if (textField->superview()) textField->removeFromSuperview();
    const std::string text = textField->text();
    if (textField == nameField_.get()) {
        // The name is stored as typed.
        passgenerInfo_.setObjectForKey(Value(text), "name");
        reloadRows({0});
        return;
    }
    // The number is read as the duplicate checks read it (blanks, full-width digits, the case of
    // X), and kept so.
    const std::string number = QDFlightHelper::foldedCertificateText(text);
    // Numbers of other certificate types are stored without a check.
    if (certificateType() != kAddPassgenerResidentCard) {
        passgenerInfo_.setObjectForKey(Value(number), "certificate_id");
        reloadRows({2});
        return;
    }
    commitCertificateNumber(number);
}

void QDFlightAddPassgenerController::commitCertificateNumber(const std::string& text) {
    // When QDIDCardUtils::verifyError returns false, the number is refused: nothing is stored, the
    // row shows the previously committed number, and commitRefused_ stops a pending OK.
    if (!QDIDCardUtils::verifyError(text)) {
        commitRefused_ = true;
        reloadRows({2});  // the committed number shows again
        showAlert("证件填写错误", "请输入正确身份证号码", "确认");
        return;
    }
    passgenerInfo_.setObjectForKey(Value(text), "certificate_id");
    reloadRows({2});
    // The number stays stored even when the birthday it gives is refused. The commit still counts
    // as refused, so OK does not go on.
    if (!applyBirthday(addPassgenerBirthdayOfCard(text))) commitRefused_ = true;
}

bool QDFlightAddPassgenerController::applyBirthday(const std::string& birthday) {
    const int type = QDFlightHelper::getPassengerTypeWithBirthdayDepartDate(birthday, departDate());
    // An infant passenger is refused with an alert, and neither birthday nor type changes.
    if (type == QDFlightHelper::kInfant) {
        showAlert(kAddPassgenerInfantTitle, kAddPassgenerInfantMessage, "我知道了");
        return false;
    }
    passgenerInfo_.setObjectForKey(Value(birthday), "birthday");
    // The type row shows the text that getPassengerInfoByType gives for the computed type.
    passgenerInfo_.setObjectForKey(Value(QDFlightHelper::getPassengerInfoByType(type)), "type");
    reloadRows({3, 4});
    return true;
}

void QDFlightAddPassgenerController::updateCertType(int64_t type) {
    passgenerInfo_.setObjectForKey(Value(type), "certificate_type");
    // Row 3 is reloaded too because its arrow and selectability depend on the type; the stored
    // number and birthday are kept.
    reloadRows({1, 3});
}

// Its result is not used, so a refused birthday from the picker leaves the old one in place.
void QDFlightAddPassgenerController::updateBirthday(const std::string& birthday) { applyBirthday(birthday); }

void QDFlightAddPassgenerController::showAlert(const std::string& title, const std::string& message,
                                               const std::string& button) {
    // A single-button alert with no delegate; nothing waits on its answer.
    auto alert = std::make_shared<UIAlertView>(title, message, WeakDelegate<UIAlertViewDelegate>(), button,
                                               std::vector<std::string>{});
    alert->show();
}

// ---------------------------------------------------------------- confirmation

void QDFlightAddPassgenerController::onTapOKButton(const std::shared_ptr<NSObject>&) {
    // A field still being edited is committed first, by the usual rules.
    commitRefused_ = false;
    // Resigning runs textFieldDidEndEditing, which may set commitRefused_, so the flag has to be
    // cleared before this loop.
    for (auto& field : {nameField_, certField_})
        if (field->isEditing()) field->resignFirstResponder();
    if (commitRefused_) return;

    struct Check {
        const char* key;
        const char* message;
    };
    // Checked in this order; the first empty value shows its message and stops the confirmation.
    static constexpr Check kChecks[] = {{"name", "请输入登机人姓名"},
                                        {"certificate_id", "请输入证件号码"},
                                        {"birthday", "请输入登机人生日"},
                                        {"type", "请选择登机人类型"}};
    for (const auto& check : kChecks) {
        if (passgenerInfo_[check.key].stringValue().empty()) {
            showAlert("温馨提示", check.message, "ok");
            return;
        }
    }

    // The type is recomputed from the stored birthday and the departure date, and sent as text.
    const int type = QDFlightHelper::getPassengerTypeWithBirthdayDepartDate(passgenerInfo_["birthday"].stringValue(),
                                                                            departDate());
    // The passenger is sent to be saved only when the switch is on, through the asynchronous
    // EasyCore queue.
    if (saveSwitch_->isOn()) {
        auto action = QDFlightPageKit::flightAction(
            300011, Value::dictionary({{"name", passgenerInfo_["name"]},
                                       {"token", VOX::wapSID()},
                                       {"type", std::to_string(type)},
                                       {"certificate_type", std::to_string(certificateType())},
                                       {"certificate_id", passgenerInfo_["certificate_id"]},
                                       {"birthday", passgenerInfo_["birthday"]}}));
        EasyCore::getInstace()->pushEasyActionAsync(action);
    }
    // The notification is posted whether or not saving was requested, with the record wrapped in a
    // one-element "passengers" array.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kAddPassgenerNotification, Value(shared_from_this()),
        Value::dictionary({{"passengers", Value::array({passgenerInfo_})}}));
}
