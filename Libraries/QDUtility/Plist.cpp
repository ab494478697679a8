/*
 * Loads two property-list dictionaries from the main bundle once per process and rewrites picture
 * URLs for retina screens with one of them. instance builds the shared object under call_once; the
 * constructor reads both resources and the screen scale, which urlForDisplay consults.
 */
#include "Plist.h"

#include <cstdio>
#include <mutex>

#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

Value resourceDictionary(const std::string& name) {
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResourceOfType(name, "plist") : std::nullopt;
    // A missing bundle or resource gives an empty dictionary, so later lookups simply find
    // nothing.
    if (!path) return Value(Dictionary());
    auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(*path);
    if (!plist || !plist.value().isDictionary()) {
        std::fprintf(stderr, "Plist: %s is not a dictionary; using an empty one\n", path->c_str());
        return Value(Dictionary());
    }
    return plist.value();
}

}  // namespace

std::shared_ptr<Plist> Plist::instance() {
    static std::once_flag once;
    static std::shared_ptr<Plist> shared;
    std::call_once(once, [] { shared = std::make_shared<Plist>(); });
    return shared;
}

Plist::Plist()
    : logisticsCompanyDic_(resourceDictionary("LogisticsCompany")),
      retinaCorrespondenceDic_(resourceDictionary("RetinaCorrespondence")),
      retinaDisplay_(UIScreen::mainScreen()->scale() > 1),
      jpgArray_(Array()) {}

std::string Plist::urlForDisplay(const std::string& url) const {
    return retinaDisplay_ ? retinaURL(url, retinaCorrespondenceDic_) : url;
}

std::string Plist::retinaURL(const std::string& url, const Value& correspondence) {
    // For "a.jpg_100x100.jpg" the first ".jpg" is at 1, so the suffix is "_100x100.jpg"; when the
    // table maps it, only that suffix is swapped and the text up to ".jpg" is kept.
    size_t at = url.find(".jpg");
    if (at != std::string::npos && at + 4 == url.size()) at = url.find(".JPG");
    if (at == std::string::npos || at + 4 >= url.size()) return url;
    std::string suffix = url.substr(at + 4);
    Value replacement = correspondence[suffix];
    if (!replacement.isString()) return url;
    return url.substr(0, at + 4) + replacement.stringValue();
}
