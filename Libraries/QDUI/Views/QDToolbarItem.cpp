/*
 * Four factories each make a fresh item, set its type and fill in only the fields that type uses.
 * Everything else keeps its default: no title, no badge, the selection indicator off, width 0.
 */
#include "Libraries/QDUI/Views/QDToolbarItem.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDToolbarItem)

std::shared_ptr<QDToolbarItem> QDToolbarItem::initWithImageHighlightedImageSelectedImageBackgroundImage(
    std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightImage, std::shared_ptr<UIImage> selectedImage,
    std::shared_ptr<UIImage> backgroundImage) {
    auto item = std::make_shared<QDToolbarItem>();
    // These four images go to the button's normal, highlighted, selected and background states in
    // the toolbar.
    item->type_ = QDToolbarItemTypeButton;
    item->image_ = std::move(image);
    item->highlightImage_ = std::move(highlightImage);
    item->selectedImage_ = std::move(selectedImage);
    item->backgroundImage_ = std::move(backgroundImage);
    return item;
}

std::shared_ptr<QDToolbarItem> QDToolbarItem::initWithCustomView(std::shared_ptr<UIView> customView) {
    auto item = std::make_shared<QDToolbarItem>();
    item->type_ = QDToolbarItemTypeCustomView;
    item->customView_ = std::move(customView);
    return item;
}

std::shared_ptr<QDToolbarItem> QDToolbarItem::flexibleSpaceToolbarItem() {
    auto item = std::make_shared<QDToolbarItem>();
    // Carries no width; the toolbar gives it a share of the leftover space during layout.
    item->type_ = QDToolbarItemTypeFlexibleSpace;
    return item;
}

std::shared_ptr<QDToolbarItem> QDToolbarItem::fixedSpaceToolbarItemWithWidth(double width) {
    auto item = std::make_shared<QDToolbarItem>();
    item->type_ = QDToolbarItemTypeFixedSpace;
    // The toolbar reads this width only for fixed spaces, as the width of an empty view.
    item->width_ = width;
    return item;
}
