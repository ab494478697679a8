// A location fix.
#pragma once

#include "Platform/Runtime/NSObject.h"

// Degrees; nothing here checks the ranges.
struct CLLocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
};

// Accuracy and filter values are in metres, and the negative values are markers rather than
// distances. kCLDistanceFilterNone turns filtering off because CLLocationManager::deliverLocation
// filters only when distanceFilter is above 0.
inline constexpr double kCLLocationAccuracyBest = -1;
inline constexpr double kCLLocationAccuracyKilometer = 1000;
inline constexpr double kCLLocationAccuracyThreeKilometers = 3000;
inline constexpr double kCLDistanceFilterNone = -1;

class CLLocation : public NSObject {
    QD_CLASS(CLLocation, NSObject)
public:
    CLLocation() = default;
    // Leaves altitude at 0 and verticalAccuracy at -1.
    CLLocation(CLLocationCoordinate2D coordinate, double horizontalAccuracy, Date timestamp)
        : coordinate(coordinate), horizontalAccuracy(horizontalAccuracy), timestamp(timestamp) {}

    CLLocationCoordinate2D coordinate;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double verticalAccuracy = -1;
    // Set by the constructor; the simulator stamps the current time.
    Date timestamp;

    // Great-circle distance in metres.
    double distanceFromLocation(const CLLocation& other) const;
};
