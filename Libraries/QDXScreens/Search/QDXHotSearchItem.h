// A row of the hot words under the search field: the word as its title, its rank from
// 0 as tag (the cell colours the first three and shows the rank's icon), indented 34
// points to leave room for the icon. Shown by QDXHotSearchCell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class QDXHotSearchItem : public QDTitleTableItem {
    QD_CLASS(QDXHotSearchItem, QDTitleTableItem)
public:
    static constexpr int32_t kHotSearchIndentation = 34;

    QDXHotSearchItem() = default;
    // The title item's initialiser, then the indentation 34 (the factories of
    // QDTitleTableItem made with this class call it).
    void initWithTitleAndStyle(std::string title, int32_t style);

    int32_t tag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }

private:
    int32_t tag_ = 0;
};
