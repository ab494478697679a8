// The row cell of the account lists: the item's 16-point icon at (20, 15), its title
// at (46, 15) and, near the right edge, a badge (QDNotificationCountView) bound to the
// item's badge channel. A chosen row shows a white title and the highlighted icon, the
// others a grey title (gray177Color) and the plain icon; a pressed row darkens.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDNotificationCountView;
class QDXMyQuendaListItem;
class UIImageView;
class UILabel;

class QDXMyQuendaListCell : public TableViewCell {
    QD_CLASS(QDXMyQuendaListCell, TableViewCell)
public:
    static constexpr double kImageX = 20, kContentY = 15, kImageSide = 16, kTitleX = 46;
    static constexpr double kBadgeTop = 17, kBadgeRightMargin = 20;
    static constexpr double kPressedAlpha = 0.1;

    QDXMyQuendaListCell();
    QDXMyQuendaListCell(UITableViewCellStyle style, std::string reuseIdentifier);

    // The item again changes nothing.
    void setObject(std::shared_ptr<NSObject> object) override;
    const std::shared_ptr<QDXMyQuendaListItem>& item() const { return item_; }
    // The badge follows the channel (none: hidden).
    void setbadgeName(const std::optional<std::string>& name);

    const std::shared_ptr<UIImageView>& listImageView() const { return listImageView_; }
    const std::shared_ptr<UILabel>& listTitleLabel() const { return listTitleLabel_; }
    const std::shared_ptr<QDNotificationCountView>& badgeView() const { return badgeView_; }

    void setSelectedAnimated(bool selected, bool animated) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<QDXMyQuendaListItem> item_;
    std::shared_ptr<UIImageView> listImageView_;
    std::shared_ptr<UILabel> listTitleLabel_;
    std::shared_ptr<QDNotificationCountView> badgeView_;
    std::shared_ptr<UIView> highlightedBackgroundView_;
};
