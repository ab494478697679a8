/*
 * Forwards a filter choice to the delegate, or drops it when none is set.
 */
#include "QDXFilterViewController.h"

QD_IMPLEMENT_CLASS(QDXFilterViewController)

void QDXFilterViewController::reportFilter(const Value& filter) {
    if (auto* delegate = filterDelegate()) delegate->finishFilterWithFrom(filter, this);
}
