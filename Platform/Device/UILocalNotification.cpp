/*
 * Names six fields as properties under their own names; fireDate is not among them, so only code
 * reaches it.
 */
#include "UILocalNotification.h"

QD_REGISTER_CLASS(UILocalNotification, b) {
    b.property("timeZone", &UILocalNotification::timeZone);
    b.property("alertBody", &UILocalNotification::alertBody);
    b.property("alertAction", &UILocalNotification::alertAction);
    b.property("soundName", &UILocalNotification::soundName);
    b.property("applicationIconBadgeNumber", &UILocalNotification::applicationIconBadgeNumber);
    b.property("userInfo", &UILocalNotification::userInfo);
}
