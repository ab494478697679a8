// One rating written by a buyer, with the rater's display grade.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDRateRecord : public QDModel {
    QD_CLASS(QDRateRecord, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> id;
    QDText rateDate, displayRatePic, displayUserNick;
    int32_t dispalyRateSum = 0;
    int32_t dispalyRateLevel1 = 0;  // tier, from 1
    int32_t dispalyRateLevel2 = 0;  // step within the tier, 1 to 5
    bool anony = false;

    // Stored with its HTML entities decoded and every "<br/>" removed.
    const QDText& rateContent() const { return rateContent_; }
    void setRateContent(const QDText& text);
    // tier × 5 + step − 5: tier 1 step 1 is grade 1, tier 4 step 5 grade 20 (0 for
    // levels that give less).
    uint32_t userGrade() const;

private:
    QDText rateContent_;
};
