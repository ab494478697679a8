// The process-wide chain through which the host post-processes every view a view item
// makes: each added setter, in the order added, is given the new view and its item after
// the item's attributes were applied. The system adds none; hosts may. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class QDViewItem;
class UIView;

class QDViewItemAttributeSetter : public NSObject {
    QD_CLASS(QDViewItemAttributeSetter, NSObject)
public:
    QDViewItemAttributeSetter() = default;

    // Appends a setter to the chain (nullptr adds nothing).
    static void addAttributeSetter(std::shared_ptr<QDViewItemAttributeSetter> setter);
    // The chain in order; empty before the first addition.
    static const std::vector<std::shared_ptr<QDViewItemAttributeSetter>>& attributeSetterChain();
    // Empties the chain (tests).
    static void removeAllAttributeSettersForTesting();

    // Post-processes a view the item has just made. Nothing here.
    virtual void setViewAttributeViewItem(const std::shared_ptr<UIView>& view, QDViewItem& item);
};
