// The voz-up catalogue of one kind ("kapi.ecard.charge.getChargeCatList", without the
// user's session): "type" (the kind as text: "1" mobile phone, "2" online game, "3" QQ)
// and "hasFaceValues" ("1" asks for each category's face values), a nil one sent as "".
// Every load sends a new request, also while an earlier one runs. An answer replaces
// catDataArray with the categories of the payload's "catData" (none when it is missing)
// and chargeNameArray with their names in the same order; a failure keeps both and
// reaches the delegates with the request's error. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "QDChargeRequestModel.h"

class QDChargeCatListModel : public QDChargeRequestModel {
    QD_CLASS(QDChargeCatListModel, QDChargeRequestModel)
public:
    static constexpr const char* kMethod = "kapi.ecard.charge.getChargeCatList";

    const QDText& type() const { return type_; }
    void setType(QDText type) { type_ = std::move(type); }
    const QDText& hasFaceValues() const { return hasFaceValues_; }
    void setHasFaceValues(QDText value) { hasFaceValues_ = std::move(value); }

    const std::vector<std::shared_ptr<QDChargeItem>>& catDataArray() const { return catDataArray_; }
    void setCatDataArray(std::vector<std::shared_ptr<QDChargeItem>> items) { catDataArray_ = std::move(items); }
    // Each category's charge_name ("" for a category without one).
    const std::vector<std::string>& chargeNameArray() const { return chargeNameArray_; }
    void setChargeNameArray(std::vector<std::string> names) { chargeNameArray_ = std::move(names); }

    // load:more: (both arguments ignored).
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    QDText type_, hasFaceValues_;
    std::vector<std::shared_ptr<QDChargeItem>> catDataArray_;
    std::vector<std::string> chargeNameArray_;
};
