// A time zone: a named zone ("Asia/Shanghai") or a fixed offset ("GMT+0800").
// The system time zone is the device's (TZ); the default one, which formatters and
// calendars take unless told otherwise, is the system one unless set.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSObject.h"

class NSTimeZone : public NSObject {
    QD_CLASS(NSTimeZone, NSObject)
public:
    NSTimeZone() : name_("GMT") {}
    // nullptr for a name the time-zone data does not know.
    static std::shared_ptr<NSTimeZone> timeZoneWithName(std::string_view name);
    // A fixed offset east of Greenwich, named "GMT+0800" and the like.
    static std::shared_ptr<NSTimeZone> timeZoneForSecondsFromGMT(int seconds);
    static std::shared_ptr<NSTimeZone> systemTimeZone();
    static std::shared_ptr<NSTimeZone> defaultTimeZone();
    // nullptr goes back to the system time zone.
    static void setDefaultTimeZone(std::shared_ptr<NSTimeZone> zone);

    const std::string& name() const { return name_; }
    int secondsFromGMTForDate(Date date) const;
    std::string description() const override { return name_; }
    bool isEqual(const std::shared_ptr<NSObject>& other) const override;

private:
    explicit NSTimeZone(std::string name) : name_(std::move(name)) {}
    std::string name_;
};
