// A row of the demo list: its demo item, the size its picture is shown at (80 x 80,
// scaled to fit) and the URL of the item's page (demo.itemPageBaseURL with "id" set to
// the item's "num_iid").
#pragma once

#include <memory>

#include "Libraries/QDShell/Demo/DemoModel.h"
#include "Platform/TableFramework/Items/TableLinkedItem.h"

class DemoItem : public TableLinkedItem {
    QD_CLASS(DemoItem, TableLinkedItem)
public:
    static constexpr const char* kItemPageBaseURLKey = "demo.itemPageBaseURL";
    static constexpr double kImageSide = 80;

    DemoItem() = default;
    static std::shared_ptr<DemoItem> itemWithDemoModel(const std::shared_ptr<DemoModel>& model);

    const std::shared_ptr<DemoModel>& demoModel() const { return demoModel_; }
    CGSize imageSize() const { return CGSizeMake(kImageSide, kImageSide); }

private:
    std::shared_ptr<DemoModel> demoModel_;
};
