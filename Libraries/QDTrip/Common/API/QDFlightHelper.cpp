/*
 * Derives passenger types from birthdays, writes a passenger list as the text sent with an order,
 * and gives the texts for passenger types and payment statuses. It also folds certificate numbers
 * into a comparison key. Dates are parsed with the shared "yyyy-MM-dd" formatter, and the type
 * numbers 0 to 2 double as indexes for counting.
 */
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"

#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Platform/Foundation/FoldedText.h"
#include "Platform/Foundation/NSDateFormatter.h"

namespace {

constexpr double kDay = 86400;
constexpr double kAdultAge = 12 * 365 * kDay;  // 378,432,000 s
constexpr double kChildAge = 2 * 365 * kDay;   // 63,072,000 s

}  // namespace

std::string QDFlightHelper::passengerStringFromArray(const Value& passengers) {
    std::string text;
    const size_t count = passengers.isArray() ? passengers.count() : 0;
    for (size_t i = 0; i < count; ++i) {
        const Value passenger = passengers[i];
        if (i > 0) text += ',';
        for (const char* key : {"id", "name", "certificate_type", "certificate_id", "birthday"}) {
            // Absent fields are skipped along with their ";", so field positions are not fixed:
            // {name: A, certificate_id: X, type: 0} gives "A;X;0".
            if (Value value = passenger[key]; !value.isNil()) text += CommonUtility::plainText(value) + ";";
        }
        if (Value type = passenger["type"]; !type.isNil()) text += CommonUtility::plainText(type);
    }
    return text;
}

std::string QDFlightHelper::getPassengerInfoByType(int type) {
    switch (type) {
    case kAdult: return "成人";
    case kChild: return "儿童";
    case kInfant: return "婴儿";
    default: return "";
    }
}

int QDFlightHelper::getPassengerTypeWithBirthdayDepartDate(std::string_view birthday, std::string_view departDate) {
    auto formatter = CommonUtility::HTTPDateFormatter();
    auto born = formatter->dateFromString(birthday);
    auto depart = formatter->dateFromString(departDate);
    if (!born || !depart) return kAdult;
    const double age = depart->timeIntervalSince1970 - born->timeIntervalSince1970;
    // Both comparisons are strict, so an age of exactly 730 days is not above 2 × 365 days and
    // counts as an infant.
    if (age > kAdultAge) return kAdult;
    if (age > kChildAge) return kChild;
    return kInfant;
}

int QDFlightHelper::getPassengerTypeDepartDate(const Value& passenger, std::string_view departDate) {
    return getPassengerTypeWithBirthdayDepartDate(passenger["birthday"].stringValue(), departDate);
}

Value QDFlightHelper::getPassengerTypeInfoDepartDate(const Value& passengers, std::string_view departDate) {
    int64_t counts[3] = {0, 0, 0};
    const size_t count = passengers.isArray() ? passengers.count() : 0;
    // The type is always 0, 1 or 2, so it can index counts directly.
    for (size_t i = 0; i < count; ++i) ++counts[getPassengerTypeDepartDate(passengers[i], departDate)];
    return Value::dictionary({{"adult", counts[kAdult]}, {"child", counts[kChild]}, {"baby", counts[kInfant]}});
}

std::string QDFlightHelper::getPayStatus(int64_t status) {
    switch (status) {
    case 1: return "未付款";
    case 3: case 4: case 28: return "已付款";
    case 5: case 8: case 9: case 23: case 25: case 26: return "成功";
    case 2: case 24: case 27: case 29: return "失败";
    case 999: return "处理中";
    // Codes 10 to 22 have no case of their own and fall through to failure. Every other unlisted
    // code, such as 0, 6 or 7, gives an empty text.
    default: return status >= 10 && status <= 22 ? "失败" : "";
    }
}

std::string QDFlightHelper::foldedCertificateText(std::string_view text) { return FoldedText::identifierText(text); }

std::string QDFlightHelper::certificateKeyOf(const Value& passenger) {
    const std::string number = foldedCertificateText(CommonUtility::plainText(passenger["certificate_id"]));
    // Without a number there is no key, even when a type is present.
    if (number.empty()) return "";
    return foldedCertificateText(CommonUtility::plainText(passenger["certificate_type"])) + "/" + number;
}
