#include "ItemDetailHomeTestSupport.h"

#include "Platform/Runtime/ClassRegistryTesting.h"

namespace item_home_stand_in {

// The library's page, read before the stand-in below registers under its name (one
// file's statics start in order; the libraries' before them).
const Class kLibraryItemPage = NSClassFromString("QDXItemDetailSplitViewController");

QD_REGISTER_CLASS(QDXItemDetailSplitViewController, b) {
    b.initializer("initWithItemId:", &QDXItemDetailSplitViewController::initWithItemId);
    b.initializer("initWithWapItem:", &QDXItemDetailSplitViewController::initWithWapItem);
}

}  // namespace item_home_stand_in

namespace itemdetail_home_test {

void useRecordingItemPage() { ClassRegistry::add(RecordingItemPage::staticClass()); }

void useLibraryItemPage() {
    if (item_home_stand_in::kLibraryItemPage) ClassRegistry::add(item_home_stand_in::kLibraryItemPage);
    else ClassRegistryTesting::removeClassNamed("QDXItemDetailSplitViewController");
}

// Outside the tests that ask for the recording page the name is the library's.
[[maybe_unused]] const bool kItemPageNameRestored = (useLibraryItemPage(), true);

}  // namespace itemdetail_home_test
