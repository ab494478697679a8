// A category row of the featured categories page, made by the page kit from the page
// document: "_categoryId", "_subrows" (QDXFeaturedSubCategoryRow) and "_expanded" (its
// subrows show below it). hasScrolledToVoz records that the page has once scrolled it to
// the voz. Starts without an accessory (-1) and with the app's default transition style.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDShell/Portal/QDXFeaturedSubCategoryRow.h"

class QDXFeaturedCategoryRow : public QDTableRow {
    QD_CLASS(QDXFeaturedCategoryRow, QDTableRow)
public:
    using Subrows = std::vector<std::shared_ptr<QDXFeaturedSubCategoryRow>>;

    QDXFeaturedCategoryRow();

    const std::optional<std::string>& categoryId() const { return categoryId_; }
    void setCategoryId(std::optional<std::string> id) { categoryId_ = std::move(id); }
    const Subrows& subrows() const { return subrows_; }
    void setSubrows(Subrows subrows) { subrows_ = std::move(subrows); }
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded; }
    bool hasScrolledToVoz() const { return hasScrolledToVoz_; }
    void setHasScrolledToVoz(bool scrolled) { hasScrolledToVoz_ = scrolled; }

private:
    std::optional<std::string> categoryId_;
    Subrows subrows_;
    bool expanded_ = false;
    bool hasScrolledToVoz_ = false;
};
