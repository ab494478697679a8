/*
 * Each timer run posts the refresh notification with the task itself as object.
 */
#include "Libraries/QDTrip/EasyCore/AutoRefreshFlightInfoTask.h"

#include "Platform/RunLoop/NSNotificationCenter.h"

QD_IMPLEMENT_CLASS(AutoRefreshFlightInfoTask)

void AutoRefreshFlightInfoTask::running() {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kNotification, Value(self()));
}
