// The root view of the item-detail screens whose containers size them after the
// appearance calls (the home, the item page's tab bar): a change of its laid-out size
// runs sizeChanged, so the screen lays itself out again.
#pragma once

#include "Libraries/QDUI/Views/QDSizeReportingView.h"

using QDXItemDetailRootView = QDSizeReportingView;
