/*
 * Computes the distance between two fixes with the haversine formula on a sphere of mean radius
 * 6371 km. Altitude and accuracy play no part.
 */
#include "CLLocation.h"

#include <cmath>

QD_IMPLEMENT_CLASS(CLLocation)

double CLLocation::distanceFromLocation(const CLLocation& other) const {
    constexpr double kEarthRadius = 6371000.0;
    constexpr double kRad = M_PI / 180.0;
    double lat1 = coordinate.latitude * kRad, lat2 = other.coordinate.latitude * kRad;
    double dLat = lat2 - lat1, dLon = (other.coordinate.longitude - coordinate.longitude) * kRad;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // The atan2 form gives the central angle. For example, two points one degree of latitude apart
    // give about 0.01745 rad, which times 6371000 is about 111195 m.
    return 2 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}
