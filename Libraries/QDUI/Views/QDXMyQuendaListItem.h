// A row of the account lists (QDXNavigationSplitMasterController): an icon, the icon
// shown while the row is chosen, a title and the badge channel of the row's count
// ("waittobuy_notification_QDNotificationCountView" and the like; none for no badge).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "Platform/TableFramework/Items/TableItem.h"

class UIImage;

// A table item holding an icon, a chosen-state icon, a title and an optional badge channel name.
// They are set through initWithImageHighlightedImageTitleBadgeNotificationName and only read
// afterwards.
class QDXMyQuendaListItem : public TableItem {
    QD_CLASS(QDXMyQuendaListItem, TableItem)
public:
    QDXMyQuendaListItem() = default;

    // Templated on T so a subclass can use the same factory and get its own type back. Each
    // shorter factory forwards here.
    template <class T = QDXMyQuendaListItem>
    static std::shared_ptr<T> itemWithImageHighlightedImageTitleBadgeNotificationName(
        std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage, std::string title,
        std::optional<std::string> badgeNotificationName) {
        // Rejects at compile time any T that does not derive from QDXMyQuendaListItem.
        static_assert(std::is_base_of_v<QDXMyQuendaListItem, T>);
        // T is default-constructed and then filled by the init method, so T needs a default
        // constructor.
        auto item = std::make_shared<T>();
        item->initWithImageHighlightedImageTitleBadgeNotificationName(std::move(image), std::move(highlightedImage),
                                                                      std::move(title), std::move(badgeNotificationName));
        return item;
    }
    // No badge.
    template <class T = QDXMyQuendaListItem>
    static std::shared_ptr<T> itemWithImageHighlightedImageTitle(std::shared_ptr<UIImage> image,
                                                                 std::shared_ptr<UIImage> highlightedImage,
                                                                 std::string title) {
        // nullopt as the badge name. The cell then passes an empty string to its badge view.
        return itemWithImageHighlightedImageTitleBadgeNotificationName<T>(std::move(image), std::move(highlightedImage),
                                                                          std::move(title), std::nullopt);
    }
    // No highlighted image, no badge.
    template <class T = QDXMyQuendaListItem>
    static std::shared_ptr<T> itemWithImageTitle(std::shared_ptr<UIImage> image, std::string title) {
        // Passes a null highlighted image as well as no badge.
        return itemWithImageHighlightedImageTitleBadgeNotificationName<T>(std::move(image), nullptr, std::move(title),
                                                                          std::nullopt);
    }
    // Public, so a default-constructed item or a subclass can be filled directly.
    void initWithImageHighlightedImageTitleBadgeNotificationName(std::shared_ptr<UIImage> image,
                                                                 std::shared_ptr<UIImage> highlightedImage,
                                                                 std::string title,
                                                                 std::optional<std::string> badgeNotificationName);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
    const std::string& title() const { return title_; }
    // Returned by reference to the stored optional, so callers see nullopt when the row has no
    // badge.
    const std::optional<std::string>& badgeNotificationName() const { return badgeNotificationName_; }

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    std::string title_;
    std::optional<std::string> badgeNotificationName_;
};
