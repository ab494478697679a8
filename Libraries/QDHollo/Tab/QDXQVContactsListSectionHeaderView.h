// The header of a contact group in the contacts list: a button 40 points high with an
// expand mark, the group's name and its online/all counts at the right.
#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"

class QDKapiQVGroup;
class UIImageView;
class UILabel;

class QDXQVContactsListSectionHeaderView : public UIButton {
    QD_CLASS(QDXQVContactsListSectionHeaderView, UIButton)
public:
    static constexpr double kWidth = 256;
    static constexpr double kHeight = 40;
    static constexpr double kCountsRightMargin = 14;
    static constexpr const char* kExpandedImageURL = "bundle://qv_group_expand.png";
    static constexpr const char* kCollapsedImageURL = "bundle://qv_group_unexpand.png";

    QDXQVContactsListSectionHeaderView();
    static std::shared_ptr<QDXQVContactsListSectionHeaderView> initWithQVGroup(std::shared_ptr<QDKapiQVGroup> group);

    const std::shared_ptr<QDKapiQVGroup>& qvGroup() const { return qvGroup_; }
    // Shows the group's name and its counts.
    void setQvGroup(std::shared_ptr<QDKapiQVGroup> group);
    bool isExpanded() const { return isExpanded_; }
    void setIsExpanded(bool expanded);

    const std::shared_ptr<UIImageView>& expandImageView() const { return expandImageView_; }
    const std::shared_ptr<UILabel>& groupNameLabel() const { return groupNameLabel_; }
    const std::shared_ptr<UILabel>& countsLabel() const { return countsLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<QDKapiQVGroup> qvGroup_;
    bool isExpanded_ = false;
    std::shared_ptr<UIImageView> expandImageView_;
    std::shared_ptr<UILabel> groupNameLabel_, countsLabel_;
};
