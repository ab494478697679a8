/*
 * Exposes the category row's four values to the page kit by name, and gives each new row no
 * accessory and the app's default transition style.
 */
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryRow.h"

#include "Libraries/QDUI/Controllers/QDGlobal.h"

// The names registered here are the keys by which the row's values are read and written by name,
// so renaming one changes that key.
QD_REGISTER_CLASS(QDXFeaturedCategoryRow, b) {
    using T = QDXFeaturedCategoryRow;
    b.property("categoryId", &T::categoryId, &T::setCategoryId);
    b.property("subrows", &T::subrows, &T::setSubrows);
    b.property("expanded", &T::expanded, &T::setExpanded);
    b.property("hasScrolledToVoz", &T::hasScrolledToVoz, &T::setHasScrolledToVoz);
}

QDXFeaturedCategoryRow::QDXFeaturedCategoryRow() {
    // kNoAccessory is taken from the subcategory row, so both row kinds use the same -1 marker.
    setTableViewCellAccessoryType(QDXFeaturedSubCategoryRow::kNoAccessory);
    setTransitionStyle(int(QDGlobal::globalObject()->defaultTransitionStyle()));
}
