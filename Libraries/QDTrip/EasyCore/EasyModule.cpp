/*
 * Keeps a module's slots by action id and routes each action a worker hands it. A cancelled action
 * is dropped, then the module's filters may reject it, then the slot for its action id takes it;
 * an action with no slot fails.
 */
#include "Libraries/QDTrip/EasyCore/EasyModule.h"

#include <cstdio>
#include <string>

#include "Libraries/QDTrip/EasyCore/EasyAction.h"

QD_IMPLEMENT_CLASS(EasyModule)

bool EasyModule::addSlotWith(std::string_view className) {
    auto slot = std::dynamic_pointer_cast<EasyActionSlot>(NSObjectCreateByName(className, EasyActionSlot::staticClass()));
    if (!slot) {
        std::fprintf(stderr, "EasyModule %u: no slot class named \"%s\"\n", moduleID_, std::string(className).c_str());
        return false;
    }
    slots_[slot->getActionID()] = std::move(slot);
    return true;
}

std::shared_ptr<EasyActionSlot> EasyModule::slotForActionID(uint32_t actionID) const {
    auto it = slots_.find(actionID);
    return it == slots_.end() ? nullptr : it->second;
}

void EasyModule::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    // An action that is marked cancelled is dropped here, and nothing is delivered for it.
    if (action->isCancel()) return;
    // The first filter that rejects fails the action, and the slot is never reached.
    for (auto& filter : filters_) {
        if (filter && filter->filterEasyAction(action)) {
            action->failedCallback();
            return;
        }
    }
    if (auto slot = slotForActionID(action->actionID())) slot->pushEasyAction(action);
    else action->failedCallback();
}

void EasyModule::cancelEasyAction(const std::shared_ptr<EasyAction>& action) {
    if (auto slot = slotForActionID(action->actionID())) slot->cancelEasyAction(action);
    else action->failedCallback();
}

void EasyModule::loadConfig(const Value&) {}
