/*
 * Registers title and action as named properties.
 */
#include "Platform/UIKit/UIMenuItem.h"

QD_REGISTER_CLASS(UIMenuItem, b) {
    b.property("title", &UIMenuItem::title, &UIMenuItem::setTitle);
    b.property("action", &UIMenuItem::action, &UIMenuItem::setAction);
}
