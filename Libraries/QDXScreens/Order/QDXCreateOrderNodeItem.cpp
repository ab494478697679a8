/*
 * Builds node row items and exposes their node and separator style to the class registry by name.
 * Both factories go through initWithNodeStyle, so every item gets its node and style in one step.
 */
#include "QDXCreateOrderNodeItem.h"

QD_REGISTER_CLASS(QDXCreateOrderNodeItem, b) {
    b.property("node", &QDXCreateOrderNodeItem::node, &QDXCreateOrderNodeItem::setNode);
    b.property("style", &QDXCreateOrderNodeItem::style, &QDXCreateOrderNodeItem::setStyle);
}

std::shared_ptr<QDXCreateOrderNodeItem> QDXCreateOrderNodeItem::itemWithNodeStyle(QDCreateTradeNodePtr node,
                                                                                 int32_t style) {
    auto item = std::make_shared<QDXCreateOrderNodeItem>();
    item->initWithNodeStyle(std::move(node), style);
    return item;
}

std::shared_ptr<QDXCreateOrderNodeItem> QDXCreateOrderNodeItem::itemWithNode(QDCreateTradeNodePtr node) {
    // Style 1 draws only the bottom separator line.
    return itemWithNodeStyle(std::move(node), QDTableItem::kStyleBottom);
}

void QDXCreateOrderNodeItem::initWithNodeStyle(QDCreateTradeNodePtr node, int32_t style) {
    node_ = std::move(node);
    style_ = style;
}
