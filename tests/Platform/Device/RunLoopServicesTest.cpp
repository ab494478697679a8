/*
 * Checks services that report through the main run loop: reachability, location updates, reverse
 * geocoding and push registration. The fixture installs a virtual clock and drains the main loop
 * in SetUp, so timed work runs only when clock->advance or runUntilIdle is called. Each test
 * scripts a simulator, then drains the loop and checks what the observers or delegates received.
 * TearDown clears the simulated reachability, drains the loop once more, and resets the
 * configuration, the simulators and the current clock, because all of these are process-wide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Device/CLLocationManager.h"
#include "Platform/Device/MKReverseGeocoder.h"
#include "Platform/Device/PushRegistration.h"
#include "Platform/Device/Reachability.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

class Services : public ::testing::Test {
protected:
    TemporaryHome home;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;

    void SetUp() override {
        // Once the virtual clock is installed, timers and polls fire only when the test advances
        // it.
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
    }
    void TearDown() override {
        // The simulated status is cleared before the last drain so that anything it queued is
        // delivered within this test.
        Reachability::setSimulatedStatus(std::nullopt);
        main->runUntilIdle();
        Configuration::clearOverrides();
        LocationSimulator::reset();
        GeocoderSimulator::reset();
        PushRegistration::reset();
        // Sets the current clock back to none.
        Clock::setCurrent(nullptr);
    }
};

// ------------------------------------------------------------------ reachability

TEST_F(Services, ReachabilityFollowsTheSimulatedStateAndNotifies) {
    auto monitor = Reachability::reachabilityWithHostName("www.quenda.example");
    int posts = 0;
    Value sender;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kReachabilityChangedNotification, Value(), [&](const std::shared_ptr<NSNotification>& n) {
            ++posts;
            sender = n->object();
        });
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    // The status can be read as soon as the notifier starts; only the change notifications are
    // queued.
    EXPECT_TRUE(monitor->startNotifier());
    EXPECT_EQ(monitor->currentReachabilityStatus(), ReachableViaWiFi);

    Reachability::setSimulatedStatus(NotReachable);
    EXPECT_EQ(posts, 0);  // delivered on the main loop, not inline
    main->runUntilIdle();
    EXPECT_EQ(posts, 1);
    // The notification's object is the monitor that saw the change.
    EXPECT_EQ(sender.object().get(), monitor.get());
    EXPECT_FALSE(Reachability::reachabilityForInternetConnection()->isReachable());

    Reachability::setSimulatedStatus(NotReachable);  // no change, no post
    main->runUntilIdle();
    EXPECT_EQ(posts, 1);
    Reachability::setSimulatedStatus(ReachableViaWWAN);
    main->runUntilIdle();
    EXPECT_EQ(posts, 2);
    // The local Wi-Fi monitor reports NotReachable while the simulated state is WWAN.
    EXPECT_EQ(Reachability::reachabilityForLocalWiFi()->currentReachabilityStatus(), NotReachable);

    monitor->stopNotifier();
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    main->runUntilIdle();
    // After stopNotifier, a change from WWAN to WiFi posts nothing.
    EXPECT_EQ(posts, 2);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(Services, ReachabilityReadsTheRoutingTableAndPolls) {
    fs::path table = fs::path(home.path()) / "route";
    auto write = [&](bool withDefault) {
        std::ofstream out(table);
        out << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        // A route whose destination and mask are all zero is the default route; only a
        // non-loopback default route counts as reachable.
        out << "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";  // loopback never counts
        if (withDefault) out << "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n";
        out << "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n";
    };
    Configuration::setOverride("system.routeTablePath", Value(table.string()));
    // A 2 s poll period means a change in the table is noticed only at the next poll, not when the
    // file is written.
    Configuration::setOverride("system.reachabilityPollSeconds", Value(2.0));
    write(false);
    EXPECT_EQ(Reachability::routeTableStatus(), NotReachable);
    write(true);
    EXPECT_EQ(Reachability::routeTableStatus(), ReachableViaWiFi);

    auto monitor = Reachability::reachabilityForInternetConnection();
    int posts = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kReachabilityChangedNotification, Value(monitor), [&](const auto&) { ++posts; });
    monitor->startNotifier();
    write(false);
    // At 1.9 s the first poll has not run yet, so the file change is still unseen.
    clock->advance(1.9);
    EXPECT_EQ(posts, 0);
    clock->advance(0.2);  // the poll at 2 s sees the route gone
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(monitor->currentReachabilityStatus(), NotReachable);
    // Later polls find the same status and post nothing.
    clock->advance(10);
    EXPECT_EQ(posts, 1);
    monitor->stopNotifier();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// ------------------------------------------------------------------ location

struct LocationRecorder : CLLocationManagerDelegate {
    // Each pair holds the new fix and the previous reported one, which is empty for the first fix.
    std::vector<std::pair<std::shared_ptr<CLLocation>, std::shared_ptr<CLLocation>>> fixes;
    std::vector<int64_t> errors;
    std::vector<CLAuthorizationStatus> statuses;
    void locationManagerDidUpdateToLocationFromLocation(CLLocationManager&, std::shared_ptr<CLLocation> n,
                                                        std::shared_ptr<CLLocation> o) override {
        fixes.emplace_back(n, o);
    }
    void locationManagerDidFailWithError(CLLocationManager&, std::shared_ptr<NSError> e) override {
        errors.push_back(e->code());
    }
    void locationManagerDidChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus s) override {
        statuses.push_back(s);
    }
};

TEST_F(Services, LocationFixesErrorsAndDenial) {
    auto recorder = std::make_shared<LocationRecorder>();
    auto manager = std::make_shared<CLLocationManager>();
    manager->desiredAccuracy = kCLLocationAccuracyThreeKilometers;
    manager->distanceFilter = 500;
    manager->delegate = recorder;
    LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorized);
    manager->startUpdatingLocation();

    LocationSimulator::deliverLocation({39.9042, 116.4074});
    main->runUntilIdle();
    ASSERT_EQ(recorder->fixes.size(), 1u);
    EXPECT_FALSE(recorder->fixes[0].second);  // no previous fix
    // Fixes are stamped with the virtual clock's time.
    EXPECT_EQ(recorder->fixes[0].first->timestamp.timeIntervalSince1970, clock->timeIntervalSince1970());
    LocationSimulator::deliverLocation({39.9043, 116.4075});  // about 14 m away: filtered
    LocationSimulator::deliverLocation({31.2304, 121.4737});  // Shanghai
    main->runUntilIdle();
    ASSERT_EQ(recorder->fixes.size(), 2u);
    // The previous location is the last fix passed to the delegate, not the filtered one 14 m
    // away.
    EXPECT_EQ(recorder->fixes[1].second->coordinate.latitude, 39.9042);
    // The distance is checked to within 5 km of about 1067 km.
    EXPECT_NEAR(recorder->fixes[1].first->distanceFromLocation(*recorder->fixes[1].second), 1067000, 5000);

    LocationSimulator::deliverError(kCLErrorLocationUnknown);
    main->runUntilIdle();
    EXPECT_EQ(recorder->errors, std::vector<int64_t>{kCLErrorLocationUnknown});

    manager->stopUpdatingLocation();
    LocationSimulator::deliverLocation({22.5431, 114.0579});
    main->runUntilIdle();
    // After stopping, delivered locations reach nobody.
    EXPECT_EQ(recorder->fixes.size(), 2u);

    // The user says no: the status change is told, and starting again fails with "denied".
    LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusDenied);
    main->runUntilIdle();
    EXPECT_EQ(recorder->statuses.back(), kCLAuthorizationStatusDenied);
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusDenied);
    manager->startUpdatingLocation();
    LocationSimulator::deliverLocation({22.5431, 114.0579});
    main->runUntilIdle();
    // Starting while denied gives a kCLErrorDenied error, and the location delivered afterwards is
    // dropped.
    EXPECT_EQ(recorder->errors.back(), kCLErrorDenied);
    EXPECT_EQ(recorder->fixes.size(), 2u);
    manager->stopUpdatingLocation();
}

// ------------------------------------------------------------------ reverse geocoding

struct GeocodeRecorder : MKReverseGeocoderDelegate {
    std::vector<std::shared_ptr<MKPlacemark>> found;
    std::vector<std::shared_ptr<NSError>> failed;
    void reverseGeocoderDidFindPlacemark(MKReverseGeocoder&, std::shared_ptr<MKPlacemark> p) override { found.push_back(p); }
    void reverseGeocoderDidFailWithError(MKReverseGeocoder&, std::shared_ptr<NSError> e) override { failed.push_back(e); }
};

TEST_F(Services, ReverseGeocodingAnswersCancelsAndFails) {
    auto recorder = std::make_shared<GeocodeRecorder>();
    // The scripted answer uses address-dictionary keys; "City" becomes locality() and "State"
    // becomes administrativeArea().
    GeocoderSimulator::setAnswer(Value::dictionary({{"City", "北京市"}, {"State", "北京市"}, {"Country", "中国"}}));
    {
        auto geocoder = MKReverseGeocoder::initWithCoordinate({39.9, 116.4});
        geocoder->delegate = recorder;
        geocoder->start();
        EXPECT_TRUE(geocoder->isQuerying());
    }  // the query keeps itself alive
    main->runUntilIdle();
    ASSERT_EQ(recorder->found.size(), 1u);
    EXPECT_EQ(recorder->found[0]->locality(), "北京市");
    EXPECT_EQ(recorder->found[0]->administrativeArea(), "北京市");
    EXPECT_EQ(recorder->found[0]->coordinate.latitude, 39.9);

    auto cancelled = MKReverseGeocoder::initWithCoordinate({1, 2});
    cancelled->delegate = recorder;
    cancelled->start();
    // Cancelling before the loop runs means the delegate hears neither a placemark nor a failure.
    cancelled->cancel();
    main->runUntilIdle();
    EXPECT_EQ(recorder->found.size(), 1u);
    EXPECT_TRUE(recorder->failed.empty());

    GeocoderSimulator::setError(NSError::errorWithDomainCodeUserInfo(kCLErrorDomain, kCLErrorNetwork));
    auto failing = MKReverseGeocoder::initWithCoordinate({1, 2});
    failing->delegate = recorder;
    failing->start();
    // The reset comes before the loop runs, so the failing query is answered from the reset script
    // and fails with "no result", not with the network error.
    GeocoderSimulator::reset();
    auto noAnswer = MKReverseGeocoder::initWithCoordinate({3, 4});
    noAnswer->delegate = recorder;
    noAnswer->start();
    main->runUntilIdle();
    // The answer is the script at the time the answer is given.
    ASSERT_EQ(recorder->failed.size(), 2u);
    EXPECT_EQ(recorder->failed[0]->code(), kCLErrorGeocodeFoundNoResult);
    // The count is checked after the reset that sits between the two starts.
    EXPECT_EQ(GeocoderSimulator::queryCount(), 1);
}

// ------------------------------------------------------------------ push registration

TEST_F(Services, PushTokenOrFailureReachTheHandlersOnTheMainLoop) {
    std::vector<Bytes> tokens;
    std::vector<int64_t> errors;
    PushRegistration::setHandlers([&](const Bytes& t) { tokens.push_back(t); },
                                  [&](const std::shared_ptr<NSError>& e) { errors.push_back(e->code()); });
    // The argument is a bit set of notification types; enabledRemoteNotificationTypes reports it
    // back.
    PushRegistration::registerForRemoteNotificationTypes(7);
    main->runUntilIdle();
    EXPECT_TRUE(tokens.empty());  // nothing injected yet: the request waits
    PushRegistration::injectToken(Bytes{0x0A, 0xFF});
    // An injected token is handed over on the main loop, not inside the injection call.
    EXPECT_TRUE(tokens.empty());
    main->runUntilIdle();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0], (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(PushRegistration::enabledRemoteNotificationTypes(), 7u);

    PushRegistration::registerForRemoteNotificationTypes(7);  // the device keeps its token
    main->runUntilIdle();
    // Registering again delivers the kept token once more without a new injection.
    EXPECT_EQ(tokens.size(), 2u);

    PushRegistration::injectFailure(NSError::make("NSCocoaErrorDomain", 3010, "no push here"));
    PushRegistration::registerForRemoteNotificationTypes(7);
    main->runUntilIdle();
    EXPECT_EQ(errors, std::vector<int64_t>{3010});
    // All three registration calls are counted, the failed one included.
    EXPECT_EQ(PushRegistration::registrationRequests(), 3);
    PushRegistration::unregisterForRemoteNotifications();
    // Unregistering sets the enabled types back to zero.
    EXPECT_EQ(PushRegistration::enabledRemoteNotificationTypes(), 0u);
}

}  // namespace
