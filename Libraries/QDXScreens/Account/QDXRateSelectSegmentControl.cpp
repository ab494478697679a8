/*
 * Builds one button per segment name, with left, middle or right background art chosen by
 * position. It keeps exactly one segment selected. The constructor selects the first segment by
 * calling the same action a tap sends, so selectedIndex and the lit button agree from the start.
 */
#include "QDXRateSelectSegmentControl.h"

#include <algorithm>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDXRateSelectSegmentControl, b) {
    b.property("selectedIndex", &QDXRateSelectSegmentControl::selectedIndex,
               &QDXRateSelectSegmentControl::setSelectedIndex);
    b.selector("_segmentAction:", &QDXRateSelectSegmentControl::segmentAction);
}

// Names must match exactly. Any other name gets an empty string, so no icon is set for it.
std::string QDXRateSelectSegmentControl::iconURLForName(const std::string& name) {
    if (name == "好评") return "bundle://rate_plus.png";
    if (name == "中评") return "bundle://rate_normal.png";
    if (name == "差评") return "bundle://rate_minus.png";
    return {};
}

QDXRateSelectSegmentControl::QDXRateSelectSegmentControl(const std::vector<std::string>& segmentNames)
    : UIControl(CGRectZero) {
    size_t count = segmentNames.size();
    // With fewer than two names the frame stays CGRectZero, no buttons exist and segmentAction is
    // never called, so selectedIndex keeps its default of 0.
    if (count < 2) return;
    for (size_t i = 0; i < count; ++i) {
        // With 3 names the pieces are left, middle and right. With 2 names they are left and
        // right, with no middle.
        std::string picture = i == 0 ? "left" : i == count - 1 ? "right" : "middle";
        // x is 69·i and only the last segment is 70 wide. With 3 names the x values are 0, 69 and
        // 138, and the row ends at 208.
        CGRect frame = i == count - 1 ? CGRectMake(kSegmentWidth * double(i), 0, kLastSegmentWidth, kSegmentHeight)
                                      : CGRectMake(kSegmentWidth * double(i), 0, kSegmentWidth, kSegmentHeight);
        auto button = std::make_shared<QDTextIconButton>(frame);
        button->textLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
        button->textLabel()->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
        button->setText(segmentNames[i]);
        auto normal = URLImageResponse::cachedImageForURL("bundle://rate_segment_" + picture + ".png");
        auto selected = URLImageResponse::cachedImageForURL("bundle://rate_segment_" + picture + "_selected.png");
        button->setBackgroundImageForState(normal, UIControlStateNormal);
        button->setBackgroundImageForState(selected, UIControlStateSelected);
        // The selected art is also used while pressed, so a touched segment already looks chosen.
        button->setBackgroundImageForState(selected, UIControlStateHighlighted);
        button->setBackgroundImageForState(selected, UIControlStateSelected | UIControlStateHighlighted);
        if (auto icon = iconURLForName(segmentNames[i]); !icon.empty())
            button->setIconImage(URLImageResponse::cachedImageForURL(icon));
        button->addTargetActionForControlEvents(this, "_segmentAction:", UIControlEventTouchUpInside);
        segmentButtons_.push_back(button);
        addSubview(button);
    }
    // The extra point matches the wider last segment: 3 names give 69·3 + 1 = 208.
    setFrame(CGRectMake(0, 0, kSegmentWidth * double(count) + 1, kSegmentHeight));
    // front() always exists here because count is at least 2.
    segmentAction(segmentButtons_.front());
}

void QDXRateSelectSegmentControl::segmentAction(const std::shared_ptr<NSObject>& sender) {
    auto found = std::find(segmentButtons_.begin(), segmentButtons_.end(), sender);
    if (!sender || found == segmentButtons_.end()) return;
    selectedIndex_ = int(found - segmentButtons_.begin());
    // Exactly one button ends up selected. Tapping the segment that is already selected leaves it
    // selected.
    for (auto& button : segmentButtons_) button->setSelected(button == *found);
}
