// A local notification as the system schedules it.
#pragma once

#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UILocalNotification : public NSObject {
    QD_CLASS(UILocalNotification, NSObject)
public:
    std::optional<Date> fireDate;
    std::optional<std::string> timeZone;  // nothing: the fire date is absolute
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    std::optional<std::string> soundName;
    int64_t applicationIconBadgeNumber = 0;
    Value userInfo;
};
