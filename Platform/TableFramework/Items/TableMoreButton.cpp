/*
 * Registers the subtitle and the loading flag as properties, and builds a button from its text and
 * subtitle.
 */
#include "Platform/TableFramework/Items/TableMoreButton.h"

QD_REGISTER_CLASS(TableMoreButton, b) {
    b.property("subtitle", &TableMoreButton::subtitle, &TableMoreButton::setSubtitle);
    b.property("isLoading", &TableMoreButton::isLoading, &TableMoreButton::setIsLoading);
}

std::shared_ptr<TableMoreButton> TableMoreButton::itemWithTextSubtitle(std::string text, std::string subtitle) {
    auto item = std::make_shared<TableMoreButton>();
    item->setText(std::move(text));
    item->setSubtitle(std::move(subtitle));
    // A new button is not loading.
    return item;
}
