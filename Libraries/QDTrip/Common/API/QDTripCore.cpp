/*
 * Registers the flight API with EasyCore exactly once. The constructor runs inside getInstance's
 * static initialisation. It creates the HTTP and flight modules, registers them in that order, and
 * installs the flight failure take-over.
 */
#include "Libraries/QDTrip/Common/API/QDTripCore.h"

#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetModule.h"

QD_IMPLEMENT_CLASS(QDTripCore)

std::shared_ptr<QDTripCore> QDTripCore::getInstance() {
    // Never destroyed, like the core whose threads run its modules until the program ends.
    static const auto* instance = new std::shared_ptr<QDTripCore>(new QDTripCore());
    return *instance;
}

QDTripCore::QDTripCore() : netModule_(std::make_shared<NetModule>()), flightModule_(std::make_shared<QDFlightModule>()) {
    auto core = EasyCore::getInstace();
    core->registerModule(netModule_);
    core->registerModule(flightModule_);
    // The take-over is installed only after both modules are registered.
    EasyAction::setFailureTakeOver(&QDFlightModule::lapsedTokenTakeOver);
}
