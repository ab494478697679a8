/*
 * Locates the user once and turns the fix into a city name. startLocationCity starts a location
 * manager. The first fix stops it, is tracked and starts the reverse geocoder, while the first
 * failure or denial goes to the delegate instead; haveResponded_ allows only one of these. Around
 * each geocoding, the user's AppleLanguages is swapped for the geocoding language through a count
 * shared by all locators in the process, and holdsLanguages_ makes each locator count only once. A
 * found city is stored as the GPS city and reported when it differs from the user's chosen one.
 */
#include "QDLocationUtility.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(QDLocationUtility)

namespace {

// The geocodings running in the process and the user's own "AppleLanguages", saved when
// the first of them began.
struct LanguageHold {
    int holders = 0;
    Value userLanguages;
};

LanguageHold& languageHold() {
    static LanguageHold hold;
    return hold;
}

std::optional<std::string> textOf(const Value& value) {
    // Any value that is not a string, nil included, gives nil.
    if (const std::string* text = value.stringPtr()) return *text;
    return std::nullopt;
}

}  // namespace

QDLocationUtility::QDLocationUtility()
    : gpsCity_(textOf(NSUserDefaults::standardUserDefaults()->objectForKey(kGPSCityKey))),
      currentCity_(userDefaultCity()) {}

QDLocationUtility::~QDLocationUtility() {
    // Each delegate is cleared before stopping, so neither object calls back into this one while
    // it is destroyed.
    if (reverseGeocoder_) {
        reverseGeocoder_->delegate.reset();
        reverseGeocoder_->cancel();
    }
    if (locationManager_) {
        locationManager_->delegate.reset();
        locationManager_->stopUpdatingLocation();
    }
    restoreSystemLanguages();
}

std::optional<std::string> QDLocationUtility::userDefaultCity() {
    return textOf(NSUserDefaults::standardUserDefaults()->objectForKey(kUserDefaultCityKey));
}

void QDLocationUtility::updateUserDefaultCity(const std::optional<std::string>& city) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // A nil city stores an empty Value, which removes the key.
    defaults->setObjectForKey(city ? Value(*city) : Value(), kUserDefaultCityKey);
    defaults->synchronize();
}

void QDLocationUtility::startLocationCity() {
    if (locationManager_) stopLocating();
    locationManager_ = std::make_shared<CLLocationManager>();
    locationManager_->delegate = self<QDLocationUtility>();
    locationManager_->desiredAccuracy = kDesiredAccuracy;
    locationManager_->distanceFilter = kDistanceFilter;
    locationManager_->startUpdatingLocation();
}

void QDLocationUtility::stopLocating() {
    locationFinished_ = true;
    if (!locationManager_) return;
    locationManager_->stopUpdatingLocation();
    locationManager_->delegate.reset();
}

void QDLocationUtility::locationManagerDidUpdateToLocationFromLocation(CLLocationManager&,
                                                                       std::shared_ptr<CLLocation> newLocation,
                                                                       std::shared_ptr<CLLocation>) {
    stopLocating();
    if (!newLocation) return;
    CLLocationCoordinate2D coordinate = newLocation->coordinate;
    // Recorded before the haveResponded_ check, so a fix that arrives after a failure is still
    // tracked.
    QDUserTrack::trackPageEventIdArg1Arg2Arg3(Value(self<NSObject>()), kLocationEventId,
                                              NSString::stringWithFormat("%f", coordinate.longitude),
                                              NSString::stringWithFormat("%f", coordinate.latitude), "");
    if (haveResponded_) return;
    haveResponded_ = true;
    startedReverseGeoderWithLatitudeLongitude(coordinate.latitude, coordinate.longitude);
}

void QDLocationUtility::failLocating(const std::shared_ptr<NSError>& error) {
    stopLocating();
    if (haveResponded_) return;
    haveResponded_ = true;
    if (auto d = delegate_.lock()) d->locationFailedWithError(error);
}

void QDLocationUtility::locationManagerDidFailWithError(CLLocationManager&, std::shared_ptr<NSError> error) {
    failLocating(error);
}

void QDLocationUtility::locationManagerDidChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus status) {
    // Only a denial counts; other status changes are ignored, and the delegate gets a nil error.
    if (status == kCLAuthorizationStatusDenied) failLocating(nullptr);
}

void QDLocationUtility::holdGeocodingLanguage() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!holdsLanguages_) {
        LanguageHold& hold = languageHold();
        // Only the holder that takes the count from 0 to 1 saves the user's setting. For example,
        // A holds (0 to 1, saves), B holds (1 to 2), A gives back (2 to 1, the setting stays) and
        // B gives back (1 to 0, the setting is written back).
        if (hold.holders++ == 0) hold.userLanguages = defaults->objectForKey(kLanguagesKey);
        holdsLanguages_ = true;
        // Kept from the first hold only; later holds leave it unchanged.
        if (systemLanguages_.isNil()) systemLanguages_ = hold.userLanguages;
    }
    defaults->setObjectForKey(Value::array({kGeocodingLanguage}), kLanguagesKey);
    defaults->synchronize();
}

void QDLocationUtility::restoreSystemLanguages() {
    if (!holdsLanguages_) return;
    holdsLanguages_ = false;
    LanguageHold& hold = languageHold();
    if (--hold.holders > 0) return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(hold.userLanguages, kLanguagesKey);  // nil removes the key
    defaults->synchronize();
    // Cleared so that the next first holder saves the setting afresh.
    hold.userLanguages = Value();
}

void QDLocationUtility::startedReverseGeoderWithLatitudeLongitude(double latitude, double longitude) {
    // The language is set before start, so the geocoder answers in it.
    holdGeocodingLanguage();
    if (!reverseGeocoder_) {
        reverseGeocoder_ = MKReverseGeocoder::initWithCoordinate({latitude, longitude});
        reverseGeocoder_->delegate = self<QDLocationUtility>();
    }
    reverseGeocoder_->start();
}

void QDLocationUtility::reverseGeocoderDidFindPlacemark(MKReverseGeocoder&, std::shared_ptr<MKPlacemark> placemark) {
    restoreSystemLanguages();
    Value address = placemark ? placemark->addressDictionary : Value();
    std::string city;
    if (address.isDictionary()) {
        const Dictionary& fields = *address.dictionaryPtr();
        // City is preferred; State is used only when City is absent.
        if (fields.contains("City")) city = fields.get("City").stringValue();
        else if (fields.contains("State")) city = fields.get("State").stringValue();
    }
    // One trailing 省 or 市 is cut, so 杭州市 becomes 杭州.
    if (NSString::hasSuffix(city, "省") || NSString::hasSuffix(city, "市"))
        city = NSString::substringToIndex(city, NSString::length(city) - 1);
    auto defaults = NSUserDefaults::standardUserDefaults();
    // When no city is found, gpsCity_ and the stored GPS city stay as they were, and the delegate
    // is not told.
    if (city.empty()) {
        defaults->synchronize();
        return;
    }
    gpsCity_ = city;
    defaults->setObjectForKey(Value(city), kGPSCityKey);
    defaults->synchronize();
    // The GPS city is stored either way, but the delegate hears only of a city unlike the user's;
    // a nil user city always differs.
    if (userDefaultCity() == city) return;
    if (auto d = delegate_.lock()) d->locationCityDidChanged(city);
}

void QDLocationUtility::reverseGeocoderDidFailWithError(MKReverseGeocoder&, std::shared_ptr<NSError> error) {
    restoreSystemLanguages();
    NSUserDefaults::standardUserDefaults()->synchronize();
    if (auto d = delegate_.lock()) d->locationFailedWithError(error);
}
