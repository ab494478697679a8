/*
 * Registers the subcategory row's categoryId under that name, and sets each new row to no
 * accessory and the app's default transition style.
 */
#include "Libraries/QDShell/Portal/QDXFeaturedSubCategoryRow.h"

#include "Libraries/QDUI/Controllers/QDGlobal.h"

QD_REGISTER_CLASS(QDXFeaturedSubCategoryRow, b) {
    using T = QDXFeaturedSubCategoryRow;
    b.property("categoryId", &T::categoryId, &T::setCategoryId);
}

QDXFeaturedSubCategoryRow::QDXFeaturedSubCategoryRow() {
    setTableViewCellAccessoryType(kNoAccessory);
    // The style is read from the global object once, at construction, so a later change of the
    // default does not reach existing rows.
    setTransitionStyle(int(QDGlobal::globalObject()->defaultTransitionStyle()));
}
