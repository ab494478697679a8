// A property of an item with its values: the descriptive properties of an item-detail
// answer ("props") and the properties a buyer chooses a SKU by.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiItemPropertyValue : public QDModel {
    QD_CLASS(QDKapiItemPropertyValue, QDModel)
public:
    QDText valueId, name;
    QDText valueAlias;  // the seller's own name, shown instead of name when not empty
    QDText imgUrl;
};

class QDKapiItemProperty : public QDModel {
    QD_CLASS(QDKapiItemProperty, QDModel)
public:
    QDText propId, propName;

    const std::vector<std::shared_ptr<QDKapiItemPropertyValue>>& values() const { return values_; }
    void setValues(std::vector<std::shared_ptr<QDKapiItemPropertyValue>> values) { values_ = std::move(values); }

    Class classForKey(std::string_view propertyName) const override;

private:
    std::vector<std::shared_ptr<QDKapiItemPropertyValue>> values_;
};
