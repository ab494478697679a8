/*
 * Records notifications and the badge number in one process-wide state guarded by a single mutex.
 * Scheduled and presented notifications are kept apart. Cancelling touches only the scheduled
 * list, and only reset empties the presented list and zeroes the badge. Readers get copies of the
 * vectors, so later calls don't change a list already returned, though the copies share the
 * notification objects.
 */
#include "LocalNotificationCenter.h"

#include <algorithm>
#include <mutex>

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::shared_ptr<UILocalNotification>> scheduled, presented;
    int64_t badge = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void LocalNotificationCenter::scheduleLocalNotification(std::shared_ptr<UILocalNotification> notification) {
    // Null is ignored; the same notification scheduled twice is recorded twice.
    if (!notification) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.scheduled.push_back(std::move(notification));
}

void LocalNotificationCenter::presentLocalNotificationNow(std::shared_ptr<UILocalNotification> notification) {
    if (!notification) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.presented.push_back(std::move(notification));
}

void LocalNotificationCenter::cancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Matches by pointer identity and removes every entry of that object. A notification never
    // scheduled, or null, leaves the list unchanged.
    std::erase(s.scheduled, notification);
}

void LocalNotificationCenter::cancelAllLocalNotifications() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Presented notifications and the badge are kept.
    s.scheduled.clear();
}

std::vector<std::shared_ptr<UILocalNotification>> LocalNotificationCenter::scheduledLocalNotifications() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.scheduled;
}

std::vector<std::shared_ptr<UILocalNotification>> LocalNotificationCenter::presentedLocalNotifications() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.presented;
}

int64_t LocalNotificationCenter::applicationIconBadgeNumber() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.badge;
}

void LocalNotificationCenter::setApplicationIconBadgeNumber(int64_t number) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Stored as given, negatives included.
    s.badge = number;
}

void LocalNotificationCenter::reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.scheduled.clear();
    s.presented.clear();
    s.badge = 0;
}
