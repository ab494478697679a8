// What the check-code row tells its delegate (the confirm-order screen): its field began
// or ended editing. The row keeps no code itself.
#pragma once

class UITextField;

class QDXCreateOrderCheckCodeDelegate {
public:
    virtual ~QDXCreateOrderCheckCodeDelegate() = default;
    // checkCodeDidBeginEditing:
    virtual void checkCodeDidBeginEditing(UITextField* textField) = 0;
    // checkCodeDidEndEditing:
    virtual void checkCodeDidEndEditing(UITextField* textField) = 0;
};
