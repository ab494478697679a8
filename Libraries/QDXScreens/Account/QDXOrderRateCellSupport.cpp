/*
 * Shared builders and readers for the two rating cells. buildOptionRow places a grey label, then
 * one control chosen by the option's dynamic type. buildExtensionRows rebuilds typed options from
 * raw entries with optionForEntry, lays out one row per entry and collects a ControlMap.
 * extensionValues later reads each control back by its type. shouldChangeCharacters enforces the
 * digit and length rules that makeRateTextField and buildOptionRow set on the fields.
 */
#include "QDXOrderRateCellSupport.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoCheckboxOption.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoScoreOption.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoSelectOption.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoTextOption.h"
#include "Libraries/QDXScreens/Account/QDXRateScoreStarControl.h"
#include "Libraries/QDXScreens/Account/QDXRateSelectSegmentControl.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"

namespace QDXOrderRateCellSupport {

namespace {

// The cap insets keep the input picture's 10-point ends unstretched when the field is wider than
// the picture.
constexpr UIEdgeInsets kRateInputCaps{0, 10, 0, 10};
constexpr UIEdgeInsets kRateInputTextInsets{0, 10, 0, 10};
constexpr double kRateFieldTopInset = 4, kRateUnitGap = 10, kRateSwitchTopInset = 12;

// Gives the top that centres a view of the given height in a 54-point row starting at y, rounded
// down: a 17-point label at y 10 lands at 10 + floor(37 / 2) = 28.
double centredInOptionRow(double y, double height) { return y + std::floor((kOptionRowHeight - height) / 2); }

// A missing maxLength gives 0, which shouldChangeCharacters treats as no limit.
int maxLengthOf(const std::optional<std::string>& text) { return text ? Value(*text).intValue() : 0; }

}  // namespace

std::shared_ptr<UILabel> makeGrayLabel(const std::string& text) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    label->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    label->setText(text);
    label->sizeToFit();
    return label;
}

std::shared_ptr<QDTextField> makeRateTextField(const CGRect& frame, UITextFieldDelegate* delegate, int maxLength) {
    auto field = std::make_shared<QDTextField>(frame);
    field->setDelegate(delegate);
    // Without the cached picture, the field is left with no background image.
    if (auto background = URLImageResponse::cachedImageForURL(kInputBackgroundURL))
        field->setBackground(UIImageResizable::qdResizableImageWithCapInsets(*background, kRateInputCaps));
    field->setBorderStyle(UITextBorderStyleNone);
    field->setPlaceholderColor(QDXStyleSheet::globalColor("light136GrayColor"));
    field->setFont(QDXStyleSheet::globalFont("smallFont"));
    field->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    field->setTextRectInsets(kRateInputTextInsets);
    field->setMaxLength(maxLength);
    return field;
}

std::shared_ptr<UISwitch> makeRateSwitch(const CGPoint& origin, const QDOrderRateInfoCheckboxOption& option) {
    auto control = std::make_shared<UISwitch>(CGRectMake(origin.x, origin.y, kSwitchWidth, kSwitchHeight));
    // Only the exact string "true" turns the switch on or locks it; a missing value leaves it off
    // and enabled.
    control->setOn(option.checked.value_or("") == "true");
    control->setEnabled(option.disabled.value_or("") != "true");
    return control;
}

std::shared_ptr<QDOrderRateInfoRateOption> optionForEntry(const Value& entry) {
    // A missing type becomes an empty string and falls through to nullptr.
    std::string type = entry["type"].asString().value_or("");
    if (type == "score") return QDModel::modelWithJSON<QDOrderRateInfoScoreOption>(entry);
    if (type == "select") return QDModel::modelWithJSON<QDOrderRateInfoSelectOption>(entry);
    if (type == "text") return QDModel::modelWithJSON<QDOrderRateInfoTextOption>(entry);
    if (type == "checkbox") return QDModel::modelWithJSON<QDOrderRateInfoCheckboxOption>(entry);
    return nullptr;
}

std::shared_ptr<UIView> buildOptionRow(UIView& content, const QDOrderRateInfoRateOption& option, double y, double left,
                                       double right, int starCount, UITextFieldDelegate* delegate) {
    auto label = makeGrayLabel(option.showName.value_or(""));
    CGRect labelFrame = label->frame();
    labelFrame.origin = CGPointMake(left, centredInOptionRow(y, labelFrame.size.height));
    label->setFrame(labelFrame);
    label->setAutoresizingMask(kFixedLeft);
    content.addSubview(label);
    // Controls aligned to the left start kControlGap after the label's right edge, so a long name
    // pushes them to the right.
    double afterLabel = CGRectGetMaxX(labelFrame) + kControlGap;

    std::shared_ptr<UIView> control;
    if (dynamic_cast<const QDOrderRateInfoScoreOption*>(&option)) {
        auto stars = std::make_shared<QDXRateScoreStarControl>(starCount);
        CGRect frame = stars->frame();
        // Stars are placed against the content view's current width and keep that distance from
        // the right edge through kFixedRight when the cell resizes.
        frame.origin = CGPointMake(content.bounds().size.width - right - frame.size.width,
                                   centredInOptionRow(y, QDXRateScoreStarControl::kStarSide));
        stars->setFrame(frame);
        stars->setAutoresizingMask(kFixedRight);
        control = stars;
    } else if (auto text = dynamic_cast<const QDOrderRateInfoTextOption*>(&option)) {
        // Fields are set 4 points from the row's top rather than centred: 4 + 46 fits inside the
        // 54-point row.
        CGRect fieldFrame = CGRectMake(afterLabel, y + kRateFieldTopInset, kFieldWidth, kFieldHeight);
        auto field = makeRateTextField(fieldFrame, delegate, maxLengthOf(text->maxLength));
        // Only contentType "number" turns on the digit rule that shouldChangeCharacters checks.
        if (text->contentType.value_or("") == "number") {
            field->setKeyboardType(UIKeyboardTypeNumbersAndPunctuation);
            field->setContentType(QDTextField::kContentTypeDigits);
        }
        field->setAutoresizingMask(kFixedLeft);
        control = field;
        // The unit label sits 10 points after the field; it is added here and not returned, so it
        // never enters the ControlMap.
        if (std::string unit = text->unit.value_or(""); !unit.empty()) {
            auto unitLabel = makeGrayLabel(unit);
            CGRect unitFrame = unitLabel->frame();
            unitFrame.origin = CGPointMake(CGRectGetMaxX(field->frame()) + kRateUnitGap,
                                           centredInOptionRow(y, unitFrame.size.height));
            unitLabel->setFrame(unitFrame);
            unitLabel->setAutoresizingMask(kFixedLeft);
            content.addSubview(unitLabel);
        }
    } else if (auto select = dynamic_cast<const QDOrderRateInfoSelectOption*>(&option)) {
        auto segments = std::make_shared<QDXRateSelectSegmentControl>(select->choiceNameEnum);
        CGRect frame = segments->frame();
        frame.origin = CGPointMake(afterLabel, centredInOptionRow(y, QDXRateSelectSegmentControl::kSegmentHeight));
        segments->setFrame(frame);
        segments->setAutoresizingMask(kFixedLeft);
        control = segments;
    } else if (auto checkbox = dynamic_cast<const QDOrderRateInfoCheckboxOption*>(&option)) {
        auto control_ = makeRateSwitch(CGPointMake(afterLabel, y + kRateSwitchTopInset), *checkbox);
        control_->setAutoresizingMask(kFixedLeft);
        control = control_;
    }
    // An option of any other kind adds only its label and returns nullptr.
    if (control) content.addSubview(control);
    return control;
}

ControlMap buildExtensionRows(UIView& content, const Value& extendsRateOptions, double y, double left, double right,
                              UITextFieldDelegate* delegate) {
    ControlMap controls;
    auto entries = extendsRateOptions.dictionaryPtr();
    if (!entries) return controls;
    // Entries are visited in the dictionary's own iteration order, which becomes the order of the
    // rows and of the ControlMap.
    for (const auto& [key, entry] : *entries) {
        if (auto option = optionForEntry(entry)) {
            int stars = 0;
            // Extension scores take their star count from choiceNameEnum.
            if (auto score = std::dynamic_pointer_cast<QDOrderRateInfoScoreOption>(option))
                stars = int(score->choiceNameEnum.size());
            if (auto control = buildOptionRow(content, *option, y, left, right, stars, delegate))
                controls.emplace_back(key, control);
        }
        // y advances for every entry, even unknown kinds and rows without a control, which matches
        // cellHeightWithMainOrderRateInfo counting all keys.
        y += kOptionRowHeight;
    }
    return controls;
}

Value choiceValueAt(const Value& choiceValueEnum, int index) {
    // A list that is not an array, or an index out of range (negative included), yields the
    // default Value.
    if (!choiceValueEnum.isArray() || index < 0 || size_t(index) >= choiceValueEnum.count()) return {};
    return choiceValueEnum[size_t(index)];
}

Value extensionValues(const ControlMap& controls, const Value& extendsRateOptions) {
    Value values = Value::dictionary();
    for (const auto& [key, control] : controls) {
        Value value;
        // The control's type decides how its value is read; segments and stars parse their option
        // again from the entry under the same key to find its value list.
        if (auto field = std::dynamic_pointer_cast<UITextField>(control)) {
            value = Value(field->text());
        } else if (auto toggle = std::dynamic_pointer_cast<UISwitch>(control)) {
            // A switch is sent as the string "1" or "0".
            value = Value(toggle->isOn() ? "1" : "0");
        } else if (auto segments = std::dynamic_pointer_cast<QDXRateSelectSegmentControl>(control)) {
            auto option = QDModel::modelWithJSON<QDOrderRateInfoSelectOption>(extendsRateOptions[key]);
            value = choiceValueAt(option->choiceValueEnum, segments->selectedIndex());
        } else if (auto stars = std::dynamic_pointer_cast<QDXRateScoreStarControl>(control)) {
            auto option = QDModel::modelWithJSON<QDOrderRateInfoScoreOption>(extendsRateOptions[key]);
            value = choiceValueAt(option->choiceValueEnum, stars->staredIndex());
        }
        // Nil values, such as those from a star control with no lit star, leave the key out.
        if (!value.isNil()) values.setObjectForKey(value, key);
    }
    return values;
}

bool shouldChangeCharacters(UITextField* textField, NSRange range, const std::string& replacement) {
    auto field = dynamic_cast<QDTextField*>(textField);
    // Only a QDTextField carries these rules; any other field accepts every edit.
    if (!field) return true;
    // A single character outside kDigitCharacters rejects the whole replacement, pasted text
    // included.
    if (field->contentType() == QDTextField::kContentTypeDigits &&
        replacement.find_first_not_of(QDTextField::kDigitCharacters) != std::string::npos)
        return false;
    if (field->maxLength() > 0) {
        // Length after the edit, in UTF-16 units, is current + inserted − replaced. Text of 3
        // units with a 1-unit selection replaced by 2 units gives 3 + 2 − 1 = 4: accepted for
        // maxLength 4, rejected for maxLength 3.
        size_t length = NSString::length(field->text()) + NSString::length(replacement);
        // Clamping the replaced length to the total keeps the unsigned subtraction below from
        // wrapping.
        size_t replaced = std::min(range.length, length);
        if (length - replaced > size_t(field->maxLength())) return false;
    }
    return true;
}

}  // namespace QDXOrderRateCellSupport
