// The item catalogue and the result of an open-platform item search: a node of the
// category tree, a category of a search result with its hit count, and a whole result.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDItem;

class QDItemCat : public QDModel {
    QD_CLASS(QDItemCat, QDModel)
public:
    uint32_t cid = 0;
    uint32_t parent_cid = 0;  // 0 for a root
    QDText name;
    bool is_parent = false;
    QDText status;
    uint32_t sort_order = 0;
};

// Archived and exported keys: category_id, count.
class QDItemCategory : public QDModel {
    QD_CLASS(QDItemCategory, QDModel)
public:
    int32_t category_id = 0;
    int32_t count = 0;

    const std::vector<std::string>* keys() const override;
};

// Archived and exported keys: items, item_categories.
class QDItemSearch : public QDModel {
    QD_CLASS(QDItemSearch, QDModel)
public:
    std::vector<std::shared_ptr<QDItem>> items;
    std::vector<std::shared_ptr<QDItemCategory>> item_categories;

    void setup() override;
    Class classForKey(std::string_view propertyName) const override;
    const std::vector<std::string>* keys() const override;
};
