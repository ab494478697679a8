// What the item-detail home asks of the item pages it pages over, beside the appearance
// and rotation calls every controller takes. The page class is found by name
// (QDXItemDetailHomeController::kItemPageClassName), made with its registered
// initialisers "initWithItemId:" (an id text) or "initWithWapItem:" (a QDWapItem), and
// told when it becomes the page the user looks at, or a neighbour kept beside it.
#pragma once

class QDXItemDetailPage {
public:
    virtual ~QDXItemDetailPage() = default;
    virtual void becomeActive() {}
    virtual void becomeInactive() {}
};
