// Stand-in for the home screen's side of local notifications and the icon
// badge: scheduled and presented notifications and the badge number are
// recorded for tests to read. The application object forwards to it.
#pragma once

#include <memory>
#include <vector>

#include "UILocalNotification.h"

class LocalNotificationCenter {
public:
    static void scheduleLocalNotification(std::shared_ptr<UILocalNotification> notification);
    static void presentLocalNotificationNow(std::shared_ptr<UILocalNotification> notification);
    static void cancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification);
    static void cancelAllLocalNotifications();
    static std::vector<std::shared_ptr<UILocalNotification>> scheduledLocalNotifications();
    static std::vector<std::shared_ptr<UILocalNotification>> presentedLocalNotifications();

    static int64_t applicationIconBadgeNumber();
    static void setApplicationIconBadgeNumber(int64_t number);

    // Forgets everything recorded (tests).
    static void reset();
};
