// The directional promotion of a mobile-site item: the same attribute string and
// promotion price as the item promotion's, answered as texts and numbers.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDWapPromotionInfo : public QDModel {
    QD_CLASS(QDWapPromotionInfo, QDModel)
public:
    QDText promId, policyId, attributes;
    QDText promPrice;  // cents

    // Parsed on first use and kept.
    const std::map<std::string, std::string>& attributesDict() const;
    // "price_range" with "~" for "-" ("30.00" when both ends are the same number), else
    // the promotion price in yuan ("0.00" without one).
    std::string priceRange() const;
    // The promotion price in yuan; 0 without one.
    double promotionPrice() const;
    // The promotion price, else the lower end of "price_range", as "%0.2f"; nil without either.
    QDText lowerPriceOfRange() const;

private:
    mutable std::optional<std::map<std::string, std::string>> attributesDict_;
};
