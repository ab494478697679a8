/*
 * Keeps process-wide provider state behind one mutex: the authorisation, the services switch and a
 * weak list of the managers that started. Simulator events reach managers through tasks posted to
 * the main run loop. Each task holds only a weak pointer and locks it again, so a manager freed in
 * between is skipped. stopUpdatingLocation only clears a flag, so the manager stays listed. reset
 * empties the list, so managers must start again to hear later fixes and errors.
 */
#include "CLLocationManager.h"

#include <mutex>
#include <vector>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"

// Exposes desiredAccuracy and distanceFilter to the runtime's class registry by name.
QD_REGISTER_CLASS(CLLocationManager, b) {
    b.property("desiredAccuracy", &CLLocationManager::desiredAccuracy);
    b.property("distanceFilter", &CLLocationManager::distanceFilter);
}

namespace {

struct Provider {
    std::mutex mutex;
    CLAuthorizationStatus status = kCLAuthorizationStatusNotDetermined;
    bool enabled = true;
    std::vector<std::weak_ptr<CLLocationManager>> managers;  // every manager that ever started
};

Provider& provider() {
    static Provider p;
    return p;
}

// Prunes expired entries under the lock and returns strong copies, so callers post to each manager
// after the lock is released.
std::vector<std::shared_ptr<CLLocationManager>> liveManagers() {
    Provider& p = provider();
    std::lock_guard lock(p.mutex);
    std::vector<std::shared_ptr<CLLocationManager>> out;
    std::erase_if(p.managers, [](const auto& w) { return w.expired(); });
    for (auto& w : p.managers)
        if (auto m = w.lock()) out.push_back(std::move(m));
    return out;
}

std::shared_ptr<NSError> locationError(int code) {
    return NSError::errorWithDomainCodeUserInfo(kCLErrorDomain, code);
}

}  // namespace

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
    Provider& p = provider();
    std::lock_guard lock(p.mutex);
    return p.status;
}

bool CLLocationManager::locationServicesEnabled() {
    Provider& p = provider();
    std::lock_guard lock(p.mutex);
    return p.enabled;
}

void CLLocationManager::startUpdatingLocation() {
    {
        // This block is scoped so the lock is released before authorizationStatus() and
        // locationServicesEnabled() lock the same non-recursive mutex.
        Provider& p = provider();
        std::lock_guard lock(p.mutex);
        // A manager is listed once, however often it starts; the scan compares each locked pointer
        // with this.
        bool known = false;
        for (auto& w : p.managers)
            if (w.lock().get() == this) known = true;
        if (!known) p.managers.push_back(weakSelf<CLLocationManager>());
    }
    updating_ = true;
    if (authorizationStatus() == kCLAuthorizationStatusDenied || !locationServicesEnabled()) {
        // The failure is posted rather than reported at once. It is dropped if the manager is gone
        // or was stopped before the task runs.
        std::weak_ptr<CLLocationManager> weak = weakSelf<CLLocationManager>();
        NSRunLoop::mainRunLoop()->post([weak] {
            auto self = weak.lock();
            if (!self || !self->updating_) return;
            if (auto d = self->delegate.lock()) d->locationManagerDidFailWithError(*self, locationError(kCLErrorDenied));
        });
    }
}

// Does not unlist the manager; deliverLocation and deliverError skip it while the flag is false.
void CLLocationManager::stopUpdatingLocation() { updating_ = false; }

void CLLocationManager::deliverLocation(const std::shared_ptr<CLLocation>& fix) {
    if (!updating_) return;
    // Drops the fix when a filter above 0 is set and the fix lies closer than the filter to the
    // last accepted one. For example, with a filter of 100 a fix 60 m away is dropped and
    // location() stays unchanged. The first fix always passes because location_ is empty.
    if (location_ && distanceFilter > 0 && fix->distanceFromLocation(*location_) < distanceFilter) return;
    // The previous fix becomes oldLocation; it is null for the first fix.
    auto old = location_;
    location_ = fix;
    if (auto d = delegate.lock()) d->locationManagerDidUpdateToLocationFromLocation(*this, fix, old);
}

void LocationSimulator::setAuthorizationStatus(CLAuthorizationStatus status) {
    {
        Provider& p = provider();
        std::lock_guard lock(p.mutex);
        // The status is stored before posting, so a delegate that calls authorizationStatus() sees
        // the new value.
        p.status = status;
    }
    // Every listed manager hears of the change, whether it is updating or not.
    for (auto& m : liveManagers()) {
        std::weak_ptr<CLLocationManager> weak = m;
        NSRunLoop::mainRunLoop()->post([weak, status] {
            if (auto self = weak.lock())
                if (auto d = self->delegate.lock()) d->locationManagerDidChangeAuthorizationStatus(*self, status);
        });
    }
}

// Only stored; a manager sees it at its next startUpdatingLocation.
void LocationSimulator::setLocationServicesEnabled(bool enabled) {
    Provider& p = provider();
    std::lock_guard lock(p.mutex);
    p.enabled = enabled;
}

void LocationSimulator::deliverLocation(CLLocationCoordinate2D coordinate, double horizontalAccuracy) {
    // One fix, stamped with the current time, is shared by every manager.
    auto fix = std::make_shared<CLLocation>(coordinate, horizontalAccuracy, Date{Clock::currentTimeIntervalSince1970()});
    for (auto& m : liveManagers()) {
        std::weak_ptr<CLLocationManager> weak = m;
        NSRunLoop::mainRunLoop()->post([weak, fix] {
            auto self = weak.lock();
            if (!self) return;
            // Denial is checked when the task runs, not when it is posted, so a denial set in
            // between suppresses the fix.
            if (CLLocationManager::authorizationStatus() == kCLAuthorizationStatusDenied) return;
            self->deliverLocation(fix);
        });
    }
}

void LocationSimulator::deliverError(int code) {
    for (auto& m : liveManagers()) {
        std::weak_ptr<CLLocationManager> weak = m;
        NSRunLoop::mainRunLoop()->post([weak, code] {
            auto self = weak.lock();
            if (!self || !self->isUpdating()) return;
            if (auto d = self->delegate.lock()) d->locationManagerDidFailWithError(*self, locationError(code));
        });
    }
}

// Tasks already posted are not cancelled; they still reach the managers they hold.
void LocationSimulator::reset() {
    Provider& p = provider();
    std::lock_guard lock(p.mutex);
    p.status = kCLAuthorizationStatusNotDetermined;
    p.enabled = true;
    p.managers.clear();
}
