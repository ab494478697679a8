// The row of a switch node: its name and an on/off switch as the accessory view. The
// switch is on exactly while the node is selected and enabled exactly while the node is
// (not "disabled"). Turning it changes nothing in the node: the delegate hears
// switchButtonClicked:forObject: (switch, node) and applies it to the form.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class UISwitch;

class QDCheckButtonTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDCheckButtonTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDCheckButtonTableViewCell();

    const std::shared_ptr<UISwitch>& checkBtn() const { return checkBtn_; }
    void setCheckBtn(std::shared_ptr<UISwitch> checkBtn) { checkBtn_ = std::move(checkBtn); }

    void refreshDisplay() override;

private:
    std::shared_ptr<UISwitch> checkBtn_;
};
