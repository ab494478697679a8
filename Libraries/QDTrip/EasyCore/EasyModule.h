// A group of slots under one module id. A subclass sets its id (and, if it may run
// on the shared workers, the multi-thread flag) in its constructor and registers
// its slots there by class name. The slot table is written only then, before the
// module is registered with EasyCore.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyActionFilter.h"
#include "Libraries/QDTrip/EasyCore/EasyActionSlot.h"
#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"

class EasyAction;

class EasyModule : public EasyCoreObject {
    QD_CLASS(EasyModule, EasyCoreObject)
public:
    EasyModule() = default;

    uint32_t getModuleID() const { return moduleID_; }
    bool isMutileThreadMode() const { return isMutileThreadMode_; }

    // Makes a slot of the named registered class (kind of EasyActionSlot) and enters it
    // under its action id, replacing a slot registered earlier under the same id.
    // Answers NO, and changes nothing, for a name that is no slot class.
    bool addSlotWith(std::string_view className);
    // The slot for an action id, or nullptr.
    std::shared_ptr<EasyActionSlot> slotForActionID(uint32_t actionID) const;

    // On the worker: drops a cancelled action, asks the filters, hands the action to its
    // slot; an action without a slot fails with nothing set.
    virtual void pushEasyAction(const std::shared_ptr<EasyAction>& action);
    // On the worker: the slot cancels the action; without a slot it is failed, which
    // delivers nothing since it is marked cancelled.
    virtual void cancelEasyAction(const std::shared_ptr<EasyAction>& action);
    // A configuration hook; nothing calls it.
    virtual void loadConfig(const Value& config);

protected:
    EasyModule(uint32_t moduleID, bool multiThread) : moduleID_(moduleID), isMutileThreadMode_(multiThread) {}

    uint32_t moduleID_ = 0;
    bool isMutileThreadMode_ = false;
    std::map<uint32_t, std::shared_ptr<EasyActionSlot>> slots_;
    std::vector<std::shared_ptr<EasyActionFilter>> filters_;
};
