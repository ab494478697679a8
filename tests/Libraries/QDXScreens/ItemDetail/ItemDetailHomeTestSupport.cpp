#include "ItemDetailHomeTestSupport.h"

QD_REGISTER_CLASS(QDXItemDetailSplitViewController, b) {
    b.initializer("initWithItemId:", &QDXItemDetailSplitViewController::initWithItemId);
    b.initializer("initWithWapItem:", &QDXItemDetailSplitViewController::initWithWapItem);
}
