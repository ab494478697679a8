// What one flight API request becomes on the wire, and the small date operations of
// the flight screens. Class methods only; stateless and safe on any thread.
//
//   Value params = action->getMetaTableData();    // the request's own copy
//   CommonUtility::signatureParams(params);        // common parameters + "digest"
//   url = CommonUtility::generateHostRelativePathQueryText(CommonUtility::apiBaseURL(), "ticket/search", params);
//
// Nothing may be added to the map between signing and encoding. The app key, the app
// secret and the API host are deployment values ("keys.flightAppKey",
// "secrets.flightAppSecret", "hosts.flightApi" of the configuration).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

class NSDateFormatter;

class CommonUtility {
public:
    CommonUtility() = delete;

    // "http://<flight API host>/api".
    static std::string apiBaseURL();

    // The upper-case hexadecimal MD5 of the text's UTF-8 bytes (32 digits).
    static std::string generateMD5Key(std::string_view text);
    // Letters, digits and "-._~" stay; every other byte becomes "%XX" (so a blank is %20).
    static std::string urlEncodedString(std::string_view text);
    // "+" becomes a blank, then the escapes are decoded as UTF-8; a text whose escapes
    // do not decode is answered with only the blanks replaced.
    static std::string urlDecodingString(std::string_view text);
    // name=value pairs joined by "&": names as they stand, values decoded.
    static Value parserQueryText(std::string_view query);

    // Adds the common parameters to the map (a dictionary, changed in place) and signs
    // it: "digest" = MD5 of secret + every name with its raw value, names in code-unit
    // order + secret. A "digest" the caller left in the map is not signed.
    static void signatureParams(Value& params);
    // base + "/" + relative path + "?" + query text.
    static std::string generateHostRelativePathQueryText(std::string_view base, std::string_view relativePath,
                                                         const Value& params);
    // The query text as bytes, for a POST body.
    static Bytes generatePostBody(const Value& params);
    // The query text: pairs in the map's order, names unchanged, values percent-encoded.
    static std::string queryText(const Value& params);
    // How a parameter value travels: a text as it stands, a number as its decimal text.
    static std::string plainText(const Value& value);

    // A new formatter for "yyyy-MM-dd" in the device's locale and time zone.
    static std::shared_ptr<NSDateFormatter> HTTPDateFormatter();
    // nullopt for a text that is not a "yyyy-MM-dd" date.
    static std::optional<Date> stringToDate(std::string_view text);
    static std::string dateToString(Date date);
    // "周日" ... "周六" for Sunday to Saturday.
    static std::string weekdayofDate(Date date);
    // "2013-05-01 周三".
    static std::string dateWithWeekDay(Date date);
};
