// The shell's lookup tables among the resources, read once at first use and kept
// for the process: the logistics companies (company name as the open platform
// writes it to the name of its logo picture) and the retina
// correspondence of picture sizes (the text after ".jpg" at the end of a picture
// URL to the one to ask for on a retina screen).
//
// Every URL image view of the application goes through urlForDisplay before it
// loads a picture.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/Value.h"

class Plist {
public:
    static std::shared_ptr<Plist> instance();
    Plist();

    // Dictionaries (empty when the resource is missing or unreadable).
    const Value& logisticsCompanyDic() const { return logisticsCompanyDic_; }
    const Value& retinaCorrespondenceDic() const { return retinaCorrespondenceDic_; }
    // YES when the main screen's scale is above 1.
    bool retinaDisplay() const { return retinaDisplay_; }
    // Kept for callers; not used.
    Value& jpgArray() { return jpgArray_; }

    // The URL to load on this screen: rewritten on a retina display, else unchanged.
    std::string urlForDisplay(const std::string& url) const;
    // The retina rewrite: after the first ".jpg" (or, when that ends the URL, the first
    // ".JPG"), a suffix found in the table is replaced by its counterpart; a URL
    // without such a suffix, or whose suffix the table does not know, is kept.
    static std::string retinaURL(const std::string& url, const Value& correspondence);

private:
    Value logisticsCompanyDic_;
    Value retinaCorrespondenceDic_;
    bool retinaDisplay_ = false;
    Value jpgArray_;
};
