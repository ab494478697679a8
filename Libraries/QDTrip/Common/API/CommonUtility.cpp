/*
 * Builds and signs the flight API's request parameters, turns them into a GET URL or a POST body,
 * and formats dates for the flight screens. signatureParams fills in the fixed and configured
 * common parameters and adds an MD5 "digest" over the whole map. queryText then writes that same
 * map as percent-encoded name=value pairs, and generateHostRelativePathQueryText and
 * generatePostBody wrap its output. The functions read only their arguments, the configuration and
 * the bundle, so calls share no state, and each date helper builds a fresh formatter on every
 * call.
 */
#include "Libraries/QDTrip/Common/API/CommonUtility.h"

#include <algorithm>
#include <vector>

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";

// The fixed common parameters; "api_version", "client_version", "ttid" and "app_key"
// are worked out when signing.
constexpr std::pair<const char*, const char*> kFixedParameters[] = {
    {"client_type", "6"}, {"output_type", "json"}, {"is_zipped", "1"}, {"client_name", "trip_quenda_ipad"}};

}  // namespace

std::string CommonUtility::apiBaseURL() {
    return "http://" + Configuration::stringForKeyPath("hosts.flightApi") + "/api";
}

std::string CommonUtility::generateMD5Key(std::string_view text) { return Digest::md5Hex(text, true); }

std::string CommonUtility::urlEncodedString(std::string_view text) {
    return FormDataRequest::encodeURLComponent(text, NSUTF8StringEncoding);
}

std::string CommonUtility::urlDecodingString(std::string_view text) {
    std::string blanks(text);
    std::replace(blanks.begin(), blanks.end(), '+', ' ');
    // Plus signs become blanks before percent decoding, so an encoded "%2B" still decodes to a
    // literal plus. When decoding fails, the blank-replaced text is returned rather than nothing.
    return NSString::stringByReplacingPercentEscapesUsingEncoding(blanks, NSUTF8StringEncoding).value_or(blanks);
}

Value CommonUtility::parserQueryText(std::string_view query) {
    Value result = Value::dictionary();
    if (query.empty()) return result;
    for (const std::string& pair : NSString::componentsSeparatedByString(query, "&")) {
        const size_t equals = pair.find('=');
        // A pair without "=" maps its whole text, undecoded, to an empty value, and names are
        // never decoded, only values. For example, "a=x%20y&b" gives {a: "x y", b: ""}.
        if (equals == std::string::npos) result.setObjectForKey("", pair);
        else result.setObjectForKey(urlDecodingString(std::string_view(pair).substr(equals + 1)), pair.substr(0, equals));
    }
    return result;
}

std::string CommonUtility::plainText(const Value& value) { return value.asString().value_or(value.description()); }

void CommonUtility::signatureParams(Value& params) {
    // Anything but a dictionary is replaced by an empty one, so there is always a map to sign. A
    // caller's non-empty "api_version" is kept, but the other common parameters always overwrite
    // whatever the caller put there.
    if (!params.isDictionary()) params = Value::dictionary();
    if (!params["api_version"]) params.setObjectForKey("1.0", "api_version");
    params.setObjectForKey(plainText(NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleVersion")),
                           "client_version");
    for (auto [name, value] : kFixedParameters) params.setObjectForKey(value, name);
    params.setObjectForKey(VOX::wapTTID(), "ttid");
    params.setObjectForKey(Configuration::stringForKeyPath("keys.flightAppKey"), "app_key");
    // A digest is never part of what it signs.
    params.removeObjectForKey("digest");

    std::vector<std::string> names = params.dictionaryPtr()->allKeys();
    // Names are sorted so the signed text does not depend on the dictionary's own order. If the
    // map held only b="2" and a="1" and the secret were S, the text would be "Sa1b2S".
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NSString::compare(a, b) == NSOrderedAscending; });
    const std::string secret = Configuration::stringForKeyPath("secrets.flightAppSecret");
    std::string text = secret;
    for (const std::string& name : names) {
        text += name;
        // Values are signed in their plainText form, before any percent-encoding, so the digest
        // covers the raw values.
        text += plainText(params[name]);
    }
    text += secret;
    params.setObjectForKey(generateMD5Key(text), "digest");
}

std::string CommonUtility::queryText(const Value& params) {
    std::string query;
    if (auto& dictionary = params.dictionaryPtr()) {
        for (const auto& [name, value] : *dictionary) {
            if (!query.empty()) query += '&';
            query += name;
            query += '=';
            // Pairs come in the dictionary's own order, which need not match the sorted signing
            // order. Only values are percent-encoded; names are written as they stand.
            query += urlEncodedString(plainText(value));
        }
    }
    return query;
}

std::string CommonUtility::generateHostRelativePathQueryText(std::string_view base, std::string_view relativePath,
                                                             const Value& params) {
    return NSString::stringWithFormat("%@/%@?%@", base, relativePath, queryText(params));
}

Bytes CommonUtility::generatePostBody(const Value& params) {
    const std::string query = queryText(params);
    return Bytes(query.begin(), query.end());
}

std::shared_ptr<NSDateFormatter> CommonUtility::HTTPDateFormatter() {
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat(kDateFormat);
    return formatter;
}

std::optional<Date> CommonUtility::stringToDate(std::string_view text) { return HTTPDateFormatter()->dateFromString(text); }

std::string CommonUtility::dateToString(Date date) { return HTTPDateFormatter()->stringFromDate(date); }

std::string CommonUtility::weekdayofDate(Date date) {
    static constexpr const char* kNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    const int weekday = NSCalendar::currentCalendar()->components(date).weekday;
    // The calendar numbers Sunday 1 through Saturday 7, hence the minus one; any other number
    // gives an empty text.
    return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "";
}

std::string CommonUtility::dateWithWeekDay(Date date) {
    const NSDateComponents c = NSCalendar::currentCalendar()->components(date);
    // The year is unpadded and the month and day are padded to two digits, so 2013, 5, 1 gives
    // "2013-05-01" followed by the weekday name.
    return NSString::stringWithFormat("%d-%02d-%02d %@", c.year, c.month, c.day, weekdayofDate(date));
}
