/*
 * Once the table has loaded the model, replaces all items with one fixed text row; none of the
 * model's data is shown.
 */
#include "DemoShopInfoDataSource.h"

#include "Libraries/QDShell/Demo/DemoShopInfoViewController.h"
#include "Platform/TableFramework/Items/TableTextItem.h"

QD_IMPLEMENT_CLASS(DemoShopInfoDataSource)

void DemoShopInfoDataSource::tableViewDidLoadModel(UITableView*) {
    setItems({TableTextItem::itemWithText(DemoShopInfoViewController::kSuccessRow)});
}
