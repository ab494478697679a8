/*
 * Downloads the web page of group-buying cities with a plain GET and keeps the "key" names of its
 * searchList entries. The page address comes from the configured base address plus a fixed path.
 */
#include "QDSwarmVozCityModel.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

QD_IMPLEMENT_CLASS(QDSwarmVozCityModel)

void QDSwarmVozCityModel::loadMore(unsigned, bool) {
    if (isLoading()) return;
    // After an earlier load, the cities held are reported at once, and the page is still fetched
    // again below.
    if (isLoaded()) didFinishLoad();
    loadVozCity();
}

void QDSwarmVozCityModel::loadVozCity() {
    if (isLoading()) return;
    // The response size is capped before sending, so an oversized answer fails instead of being
    // read.
    auto request = plainRequest(Configuration::stringForKeyPath(kBaseURLKeyPath) + kPath);
    request->setMaxResponseDataLength(kMaxPageBytes);
    send(request);
}

void QDSwarmVozCityModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    auto http = std::dynamic_pointer_cast<HTTPRequest>(request);
    if (auto body = http ? http->responseString() : std::nullopt) {
        // Line breaks are dropped and tabs turned into spaces before parsing.
        std::string text = NSString::stringByReplacingOccurrencesOfString(*body, "\n", "");
        text = NSString::stringByReplacingOccurrencesOfString(text, "\r", "");
        text = NSString::stringByReplacingOccurrencesOfString(text, "\t", "    ");
        auto page = JSON::parse(text);
        Value list = page ? (*page)["data"]["searchList"] : Value();
        // A missing body, unparsable text or a non-array list keeps cityItems_ as it was.
        if (list.isArray()) {
            std::vector<std::string> cities;
            for (const Value& entry : *list.arrayPtr()) {
                Value key = entry["key"];
                // Entries whose "key" is not a string are skipped.
                if (key.isString()) cities.push_back(key.stringValue());
            }
            cityItems_ = std::move(cities);
        }
    }
    super::requestDidFinishLoad(request);
}
