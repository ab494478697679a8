/*
 * Holds the user nick process-wide behind a mutex; reads return a copy.
 */
#include "QDUserHelper.h"

#include <mutex>

namespace {
std::mutex gMutex;
std::string gNick;
}  // namespace

void QDUserHelper::setUserNick(const std::string& nick) {
    std::lock_guard lock(gMutex);
    gNick = nick;
}

std::string QDUserHelper::userNick() {
    std::lock_guard lock(gMutex);
    return gNick;
}
