// The row object of one order-form node: the node and which separator lines its row
// draws, with the styles of the app's row items (QDTableItem::kStyleTop 0, kStyleBottom
// 1, kStyleTopAndBottom 2; any other value none). The confirm-order form makes every
// node row with style 1 and gives the last row of some sections style 3.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDUI/Views/QDTableItem.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"
#include "Platform/TableFramework/Items/TableItem.h"

class QDXCreateOrderNodeItem : public TableItem {
    QD_CLASS(QDXCreateOrderNodeItem, TableItem)
public:
    QDXCreateOrderNodeItem() = default;

    static std::shared_ptr<QDXCreateOrderNodeItem> itemWithNodeStyle(QDCreateTradeNodePtr node, int32_t style);
    // Style 1.
    static std::shared_ptr<QDXCreateOrderNodeItem> itemWithNode(QDCreateTradeNodePtr node);
    void initWithNodeStyle(QDCreateTradeNodePtr node, int32_t style);
    void initWithNode(QDCreateTradeNodePtr node) { initWithNodeStyle(std::move(node), QDTableItem::kStyleBottom); }

    const QDCreateTradeNodePtr& node() const { return node_; }
    void setNode(QDCreateTradeNodePtr node) { node_ = std::move(node); }
    int32_t style() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }

private:
    QDCreateTradeNodePtr node_;
    int32_t style_ = QDTableItem::kStyleBottom;
};
