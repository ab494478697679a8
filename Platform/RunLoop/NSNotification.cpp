/*
 * Registers the class with three read-only properties: name, object and userInfo.
 */
#include "Platform/RunLoop/NSNotification.h"

QD_REGISTER_CLASS(NSNotification, b) {
    b.readonlyProperty("name", &NSNotification::name);
    b.readonlyProperty("object", &NSNotification::object);
    b.readonlyProperty("userInfo", &NSNotification::userInfo);
}
