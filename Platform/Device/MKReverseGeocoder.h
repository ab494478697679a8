// Reverse geocoding from a scripted answer: tests set the placemark address
// (or an error) that the next queries get through GeocoderSimulator. The answer
// reaches the delegate on the main run loop; a cancelled query reports nothing.
// A query keeps itself alive until it reports or is cancelled.
#pragma once

#include <memory>

#include "MKPlacemark.h"
#include "Platform/Runtime/NSError.h"

class MKReverseGeocoder;

class MKReverseGeocoderDelegate {
public:
    virtual ~MKReverseGeocoderDelegate() = default;
    virtual void reverseGeocoderDidFindPlacemark(MKReverseGeocoder& geocoder, std::shared_ptr<MKPlacemark> placemark) = 0;
    virtual void reverseGeocoderDidFailWithError(MKReverseGeocoder& geocoder, std::shared_ptr<NSError> error) = 0;
};

class MKReverseGeocoder : public NSObject {
    QD_CLASS(MKReverseGeocoder, NSObject)
public:
    static std::shared_ptr<MKReverseGeocoder> initWithCoordinate(CLLocationCoordinate2D coordinate);

    CLLocationCoordinate2D coordinate;
    std::weak_ptr<MKReverseGeocoderDelegate> delegate;

    void start();
    void cancel();
    bool isQuerying() const { return querying_; }

private:
    void finish();
    bool querying_ = false;
    uint64_t query_ = 0;
};

class GeocoderSimulator {
public:
    // The address dictionary of the placemark every following query finds.
    static void setAnswer(Value addressDictionary);
    // Every following query fails with this error.
    static void setError(std::shared_ptr<NSError> error);
    // No answer: queries fail with kCLErrorGeocodeFoundNoResult.
    static void reset();
    // How many queries were started.
    static int queryCount();
};
