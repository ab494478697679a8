// The time of day. Every part of the system reads "now" through NSDateNow(), the one
// place where the clock is read, so that a test clock can stand in for the system's.
#pragma once

#include "Platform/Runtime/Value.h"

// Now, in seconds since 1970-01-01 00:00:00 UTC.
Date NSDateNow();
inline double NSDateTimeIntervalSince1970() { return NSDateNow().timeIntervalSince1970; }

// Replaces the clock NSDateNow() reads (nullptr restores the system clock) and
// answers the one that was in place. Meant for start-up and tests.
using NSDateClock = double (*)();
NSDateClock NSDateSetClock(NSDateClock clock);

inline Date NSDateByAddingTimeInterval(Date date, double seconds) { return Date{date.timeIntervalSince1970 + seconds}; }
