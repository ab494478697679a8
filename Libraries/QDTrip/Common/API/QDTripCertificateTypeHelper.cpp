/*
 * Builds the id-to-name map of certificate types at construction. The default constructor passes
 * the resource file to the constructor that takes a list, and lookups only read afterwards.
 */
#include "Libraries/QDTrip/Common/API/QDTripCertificateTypeHelper.h"

#include "Libraries/QDTrip/Common/API/QDTripJSONResource.h"

QD_IMPLEMENT_CLASS(QDTripCertificateTypeHelper)

std::shared_ptr<QDTripCertificateTypeHelper> QDTripCertificateTypeHelper::getInstance() {
    // Never destroyed: the flight core's threads may reach it while the program ends.
    static const auto* instance =
        new std::shared_ptr<QDTripCertificateTypeHelper>(std::make_shared<QDTripCertificateTypeHelper>());
    return *instance;
}

QDTripCertificateTypeHelper::QDTripCertificateTypeHelper()
    : QDTripCertificateTypeHelper(QDTripJSONResource::load("certificatetype")) {}

QDTripCertificateTypeHelper::QDTripCertificateTypeHelper(const Value& types) {
    // Anything other than an array leaves the empty list and the empty map.
    if (!types.isArray()) return;
    certificateArray_ = types;
    for (const Value& type : *types.arrayPtr()) {
        const Value id = type["id"];
        // Entries with a non-numeric id stay in the list but are left out of the map. A missing
        // name maps to "", and for a repeated id the later entry wins.
        if (id.isNumber()) certificateDic_[id.longLongValue()] = type["name"].asString().value_or("");
    }
}

std::string QDTripCertificateTypeHelper::getCertificateNameBy(int64_t type) const {
    auto it = certificateDic_.find(type);
    return it == certificateDic_.end() ? kOtherName : it->second;
}
