// Arbitrary JSON read as page documents: a class object (or an array of them) made into
// objects, the same attributes applied to a page table, a label and a border style, and
// every member normalised by its key. The page objects that come out are walked: their
// gates, tracking codes, tracking data and pagination state. Image requests never leave
// the process (the request queue is held).
#include <unordered_set>

#include "Libraries/QDPageKit/NSArray+PageView.h"
#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/NSObject+PageView.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Platform/TableFramework/Style/FourBorderStyle.h"
#include "Platform/UIKit/UILabel.h"
#include "PageFuzzSupport.h"

namespace {

void walkPageObject(const Value& value, std::unordered_set<const NSObject*>& seen, int depth);

void walkPageObjects(const Value& value, std::unordered_set<const NSObject*>& seen, int depth) {
    if (auto& array = value.arrayPtr())
        for (const Value& element : *array) walkPageObject(element, seen, depth);
    else
        walkPageObject(value, seen, depth);
}

void walkPageObject(const Value& value, std::unordered_set<const NSObject*>& seen, int depth) {
    auto object = value.object();
    if (!object || depth > 64 || !seen.insert(object.get()).second) return;
    if (auto page = std::dynamic_pointer_cast<QDPage>(object)) {
        (void)page->isSupported();
        page->setPageTrackCodeOfViewItems(page->trackCode());
        pageFuzzCheck(page->extraInfo().isNil() || page->extraInfo().isDictionary());
    }
    if (auto table = std::dynamic_pointer_cast<QDPageTable>(object)) {
        pageFuzzCheck(table->rowItemRate() >= 1);
        (void)table->hasNextPage();
        table->addRow(std::make_shared<QDTableRow>());
        for (auto& section : table->sections()) pageFuzzCheck(section != nullptr);
    }
    if (auto row = std::dynamic_pointer_cast<QDTableRow>(object)) (void)JSON::write(Value(row->dataForUserTrack()));
    // Every registered property of the object, read back and walked.
    for (const std::string& name : object->getClass()->propertyOrder)
        walkPageObjects(object->valueForKey(name), seen, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = pageFuzzDocument(data, size);
    if (!parsed) return 0;
    const Value& document = *parsed;
    const std::string before = JSON::write(document);

    std::unordered_set<const NSObject*> seen;
    if (auto& dictionary = document.dictionaryPtr()) {
        walkPageObject(Value(NSDictionaryPageView::toObject(*dictionary)), seen, 0);
        for (const auto& [key, value] : *dictionary) {
            auto table = std::make_shared<QDPageTable>();
            NSObjectPageView::initialWithJSON(*table, value);
            walkPageObject(Value(table), seen, 0);
        }
        auto label = std::make_shared<UILabel>();
        auto border = std::make_shared<FourBorderStyle>();
        auto layout = std::make_shared<QDLayout>();
        NSObjectPageView::initialWithJSON(*label, document);
        NSObjectPageView::initialWithJSON(*border, document);
        NSObjectPageView::initialWithJSON(*layout, document);
        for (const auto& [key, value] : *dictionary) {
            (void)NSObjectPageView::normalizeValueForKey(*label, value, key);
            (void)NSObjectPageView::normalizeValueForKey(*border, value, key);
        }
    } else if (auto& array = document.arrayPtr()) {
        walkPageObjects(Value(NSArrayPageView::toObjectArray(*array)), seen, 0);
    }
    pageFuzzCheck(JSON::write(document) == before);  // making objects never changes the document
    return 0;
}
