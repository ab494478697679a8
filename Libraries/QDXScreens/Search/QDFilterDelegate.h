// Who applies what a filter panel chose (the item search result screen, the shop
// screens): a small dictionary of the panel's keys and the panel that sends it.
#pragma once

#include "Platform/Runtime/Value.h"

class UIViewController;

class QDFilterDelegate {
public:
    virtual ~QDFilterDelegate() = default;
    virtual void finishFilterWithFrom(const Value& filter, UIViewController* sender) = 0;
};
