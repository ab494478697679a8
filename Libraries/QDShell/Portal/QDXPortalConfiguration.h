// One portal configuration document: the page whose screen the portal shows, the four
// server switches, the system notice with its end time, and the document's version stamp.
// Filled by key from the document's JSON object (a key without a property is ignored; an
// absent key leaves nil or NO). The two dates are read on each call from their 14-digit
// texts ("yyyyMMddHHmmss", the whole text, locale zh-CN, the device's time zone); an
// empty, absent or unreadable text gives no date. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/QDModel.h"

class QDXPortalConfiguration : public QDModel {
    QD_CLASS(QDXPortalConfiguration, QDModel)
public:
    static constexpr const char* kDateFormat = "yyyyMMddHHmmss";
    static constexpr const char* kDateLocale = "zh-CN";

    std::optional<std::string> portalPageURL;
    bool coinwellSecurityEnabled = false;
    bool BDetailH5Enabled = false;
    bool CDetailH5Enabled = false;
    bool cartH5Enabled = false;
    std::optional<std::string> systemAlert;
    std::optional<std::string> systemAlertEndDatetimeString;
    std::optional<std::string> timestampString;

    // The document's object made into a configuration.
    static std::shared_ptr<QDXPortalConfiguration> configurationWithDictionary(const Value& dictionary);

    std::optional<Date> systemAlertEndDatetime() const;
    std::optional<Date> timestamp() const;
};
