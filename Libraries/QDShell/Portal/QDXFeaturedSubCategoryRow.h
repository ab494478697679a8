// A subcategory row of the featured categories page ("_categoryId"), listed in its
// category row's "_subrows". Starts without an accessory (-1) and with the app's default
// transition style.
#pragma once

#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDTableRow.h"

class QDXFeaturedSubCategoryRow : public QDTableRow {
    QD_CLASS(QDXFeaturedSubCategoryRow, QDTableRow)
public:
    static constexpr int kNoAccessory = -1;

    QDXFeaturedSubCategoryRow();

    const std::optional<std::string>& categoryId() const { return categoryId_; }
    void setCategoryId(std::optional<std::string> id) { categoryId_ = std::move(id); }

private:
    std::optional<std::string> categoryId_;
};
