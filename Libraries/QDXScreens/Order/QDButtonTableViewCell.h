// The row of a button node: a button the size of the row, growing with it, titled with
// the node's name. It has no action and no colours of its own (the platform's rounded
// button).
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class UIButton;

class QDButtonTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDButtonTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDButtonTableViewCell();

    const std::shared_ptr<UIButton>& button() const { return button_; }

    void refreshDisplay() override;

private:
    std::shared_ptr<UIButton> button_;
};
