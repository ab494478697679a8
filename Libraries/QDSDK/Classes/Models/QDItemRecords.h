// The records around an item: one SKU (a purchasable variant), one picture, and the
// property values and property lists that an item builds from its SKUs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDSku : public QDModel {
    QD_CLASS(QDSku, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> sku_id;
    QDText iid, num_iid;
    QDText properties;  // "pid:vid;pid:vid"
    uint32_t quantity = 0;
    QDText price, outer_id, created, modified, status;
};

class QDItemImg : public QDModel {
    QD_CLASS(QDItemImg, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> id;
    QDText url, created;
    uint32_t position = 0;
};

// One property value. In the values an item builds, name is the property's name and
// prop_name the value's name.
class QDPropValue : public QDModel {
    QD_CLASS(QDPropValue, QDModel)
public:
    int32_t cid = 0, pid = 0, vid = 0;
    QDText name, prop_name, name_alias;
    bool is_parent = false;
    QDText status;
    uint32_t sort_order = 0;
};

// One property with the values the item's SKUs use, in their first order.
class QDPropList : public QDModel {
    QD_CLASS(QDPropList, QDModel)
public:
    int32_t cid = 0, pid = 0;
    QDText name;
    std::vector<std::shared_ptr<QDPropValue>> props;
};
