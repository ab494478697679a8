// The item-detail home as list screens reach it by name: "QDXItemDetailHomeController" with the
// class selectors "wrappedDetailHomeWithDataModel:currentDataIndex:" and
// "wrappedDetailHomeWithItemId:". Each call answers a new stand-in carrying what it was opened
// with and records it in `openings()`. Made on first use and not registered by itself: a test
// puts it under the name for its lifetime with an `ItemDetailHomeInstalled`, which also clears
// the openings, so the program's own class of that name (if any) stays outside the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Runtime.h"
#include "Platform/UIKit/UIViewController.h"
#include "Support/Runtime/StandInInstalled.h"

class ItemDetailHomeStandIn : public UIViewController {
    QD_CLASS(ItemDetailHomeStandIn, UIViewController)
public:
    std::shared_ptr<NSObject> model;  // the list model, when opened over a list
    int64_t index = -1;               // the entry's index in that model
    std::string itemId;               // when opened for one item by its id

    static std::vector<std::shared_ptr<ItemDetailHomeStandIn>>& openings() {
        static std::vector<std::shared_ptr<ItemDetailHomeStandIn>> list;
        return list;
    }
    static std::shared_ptr<UIViewController> wrappedDetailHomeWithDataModelCurrentDataIndex(
        const std::shared_ptr<NSObject>& model, int64_t index) {
        auto home = std::make_shared<ItemDetailHomeStandIn>();
        home->model = model;
        home->index = index;
        openings().push_back(home);
        return home;
    }
    static std::shared_ptr<UIViewController> wrappedDetailHomeWithItemId(const std::string& itemId) {
        auto home = std::make_shared<ItemDetailHomeStandIn>();
        home->itemId = itemId;
        openings().push_back(home);
        return home;
    }
};

inline ::Class ItemDetailHomeStandIn::staticClass() {
    static const ::Class cls = ::qdMakeClass<ItemDetailHomeStandIn>(
        "QDXItemDetailHomeController", UIViewController::staticClass(), +[](ClassBuilder<ItemDetailHomeStandIn>& b) {
            b.classSelector("wrappedDetailHomeWithDataModel:currentDataIndex:",
                            &ItemDetailHomeStandIn::wrappedDetailHomeWithDataModelCurrentDataIndex);
            b.classSelector("wrappedDetailHomeWithItemId:", &ItemDetailHomeStandIn::wrappedDetailHomeWithItemId);
        });
    return cls;
}

// The stand-in under its name while this lives; the openings are cleared at both ends.
class ItemDetailHomeInstalled {
public:
    ItemDetailHomeInstalled() { ItemDetailHomeStandIn::openings().clear(); }
    ~ItemDetailHomeInstalled() { ItemDetailHomeStandIn::openings().clear(); }

private:
    StandInInstalled installed_{"QDXItemDetailHomeController", &ItemDetailHomeStandIn::staticClass};
};
