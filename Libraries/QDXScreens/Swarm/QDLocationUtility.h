// The group-buying city locator: one location fix (three-kilometre accuracy, 500-metre
// distance filter), reverse-geocoded to a Chinese city name, and the user's chosen city
// in the user defaults ("UserDefaultCity"; the located one is "GPSCity").
//
// A locator answers at most once: the first fix, the first location failure or the
// first denial ends it. The geocoder answers in the language of the user's
// "AppleLanguages", so that setting is ["zh-Hans"] while a geocoding runs and is
// restored when it ends, fails or is abandoned (the locator released mid-geocode).
// While several locators geocode at once, the user's own setting is restored when the
// last of them ends. Every fix is recorded as tracking event 1005 on the locator
// (longitude, then latitude, "%f"). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Device/CLLocationManager.h"
#include "Platform/Device/MKReverseGeocoder.h"
#include "Platform/Runtime/NSObject.h"

// What a locator tells its delegate; both are optional.
class QDLocationUtilityDelegate {
public:
    virtual ~QDLocationUtilityDelegate() = default;
    // A located city that differs from the user's city.
    virtual void locationCityDidChanged(const std::string& city) {}
    // Locating or geocoding failed; nil when the user denied locating.
    virtual void locationFailedWithError(const std::shared_ptr<NSError>& error) {}
};

class QDLocationUtility : public NSObject, public CLLocationManagerDelegate, public MKReverseGeocoderDelegate {
    QD_CLASS(QDLocationUtility, NSObject)
public:
    static constexpr const char* kUserDefaultCityKey = "UserDefaultCity";
    static constexpr const char* kGPSCityKey = "GPSCity";
    static constexpr const char* kLanguagesKey = "AppleLanguages";
    static constexpr const char* kGeocodingLanguage = "zh-Hans";
    static constexpr int kLocationEventId = 1005;
    static constexpr double kDesiredAccuracy = kCLLocationAccuracyThreeKilometers;
    static constexpr double kDistanceFilter = 500;

    // currentCity from the user's city, gpsCity from "GPSCity".
    QDLocationUtility();
    // Cancels the geocoder and stops the location manager (both let go of this locator)
    // and restores "AppleLanguages" when a geocoding was still running.
    ~QDLocationUtility() override;

    // The user's city (nil when none); updateUserDefaultCity stores it (nil removes it)
    // and writes the defaults out.
    static std::optional<std::string> userDefaultCity();
    static void updateUserDefaultCity(const std::optional<std::string>& city);

    // Starts one location fix with a new location manager.
    void startLocationCity();
    // Reverse-geocodes the coordinate in Chinese.
    void startedReverseGeoderWithLatitudeLongitude(double latitude, double longitude);

    // CLLocationManagerDelegate
    void locationManagerDidUpdateToLocationFromLocation(CLLocationManager& manager, std::shared_ptr<CLLocation> newLocation,
                                                        std::shared_ptr<CLLocation> oldLocation) override;
    void locationManagerDidFailWithError(CLLocationManager& manager, std::shared_ptr<NSError> error) override;
    void locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager, CLAuthorizationStatus status) override;
    // MKReverseGeocoderDelegate
    void reverseGeocoderDidFindPlacemark(MKReverseGeocoder& geocoder, std::shared_ptr<MKPlacemark> placemark) override;
    void reverseGeocoderDidFailWithError(MKReverseGeocoder& geocoder, std::shared_ptr<NSError> error) override;

    std::shared_ptr<QDLocationUtilityDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<QDLocationUtilityDelegate>& delegate) { delegate_ = delegate; }
    const std::optional<std::string>& gpsCity() const { return gpsCity_; }
    const std::optional<std::string>& currentCity() const { return currentCity_; }
    bool locationFinished() const { return locationFinished_; }
    bool haveResponded() const { return haveResponded_; }
    const std::shared_ptr<CLLocationManager>& locationManager() const { return locationManager_; }
    const std::shared_ptr<MKReverseGeocoder>& reverseGeocoder() const { return reverseGeocoder_; }
    // The user's "AppleLanguages" as saved before the first geocoding (nil before).
    const Value& systemLanguages() const { return systemLanguages_; }

private:
    // Ends locating: stopped, and the manager no longer reports here.
    void stopLocating();
    // The first failure or denial is told to the delegate.
    void failLocating(const std::shared_ptr<NSError>& error);
    // "AppleLanguages" becomes ["zh-Hans"] / is given back (once per geocoding).
    void holdGeocodingLanguage();
    void restoreSystemLanguages();

    std::weak_ptr<QDLocationUtilityDelegate> delegate_;
    std::optional<std::string> gpsCity_;
    std::optional<std::string> currentCity_;
    Value systemLanguages_;
    std::shared_ptr<CLLocationManager> locationManager_;
    std::shared_ptr<MKReverseGeocoder> reverseGeocoder_;
    bool haveResponded_ = false;
    bool locationFinished_ = false;
    bool holdsLanguages_ = false;
};
