// The bootstrap of the flight module: the first getInstance() registers the HTTP
// module (10000) and then the flight module (30000) with EasyCore. The flight home
// calls it before any flight action is pushed; later calls register nothing.
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"

class NetModule;
class QDFlightModule;

class QDTripCore : public NSObject {
    QD_CLASS(QDTripCore, NSObject)
public:
    // The process-wide instance, made once (also when threads ask at the same time).
    static std::shared_ptr<QDTripCore> getInstance();

    const std::shared_ptr<NetModule>& netModule() const { return netModule_; }
    const std::shared_ptr<QDFlightModule>& flightModule() const { return flightModule_; }

private:
    QDTripCore();

    std::shared_ptr<NetModule> netModule_;
    std::shared_ptr<QDFlightModule> flightModule_;
};
