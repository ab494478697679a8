// A category of the item search's category tree that has children: on the dark
// category plate ("bundle://item_search_section_category_background.png" stretched
// behind the row), a 20-point-wide arrow at the left edge pointing down while the
// category is unfolded and left otherwise, and the title in RGB (166, 171, 181).
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "QDCategoryCellSupport.h"
#include "QDCategoryTableItem.h"

class UIImageView;

class QDSectionCategoryCell : public QDTitleTableViewCell {
    QD_CLASS(QDSectionCategoryCell, QDTitleTableViewCell)
public:
    static constexpr double kArrowWidth = QDCategoryCellSupport::kArrowWidth;
    static constexpr const char* kBackgroundImageURL = QDCategoryCellSupport::kBackgroundImageURL;
    static constexpr const char* kExpandedArrowImageURL = QDCategoryCellSupport::kExpandedArrowImageURL;
    static constexpr const char* kFoldedArrowImageURL = QDCategoryCellSupport::kFoldedArrowImageURL;

    QDSectionCategoryCell();

    const std::shared_ptr<UIImageView>& leftArrowImage() const { return leftArrowImage_; }
    const std::shared_ptr<QDCategoryTableItem>& catItem() const { return catItem_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> leftArrowImage_;
    std::shared_ptr<QDCategoryTableItem> catItem_;
};
