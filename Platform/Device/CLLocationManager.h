// Location updates from a scripted provider: tests (and a demo run) feed fixes,
// errors and the user's authorisation through LocationSimulator; every manager
// that is updating hears of them on the main run loop.
#pragma once

#include <memory>

#include "CLLocation.h"
#include "Platform/Runtime/NSError.h"

enum CLAuthorizationStatus : int {
    kCLAuthorizationStatusNotDetermined = 0,
    kCLAuthorizationStatusRestricted = 1,
    kCLAuthorizationStatusDenied = 2,
    kCLAuthorizationStatusAuthorized = 3,
};

inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";
enum CLError : int { kCLErrorLocationUnknown = 0, kCLErrorDenied = 1, kCLErrorNetwork = 2, kCLErrorGeocodeFoundNoResult = 8 };

class CLLocationManager;

class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateToLocationFromLocation(CLLocationManager&, std::shared_ptr<CLLocation> newLocation,
                                                                std::shared_ptr<CLLocation> oldLocation) {}
    virtual void locationManagerDidFailWithError(CLLocationManager&, std::shared_ptr<NSError> error) {}
    virtual void locationManagerDidChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus status) {}
};

class CLLocationManager : public NSObject {
    QD_CLASS(CLLocationManager, NSObject)
public:
    double desiredAccuracy = kCLLocationAccuracyBest;
    double distanceFilter = kCLDistanceFilterNone;
    std::weak_ptr<CLLocationManagerDelegate> delegate;

    static CLAuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();

    // While updating, fixes reach the delegate; a denied user gets kCLErrorDenied instead.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }
    // The last fix delivered to this manager.
    std::shared_ptr<CLLocation> location() const { return location_; }

private:
    friend class LocationSimulator;
    void deliverLocation(const std::shared_ptr<CLLocation>& fix);
    bool updating_ = false;
    std::shared_ptr<CLLocation> location_;
};

// The scripted provider.
class LocationSimulator {
public:
    // Changes the authorisation; every manager's delegate hears of it.
    static void setAuthorizationStatus(CLAuthorizationStatus status);
    static void setLocationServicesEnabled(bool enabled);
    // A fix for every updating manager (the distance filter applies per manager).
    static void deliverLocation(CLLocationCoordinate2D coordinate, double horizontalAccuracy = 65);
    // A failure for every updating manager.
    static void deliverError(int code);
    // Back to "not determined", services on, no managers remembered.
    static void reset();
};
