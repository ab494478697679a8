/*
 * Implements the tablet host hooks by reaching other classes through the runtime: the login gate
 * is looked up by class name and called by selector, and item properties are read by key only when
 * the item's class registers them. The extra-information hook walks from the tapped view to its
 * controller, picks the list that controller shows and finds the item's position in it. Tracking
 * records nothing unless both tracking codes are present.
 */
#include "Libraries/QDPageKit/QDPageKitiPadHelper.h"

#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDXPageTableViewController.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDPageKitiPadHelper)

namespace {

constexpr const char* kPageItemNavigateSelector = "navigateWithPageItem:";

// True only when the object's class registered a property with that key, so valueForKey is never
// called for an unregistered key.
bool pageItemHasProperty(const NSObject& object, std::string_view key) { return object.getClass()->property(key); }

// A registered text property of an object, or empty.
std::string pageItemText(const NSObject& object, const std::string& key) {
    if (!pageItemHasProperty(object, key)) return {};
    return object.valueForKey(key).asString().value_or("");
}

}  // namespace

void QDPageKitiPadHelper::loginWithTargetPageItem(const std::shared_ptr<NSObject>& target,
                                                  const std::shared_ptr<NSObject>& item) {
    Class gate = NSClassFromString(kLoginGateClass);
    // A missing gate class, or one without the class selector, drops the login silently and the
    // target never opens the item.
    if (!gate || !respondsToClassSelector(gate, kLoginGateSelector)) return;
    // The completion keeps the target and the item until the gate calls it.
    auto done = NSBlock::blockWithFunction([target, item](bool loggedIn) {
        // A failed or cancelled login, a null target, or a target without the navigation selector
        // ends here with nothing opened.
        if (!loggedIn || !target || !target->respondsToSelector(kPageItemNavigateSelector)) return;
        Value args[] = {Value(item)};
        target->performSelector(kPageItemNavigateSelector, args);
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, kLoginGateSelector, args);
}

Value QDPageKitiPadHelper::extraInfoForPageItemSourceView(const std::shared_ptr<NSObject>& item,
                                                          const std::shared_ptr<UIView>& view) {
    if (!item || !view) return {};
    const std::string text = pageItemText(*item, "url");
    if (text.empty()) return {};
    auto url = NSURL::URLWithString(text);
    // Only URLs that the additions recognise as item URLs get extra information; any other link
    // opens with none.
    if (!url || !NSURLQDXAdditions::isItemURL(*url)) return {};
    auto controller =
        std::dynamic_pointer_cast<QDXPageTableViewController>(FindUIViewController::firstAvailableUIViewController(*view));
    if (!controller) return {};
    auto table = controller->pageTable();
    std::shared_ptr<NSObject> model;
    const std::vector<std::shared_ptr<NSObject>>* objects = nullptr;
    // A paged table counts only once its pagination data has loaded and its model holds items;
    // otherwise the page model's list is used. An empty list on either path gives no information.
    if (table && table->paginationEnabled()) {
        auto& pagination = controller->paginationDataModel();
        if (!table->isPaginationDataLoaded() || !pagination || pagination->itemObjectList().empty()) return {};
        model = pagination;
        objects = &pagination->itemObjectList();
    } else {
        auto& page = controller->pageModel();
        if (!page || page->itemObjectList().empty()) return {};
        model = page;
        objects = &page->itemObjectList();
    }
    int64_t index = 0;
    // The loop does not stop at the first match, so with duplicate ids the last one wins: ids [a,
    // b, a] with URL id a give index 2. With no id in the URL, or no match, the index stays 0.
    if (auto id = NSURLQDXAdditions::itemId(*url)) {
        for (size_t i = 0; i < objects->size(); ++i) {
            const auto& object = (*objects)[i];
            if (object && pageItemHasProperty(*object, "item_id") && object->valueForKey("item_id").asString() == *id)
                index = int64_t(i);
        }
    }
    Dictionary info;
    info.set("_data_model", Value(model));
    info.set("_current_index", Value(index));
    return Value(info);
}

void QDPageKitiPadHelper::trackPageItem(const std::shared_ptr<NSObject>& item) {
    if (!item) return;
    const std::string page = pageItemText(*item, "pageTrackCode");
    const std::string control = pageItemText(*item, "trackCode");
    // Both codes must be non-empty; an item lacking either is not recorded.
    if (page.empty() || control.empty()) return;
    QDUserTrack::trackPageControlClicked(Value(item), control);
}
