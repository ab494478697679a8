/*
 * Registers the configuration's eight properties by name, builds a configuration from a JSON
 * object, and turns its two date texts into dates through one formatter per getter.
 */
#include "Libraries/QDShell/Portal/QDXPortalConfiguration.h"

#include "Platform/Foundation/NSDateFormatter.h"

// The registered names are the JSON keys the dictionary setter fills, so each must match the
// document's key exactly.
QD_REGISTER_CLASS(QDXPortalConfiguration, b) {
    using T = QDXPortalConfiguration;
    b.property("portalPageURL", &T::portalPageURL);
    b.property("coinwellSecurityEnabled", &T::coinwellSecurityEnabled);
    b.property("BDetailH5Enabled", &T::BDetailH5Enabled);
    b.property("CDetailH5Enabled", &T::CDetailH5Enabled);
    b.property("cartH5Enabled", &T::cartH5Enabled);
    b.property("systemAlert", &T::systemAlert);
    b.property("systemAlertEndDatetimeString", &T::systemAlertEndDatetimeString);
    b.property("timestampString", &T::timestampString);
}

namespace {

// A fixed locale keeps the digit pattern read the same way whatever the device's region settings
// are.
std::shared_ptr<NSDateFormatter> makePortalDateReader() {
    auto reader = std::make_shared<NSDateFormatter>();
    reader->setLocale(NSLocale::localeWithLocaleIdentifier(QDXPortalConfiguration::kDateLocale));
    reader->setDateFormat(QDXPortalConfiguration::kDateFormat);
    return reader;
}

std::optional<Date> portalDate(const NSDateFormatter& reader, const std::optional<std::string>& text) {
    // An empty text is treated like an absent one and never reaches the formatter.
    if (!text || text->empty()) return std::nullopt;
    return reader.dateFromString(*text);
}

}  // namespace

std::shared_ptr<QDXPortalConfiguration> QDXPortalConfiguration::configurationWithDictionary(const Value& dictionary) {
    auto configuration = QDModel::model<QDXPortalConfiguration>();
    configuration->setFromDictionary(dictionary);
    return configuration;
}

std::optional<Date> QDXPortalConfiguration::systemAlertEndDatetime() const {
    // The formatter is built on the first call and kept for all later calls; the function-local
    // static makes it shared by every configuration object.
    static const auto reader = makePortalDateReader();
    return portalDate(*reader, systemAlertEndDatetimeString);
}

std::optional<Date> QDXPortalConfiguration::timestamp() const {
    static const auto reader = makePortalDateReader();
    return portalDate(*reader, timestampString);
}
