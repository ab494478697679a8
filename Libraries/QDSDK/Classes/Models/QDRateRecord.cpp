/*
 * Registers the rating's properties and routes rateContent through its setter, so the content is
 * cleaned as it is filled. It also derives the rater's grade.
 */
#include "QDRateRecord.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/NSString+QDSDKHTMLEntities.h"
#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDRateRecord, b) {
    QD_FOR_EACH(QD_PROPERTY_ENTRY_, QDRateRecord, id, rateDate, displayRatePic, displayUserNick, dispalyRateSum,
                dispalyRateLevel1, dispalyRateLevel2, anony)
    b.property("rateContent", &QDRateRecord::rateContent, &QDRateRecord::setRateContent);
}

void QDRateRecord::setRateContent(const QDText& text) {
    // Absent content clears the stored text rather than keeping the earlier value.
    if (!text) {
        rateContent_.reset();
        return;
    }
    // Entities are decoded before "<br/>" is removed, so an encoded "&lt;br/&gt;" is removed as
    // well.
    rateContent_ = NSString::stringByReplacingOccurrencesOfString(
        QDSDKHTMLEntities::stringByDecodingHTMLEntities(*text), "<br/>", "");
}

uint32_t QDRateRecord::userGrade() const {
    // Computed in 64 bits so that large levels do not overflow. Tier 2 step 3 gives 8, and the
    // result is clamped between 0 and UINT32_MAX.
    int64_t grade = int64_t(dispalyRateLevel1) * 5 + dispalyRateLevel2 - 5;
    return grade < 0 ? 0 : uint32_t(std::min<int64_t>(grade, UINT32_MAX));
}
