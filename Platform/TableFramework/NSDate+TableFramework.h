// Date texts of the table framework's rows (NSDate(TableFramework)).
#pragma once

#include <string>

#include "Platform/Runtime/Value.h"

namespace NSDateTableFramework {

// The short time of a row: the time of day ("HH:mm") for a date of today, else the
// date ("yy-M-d"); in the zh_CN locale and the current time zone, "today" judged by
// NSDateNow().
std::string formatShortTime(Date date);

}  // namespace NSDateTableFramework
