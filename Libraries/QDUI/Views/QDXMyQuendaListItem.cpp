/*
 * A list row's four values are stored once through the init method. They are registered as
 * read-only runtime properties so they can be looked up by name.
 */
#include "Libraries/QDUI/Views/QDXMyQuendaListItem.h"

#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(QDXMyQuendaListItem, b) {
    b.readonlyProperty("image", &QDXMyQuendaListItem::image);
    b.readonlyProperty("highlightedImage", &QDXMyQuendaListItem::highlightedImage);
    b.readonlyProperty("title", &QDXMyQuendaListItem::title);
    b.readonlyProperty("badgeNotificationName", &QDXMyQuendaListItem::badgeNotificationName);
}

// Moves each argument into its field. Calling it again replaces all four values, and a nullopt
// badge name clears the badge channel.
void QDXMyQuendaListItem::initWithImageHighlightedImageTitleBadgeNotificationName(
    std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage, std::string title,
    std::optional<std::string> badgeNotificationName) {
    image_ = std::move(image);
    highlightedImage_ = std::move(highlightedImage);
    title_ = std::move(title);
    badgeNotificationName_ = std::move(badgeNotificationName);
}
