// The price range of the item search's filter panel: two number fields side by side,
// the lower price at the left (placeholder "低") and the upper price at the right
// (placeholder "高", right-aligned), with a separator between them, on a white plate
// with corners of 6.
//
// It shows a QDTwoInputItem: its firstValue at the left and its secondValue at the
// right; both fields reading "0" are emptied, so an unset range (0 to 0) shows the
// placeholders. Whatever is typed goes into the item at once (every text change of
// either field, and again when editing ends), so the panel reads the item, not the
// fields.
#pragma once

#include <memory>
#include <string>

#include "QDTwoInputItem.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class NSNotification;
class QDTextField;

class QDTwoInputTextField : public UIView, public UITextFieldDelegate {
    QD_CLASS(QDTwoInputTextField, UIView)
public:
    enum Side { kLeftSide = 0, kRightSide = 1 };
    static constexpr const char* kLeftPlaceholder = "低";
    static constexpr const char* kRightPlaceholder = "高";
    static constexpr double kCornerRadius = 6;

    QDTwoInputTextField() : QDTwoInputTextField(CGRectZero) {}
    explicit QDTwoInputTextField(const CGRect& frame);
    ~QDTwoInputTextField() override;

    const std::shared_ptr<QDTextField>& leftTextField() const { return leftTextField_; }
    const std::shared_ptr<QDTextField>& rightTextField() const { return rightTextField_; }
    const std::shared_ptr<UIView>& segmentView() const { return segmentView_; }
    const std::shared_ptr<QDTwoInputItem>& twoInputItem() const { return twoInputItem_; }
    // Another item is kept and shown.
    void setTwoInputItem(std::shared_ptr<QDTwoInputItem> item);

    // The text of a side (0 left, 1 right); then, when both fields read "0", both are
    // emptied.
    void setValueForSide(const std::string& value, int side);
    std::string valueOfSide(int side) const;

    // Both fields give up the keyboard; answers YES.
    bool resignFirstResponder() override;
    void layoutSubviews() override;

    // The field's text into the item (left: firstValue, right: secondValue).
    void textFieldDidEndEditing(UITextField* textField) override;
    // The text-did-change notification of either field.
    void textChanged(const std::shared_ptr<NSNotification>& notification);

private:
    void writeFieldIntoItem(const UITextField* field);

    std::shared_ptr<QDTextField> leftTextField_, rightTextField_;
    std::shared_ptr<UIView> segmentView_;
    std::shared_ptr<QDTwoInputItem> twoInputItem_;
    std::shared_ptr<NSObject> textChangeObservation_;
};
