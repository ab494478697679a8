// A row of segment buttons, one per name: 69 points each, the last 70, so count·69 + 1
// by 30. The names "好评", "中评" and "差评" get the plus, normal and minus icons. The
// first segment starts selected; a tap selects exactly the tapped one. Fewer than two
// names give no segments and no size, and selectedIndex stays 0. The control sends no
// events: its owner reads selectedIndex.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Views/QDTextIconButton.h"
#include "Platform/UIKit/UIControl.h"

class QDXRateSelectSegmentControl : public UIControl {
    QD_CLASS(QDXRateSelectSegmentControl, UIControl)
public:
    static constexpr double kSegmentWidth = 69, kLastSegmentWidth = 70, kSegmentHeight = 30;

    QDXRateSelectSegmentControl() : QDXRateSelectSegmentControl(std::vector<std::string>{}) {}
    // initWithSegmentNames:
    explicit QDXRateSelectSegmentControl(const std::vector<std::string>& segmentNames);

    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index) { selectedIndex_ = index; }
    const std::vector<std::shared_ptr<QDTextIconButton>>& segmentButtons() const { return segmentButtons_; }

    // The icon of a segment name ("bundle://rate_plus.png", ...), empty for other names.
    static std::string iconURLForName(const std::string& name);

    // _segmentAction: (a segment's touch-up-inside).
    void segmentAction(const std::shared_ptr<NSObject>& sender);

private:
    int selectedIndex_ = 0;
    std::vector<std::shared_ptr<QDTextIconButton>> segmentButtons_;
};
