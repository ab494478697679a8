/*
 * Wraps a demo model as a linked table item whose URL opens the item's page.
 */
#include "DemoItem.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(DemoItem, b) { b.readonlyProperty("demoModel", &DemoItem::demoModel); }

std::shared_ptr<DemoItem> DemoItem::itemWithDemoModel(const std::shared_ptr<DemoModel>& model) {
    auto item = std::make_shared<DemoItem>();
    item->demoModel_ = model;
    if (model)
        item->setURL(Configuration::stringForKeyPath(kItemPageBaseURLKey) + "/item.htm?id=" +
                     NSString::stringByAddingPercentEscapes(model->num_iid, NSUTF8StringEncoding, NSString::kURLReservedCharacters));
    return item;
}
