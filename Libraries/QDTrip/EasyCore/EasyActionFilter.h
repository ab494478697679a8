// A veto hook: modules and slots ask their filters before they take an action.
#pragma once

#include <memory>

#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"

class EasyAction;

class EasyActionFilter : public EasyCoreObject {
    QD_CLASS(EasyActionFilter, EasyCoreObject)
public:
    // YES rejects the action. The base rejects nothing.
    virtual bool filterEasyAction(const std::shared_ptr<EasyAction>& action);
};
