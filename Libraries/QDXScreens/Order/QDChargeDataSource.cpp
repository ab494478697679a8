/*
 * Builds the voz-up form from the catalogue model. Each load rebuilds the rows: an account field,
 * then either two select rows or, for mobile, the face-value buttons with a default choice. The
 * chosen face value's index, name and id live in fields shared by the load and the button
 * callback. The mobile select rows are added by addMobileSelectItems and removed by
 * deleteMobileSelectItems, which trims the list back to the fixed rows. The account field is made
 * once and kept across loads.
 */
#include "QDChargeDataSource.h"

#include <algorithm>

#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDUI/Views/QDTableCaptionItemCell.h"
#include "Libraries/QDUI/Views/QDTableControlCell.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UITextField+QDAdditions.h"
#include "QDChargeCatListModel.h"
#include "QDPrepaidAmountCell.h"
#include "QDPrepaidAmountItem.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"

// The face-value buttons reach chooseFaceValue through this selector name, which
// tableViewDidLoadModel hands to the amount item.
QD_REGISTER_CLASS(QDChargeDataSource, b) { b.selector("chooseFaceValue:", &QDChargeDataSource::chooseFaceValue); }

namespace {

// These are the rows that survive deleteMobileSelectItems: on the mobile form, the account row and
// the face-value row.
constexpr size_t kChargeFormFixedRows = 2;
constexpr const char* kChooseFaceValueSelector = "chooseFaceValue:";

struct ChargeFormRows {
    const char* account;
    const char* first;   // nullptr: the face-value buttons
    const char* second;
};

// An unknown type gives nullptr, which leaves the loaded form without rows.
const ChargeFormRows* chargeFormRowsForType(int32_t type) {
    static const ChargeFormRows kMobile{"手机号码:", nullptr, nullptr};
    static const ChargeFormRows kGame{"网游账号:", "游戏名称:", "充值金额:"};
    static const ChargeFormRows kQQ{"QQ号码:", "充值类型:", "充值面额:"};
    switch (type) {
        case QDChargeDataSource::kMobileType: return &kMobile;
        case QDChargeDataSource::kGameType: return &kGame;
        case QDChargeDataSource::kQQType: return &kQQ;
        default: return nullptr;
    }
}

}  // namespace

std::shared_ptr<QDChargeDataSource> QDChargeDataSource::initWithModel(std::shared_ptr<QDChargeCatListModel> model) {
    auto dataSource = std::make_shared<QDChargeDataSource>();
    dataSource->setChargeCatListModel(std::move(model));
    return dataSource;
}

// The typed pointer is kept for catalogue reads, and the same model is also handed to the base
// class as its generic model.
void QDChargeDataSource::setChargeCatListModel(std::shared_ptr<QDChargeCatListModel> model) {
    chargeCatListModel_ = model;
    setModel(std::move(model));
}

// An unknown type gives "", which makes accountTextField skip the user-defaults lookup.
std::string QDChargeDataSource::previousAccountKeyForType(int32_t type) {
    switch (type) {
        case kMobileType: return kPreviousMobileAccountKey;
        case kGameType: return kPreviousGameAccountKey;
        case kQQType: return kPreviousQQAccountKey;
        default: return "";
    }
}

int32_t QDChargeDataSource::chargeType() const {
    return chargeCatListModel_ ? QDDataItem::intOf(chargeCatListModel_->type()) : 0;
}

// The checks run in order and the first matching item class decides the cell; anything else falls
// back to the list data source.
Class QDChargeDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    if (std::dynamic_pointer_cast<TableControlItem>(object)) return QDTableControlCell::staticClass();
    if (std::dynamic_pointer_cast<QDPrepaidAmountItem>(object)) return QDPrepaidAmountCell::staticClass();
    if (std::dynamic_pointer_cast<TableCaptionItem>(object)) return QDTableCaptionItemCell::staticClass();
    return ListDataSource::tableViewCellClassForObject(tableView, object);
}

void QDChargeDataSource::tableViewDidLoadModel(UITableView*) {
    // The rows are cleared first so that a reload does not append a second copy of them.
    items().clear();
    const int32_t type = chargeType();
    const ChargeFormRows* rows = chargeFormRowsForType(type);
    if (!rows) return;

    auto account = std::make_shared<QDTableControlItem>();
    account->setCaption(rows->account);
    // accountTextField returns the same field on every load, so text the user typed survives a
    // reload.
    account->setControl(accountTextField());
    items().push_back(account);

    // The game and QQ forms end here, with two select rows captioned from the type's table.
    if (type != kMobileType) {
        addSelectItemsWithText1Text2(rows->first, rows->second);
        return;
    }
    std::vector<std::shared_ptr<QDChargeItem>> categories = chargeCatListModel_->catDataArray();
    // Index -1 creates the item with no face value highlighted; one is chosen below once the count
    // is known.
    auto amounts = QDPrepaidAmountItem::itemWithAmountArraySelectAmoutIndex(std::move(categories), -1);
    // The buttons call back on this data source, and chooseFaceValue reads each button's tag as
    // the face-value index.
    amounts->setDelegate(self<NSObject>());
    amounts->setSelector(kChooseFaceValueSelector);
    items().push_back(amounts);

    const auto count = int32_t(amounts->faceValues().size());
    // Without face values, the chosen index, name and id are cleared so a choice from an earlier
    // load does not linger.
    if (count == 0) {
        selectFaceValueIndex_ = -1;
        chargeFaceName_.reset();
        chargeFaceVID_.reset();
        return;
    }
    // The default index is clamped to the last button. For example, with 2 face values and a
    // default index of 3, index 1 is chosen.
    const int32_t chosen = std::min(kDefaultFaceValueIndex, count - 1);
    amounts->setSelectAmoutIndex(chosen);
    chooseFaceVauleWithTag(chosen);
}

std::shared_ptr<UITextField> QDChargeDataSource::accountTextField() {
    // The field is built only on the first call. Its width, keyboard and prefilled text therefore
    // follow the charge type at that time, even if the type changes later.
    if (accountTextField_) return accountTextField_;
    const int32_t type = chargeType();
    const double width = type == kMobileType ? kMobileAccountFieldWidth : kAccountFieldWidth;
    accountTextField_ = UITextFieldQDAdditions::initWithFrameFontPlaceholderTextColorReturnKeyTypeDelegate(
        CGRectMake(kAccountFieldX, kAccountFieldY, width, kAccountFieldHeight), QDXStyleSheet::globalFont("normalFont"),
        kAccountPlaceholder, QDXStyleSheet::globalColor("textFieldColor"), UIReturnKeyNext, nullptr);
    accountTextField_->setKeyboardType(type == kMobileType || type == kQQType ? UIKeyboardTypeNumberPad
                                                                              : UIKeyboardTypeDefault);
    const std::string key = previousAccountKeyForType(type);
    std::optional<std::string> previous;
    // The last account saved for this type prefills the field; when none is stored, the field
    // starts empty.
    if (!key.empty()) previous = NSUserDefaults::standardUserDefaults()->stringForKey(key);
    accountTextField_->setText(previous.value_or(""));
    return accountTextField_;
}

void QDChargeDataSource::addSelectItemsWithText1Text2(const std::string& text1, const std::string& text2) {
    // When more than two rows are present, the select rows are already there and are not added a
    // second time.
    if (items().size() > kChargeFormFixedRows) return;
    // text1 becomes the first select row and text2 the second. Each row starts with the select
    // prompt as its text.
    for (const std::string* caption : {&text1, &text2}) {
        auto row = std::make_shared<QDTableCaptionItem>();
        row->setText(kSelectPrompt);
        row->setCaption(*caption);
        items().push_back(row);
    }
}

std::shared_ptr<QDPrepaidAmountItem> QDChargeDataSource::prepaidAmountItem() const {
    // The first amount item is returned; on the game and QQ forms there is none, so the result is
    // nullptr.
    for (const auto& item : items())
        if (auto amounts = std::dynamic_pointer_cast<QDPrepaidAmountItem>(item)) return amounts;
    return nullptr;
}

void QDChargeDataSource::keepFaceValueHighlight() {
    // The stored index, or -1 when nothing is chosen, is re-applied so the highlight matches the
    // remembered face value.
    if (auto amounts = prepaidAmountItem()) amounts->setSelectAmoutIndex(selectFaceValueIndex_);
}

void QDChargeDataSource::addMobileSelectItems() {
    keepFaceValueHighlight();
    addSelectItemsWithText1Text2("运营商:", "号码所在地:");
}

void QDChargeDataSource::deleteMobileSelectItems() {
    // The operator and area choices are cleared together with their rows, so no removed selection
    // lingers.
    chargeCatId_.reset();
    chargeCatName_.reset();
    areaId_.reset();
    areaName_.reset();
    keepFaceValueHighlight();
    while (items().size() > kChargeFormFixedRows) items().pop_back();
}

void QDChargeDataSource::chooseFaceValue(const std::shared_ptr<NSObject>& sender) {
    // Senders that are not buttons are ignored.
    if (auto button = std::dynamic_pointer_cast<UIButton>(sender)) chooseFaceVauleWithTag(int32_t(button->tag()));
}

void QDChargeDataSource::chooseFaceVauleWithTag(int32_t tag) {
    // Face values are read from the first category only. A negative or out-of-range tag, or a null
    // entry, leaves the current choice as it was.
    if (!chargeCatListModel_ || chargeCatListModel_->catDataArray().empty()) return;
    const auto& first = chargeCatListModel_->catDataArray().front();
    if (!first || tag < 0 || size_t(tag) >= first->faceValues.size() || !first->faceValues[size_t(tag)]) return;
    const auto& faceValue = first->faceValues[size_t(tag)];
    // The index, name and id are updated together, so they always describe the same face value.
    selectFaceValueIndex_ = tag;
    chargeFaceName_ = faceValue->faceName;
    chargeFaceVID_ = faceValue->faceVID;
}
