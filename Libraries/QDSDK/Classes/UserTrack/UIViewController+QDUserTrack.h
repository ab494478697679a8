// What a screen tells the usage tracker about itself. Every page object answers
// nil page data and is tracked automatically unless it derives from
// QDUserTrackPage and says otherwise:
//
//   class QDMyScreen : public UIViewController, public QDUserTrackPage {
//       Value dataForUserTrack() const override { return Value::dictionary({{"_pageName_", "Detail"}}); }
//   };
//
// Page data is a string (free text for the record's extra arguments) or a
// dictionary: "_pageName_" names the page instead of the class, "_lastPageName_"
// is reported as the previous page, every other key becomes an extra argument.
#pragma once

#include "Platform/Runtime/Value.h"

class QDUserTrackPage {
public:
    virtual ~QDUserTrackPage() = default;
    virtual Value dataForUserTrack() const { return {}; }
    // YES for a page that reports its enter and leave itself (QDXPage enterManually / leaveManually).
    virtual bool userTrackManually() const { return false; }
};

namespace QDUserTrackPageData {

// The page data of a page object or name (nil for names and for objects that are no QDUserTrackPage).
Value dataForUserTrack(const Value& page);
bool userTrackManually(const Value& page);
// The page object's "title" property when it is a non-empty string.
std::string title(const Value& page);

}  // namespace QDUserTrackPageData
