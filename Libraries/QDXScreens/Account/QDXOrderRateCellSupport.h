// What the two rating cells share: the option rows (label left, control by the option's
// kind), the extension options rebuilt from their entries, the values their controls
// hold, and the text fields' input rules.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/QDUI/Views/QDTextField.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoRateOption.h"
#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class QDOrderRateInfoCheckboxOption;

namespace QDXOrderRateCellSupport {

inline constexpr double kOptionRowHeight = 54;
inline constexpr double kControlGap = 20;
inline constexpr double kFieldWidth = 208, kFieldHeight = 46;
inline constexpr double kSwitchWidth = 80, kSwitchHeight = 30;
inline constexpr const char* kInputBackgroundURL = "bundle://rate_input_bkg.png";

// Option key to the control of its row, in the order the rows were built.
using ControlMap = std::vector<std::pair<std::string, std::shared_ptr<UIView>>>;

// Fixed to the left (or right) and the top edge when the cell is resized.
inline constexpr unsigned kFixedLeft = UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin;
inline constexpr unsigned kFixedRight = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin;

// A label in the 14-point main font, grey 136, clear, sized to fit.
std::shared_ptr<UILabel> makeGrayLabel(const std::string& text);
// The comment and option fields: the input picture, no border, grey 136 placeholder,
// 14-point, centred vertically, 10 points of text inset left and right.
std::shared_ptr<QDTextField> makeRateTextField(const CGRect& frame, UITextFieldDelegate* delegate, int maxLength);
// An 80 × 30 switch, on for checked "true", locked for disabled "true".
std::shared_ptr<UISwitch> makeRateSwitch(const CGPoint& origin, const QDOrderRateInfoCheckboxOption& option);

// The option object of the kind an extension entry names; nullptr for another kind.
std::shared_ptr<QDOrderRateInfoRateOption> optionForEntry(const Value& entry);

// One option row at y in the content view: the label at `left`, the control by kind
// (a star control keeps `right` points to the content's right edge). starCount is the
// number of stars of a score. Answers the control (nullptr for an unknown kind).
std::shared_ptr<UIView> buildOptionRow(UIView& content, const QDOrderRateInfoRateOption& option, double y, double left,
                                       double right, int starCount, UITextFieldDelegate* delegate);

// The rows of the extension options from y (54 points each, an unknown kind included),
// in the entries' order; answers their controls.
ControlMap buildExtensionRows(UIView& content, const Value& extendsRateOptions, double y, double left, double right,
                              UITextFieldDelegate* delegate);

// The entry of a value list at an index; nil outside it.
Value choiceValueAt(const Value& choiceValueEnum, int index);

// {key: value} of the extension controls by kind: a field's text, a switch's "1"/"0",
// the chosen value of segments or stars (none when out of range or no star is lit).
Value extensionValues(const ControlMap& controls, const Value& extendsRateOptions);

// The input rules of a QDTextField: digits and "." only for content type 1, and no more
// UTF-16 units than maxLength when it is above 0. Other fields take every change.
bool shouldChangeCharacters(UITextField* textField, NSRange range, const std::string& replacement);

}  // namespace QDXOrderRateCellSupport
