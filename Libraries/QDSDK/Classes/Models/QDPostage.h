// A seller's postage template and its per-destination modes. Three postage modes exist,
// always taken in the order "express", "ems", "post"; each has a first-piece price and
// an additional-piece increase, which a destination mode may override for regions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDItem;

class QDPostageMode : public QDModel {
    QD_CLASS(QDPostageMode, QDModel)
public:
    QDText postage_id;  // the template it belongs to
    QDText id;
    QDText type;   // "post", "express" or "ems"
    QDText dests;  // destination division codes
    QDText price, increase;

    // The mobile site's mode id for a numeric type: 0 "0", 1 "1", 2 "2", 3 "7", 4 "3",
    // 5 "4", 6 "5", anything else "2".
    static std::string wapModeIdForType(int32_t type);
    // "快递", "EMS", "平邮"; "运费" for any other mode.
    static std::string modeNameForType(const QDText& mode);
    // The same names; nil for any other type.
    QDText modeName() const;
    // "首件<price>元, 加件<increase>元" with a positive increase, else "<price>元".
    std::string postageString() const;
    // "express" of a template "4", plain "express" "2", "ems" "7", "post" "1", else "0".
    std::string wapModeId() const;
};

class QDPostage : public QDModel {
    QD_CLASS(QDPostage, QDModel)
public:
    QDText postage_id, name, memo, created, modified;
    QDText post_price, post_increase, express_price, express_increase, ems_price, ems_increase;
    std::vector<std::shared_ptr<QDPostageMode>> postage_modes;

    Class classForKey(std::string_view propertyName) const override;

    // The modes made from an item's own fees ("express_fee", "ems_fee", "post_fee", read
    // by name so that an item's fallbacks apply); modes without a fee are left out.
    static std::vector<std::shared_ptr<QDPostageMode>> postageModesForAuction(const QDItem& item);
    // For a division code: per mode with a template price, the first destination mode of
    // that type whose dests contain the province code (the code's first two characters
    // and "0000", ignoring case and diacritics), else a mode of the template's price and
    // increase. A code shorter than two characters matches no destination mode.
    std::vector<std::shared_ptr<QDPostageMode>> postageModesForDivision(const std::string& divisionCode) const;
};
