// What a caller of the order-form choice lists (QDXCreateOrderSelectViewController and
// its address chooser) implements to hear of the row the buyer tapped. The list neither
// pops itself nor changes any checked mark: the caller writes the choice and pops.
#pragma once

#include <memory>

#include "Platform/Runtime/NSIndexPath.h"
#include "Platform/Runtime/NSObject.h"

class QDXCreateOrderSelectDelegate {
public:
    virtual ~QDXCreateOrderSelectDelegate() = default;
    // didSelectCreateOrderObject:atIndexPath: — the tapped row's object and its place.
    virtual void didSelectCreateOrderObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                       const NSIndexPath& indexPath) = 0;
};
