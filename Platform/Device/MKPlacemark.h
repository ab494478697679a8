// A reverse-geocoding result: the coordinate and its address dictionary
// ("City", "State", "Country", "CountryCode", "SubLocality", "Street", ...).
#pragma once

#include <optional>
#include <string>

#include "CLLocation.h"

// The three accessors read "City", "State" and "Country". Each gives nothing when its entry is
// missing or not text.
class MKPlacemark : public NSObject {
    QD_CLASS(MKPlacemark, NSObject)
public:
    MKPlacemark() = default;
    // The dictionary is taken by value and moved in; the geocoder hands over a fresh deep copy of
    // the scripted answer.
    MKPlacemark(CLLocationCoordinate2D coordinate, Value addressDictionary)
        : coordinate(coordinate), addressDictionary(std::move(addressDictionary)) {}

    CLLocationCoordinate2D coordinate;
    Value addressDictionary;

    std::optional<std::string> locality() const { return field("City"); }
    std::optional<std::string> administrativeArea() const { return field("State"); }
    std::optional<std::string> country() const { return field("Country"); }

private:
    std::optional<std::string> field(const char* key) const;
};
