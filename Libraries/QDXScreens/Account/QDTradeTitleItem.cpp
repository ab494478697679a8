/*
 * Registers control2 as a named property and gives two factories. The two-control factory builds
 * on the one-control one and then adds control2, so both produce the same caption and control.
 */
#include "QDTradeTitleItem.h"

#include "Platform/UIKit/UIView.h"

QD_REGISTER_CLASS(QDTradeTitleItem, b) {
    // Exposes control2 by name, with its getter and its setter, to the class registry.
    b.property("control2", &QDTradeTitleItem::control2, &QDTradeTitleItem::setControl2);
}

std::shared_ptr<QDTradeTitleItem> QDTradeTitleItem::itemWithCaptionControl(std::string caption,
                                                                           std::shared_ptr<UIView> control) {
    auto item = std::make_shared<QDTradeTitleItem>();
    item->setCaption(std::move(caption));
    item->setControl(std::move(control));
    return item;
}

std::shared_ptr<QDTradeTitleItem> QDTradeTitleItem::itemWithCaptionControlControl2(std::string caption,
                                                                                   std::shared_ptr<UIView> control,
                                                                                   std::shared_ptr<UIView> control2) {
    auto item = itemWithCaptionControl(std::move(caption), std::move(control));
    // control2 may be null; the title cell then shows only the first control.
    item->setControl2(std::move(control2));
    return item;
}
