// A switch row of the item search's filter panel: the row's title and a switch 20
// points from the right edge of the content view, centred vertically, keeping to the
// right edge. The switch shows the QDRightSwitchItem's value, and a change of the
// switch is written into it.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "QDRightSwitchItem.h"

class UISwitch;

class QDRightSwitchCell : public QDTitleTableViewCell {
    QD_CLASS(QDRightSwitchCell, QDTitleTableViewCell)
public:
    static constexpr double kSwitchRightMargin = 20;

    QDRightSwitchCell();

    const std::shared_ptr<UISwitch>& switchControl() const { return switch_; }
    const std::shared_ptr<QDRightSwitchItem>& switchItem() const { return switchItem_; }

    // Another item is kept; the switch takes its value.
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    // The value-changed action of the switch.
    void switchValueChanged(const std::shared_ptr<NSObject>& sender);

private:
    std::shared_ptr<UISwitch> switch_;
    std::shared_ptr<QDRightSwitchItem> switchItem_;
};
