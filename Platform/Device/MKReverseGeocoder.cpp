/*
 * Answers each query from one process-wide script under a mutex and reports on a later main run
 * loop turn. start keeps the geocoder alive with retainSelf and posts a task tagged with a query
 * number; finish or cancel releases it. A task does nothing if its geocoder is gone, stopped or
 * restarted with a newer number, which is how cancel suppresses the report.
 */
#include "MKReverseGeocoder.h"

#include <mutex>

#include "CLLocationManager.h"
#include "Platform/RunLoop/NSRunLoop.h"

QD_IMPLEMENT_CLASS(MKReverseGeocoder)

namespace {

struct Script {
    std::mutex mutex;
    Value answer;
    std::shared_ptr<NSError> error;
    int queries = 0;
};

Script& script() {
    static Script s;
    return s;
}

}  // namespace

std::shared_ptr<MKReverseGeocoder> MKReverseGeocoder::initWithCoordinate(CLLocationCoordinate2D coordinate) {
    auto g = std::make_shared<MKReverseGeocoder>();
    g->coordinate = coordinate;
    return g;
}

void MKReverseGeocoder::start() {
    // A second start while querying is ignored and not counted.
    if (querying_) return;
    querying_ = true;
    uint64_t query = ++query_;
    {
        Script& s = script();
        std::lock_guard lock(s.mutex);
        ++s.queries;
    }
    retainSelf();
    std::weak_ptr<MKReverseGeocoder> weak = weakSelf<MKReverseGeocoder>();
    NSRunLoop::mainRunLoop()->post([weak, query] {
        auto self = weak.lock();
        // Cancelling and starting again raises query_, so the older task sees a stale number and
        // leaves the report to the newer one.
        if (!self || !self->querying_ || self->query_ != query) return;
        self->finish();
    });
}

void MKReverseGeocoder::finish() {
    // The release comes first, but keep holds the reference until finish returns, so the delegate
    // may drop its own.
    auto keep = releaseSelf();
    querying_ = false;
    Value answer;
    std::shared_ptr<NSError> error;
    {
        Script& s = script();
        std::lock_guard lock(s.mutex);
        // Copied under the lock so that a later setAnswer cannot change a placemark already handed
        // out.
        answer = s.answer.deepCopy();
        error = s.error;
    }
    auto d = delegate.lock();
    if (!d) return;
    // A scripted error wins over any answer. A missing or non-dictionary answer fails with
    // kCLErrorGeocodeFoundNoResult.
    if (error) return d->reverseGeocoderDidFailWithError(*this, error);
    if (!answer.isDictionary())
        return d->reverseGeocoderDidFailWithError(*this, NSError::errorWithDomainCodeUserInfo(kCLErrorDomain, kCLErrorGeocodeFoundNoResult));
    d->reverseGeocoderDidFindPlacemark(*this, std::make_shared<MKPlacemark>(coordinate, answer));
}

void MKReverseGeocoder::cancel() {
    if (!querying_) return;
    querying_ = false;
    auto keep = releaseSelf();
}

void GeocoderSimulator::setAnswer(Value addressDictionary) {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    // setAnswer clears any scripted error, while setError leaves the answer in place.
    s.answer = addressDictionary.deepCopy();
    s.error.reset();
}

void GeocoderSimulator::setError(std::shared_ptr<NSError> error) {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    s.error = std::move(error);
}

void GeocoderSimulator::reset() {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    s.answer = Value();
    s.error.reset();
    s.queries = 0;
}

int GeocoderSimulator::queryCount() {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    return s.queries;
}
