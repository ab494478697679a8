/*
 * Builds the two rows of the shop information screen and the refresh pictures for the shop
 * screens' error views. Each load replaces the items with the shop card and the ratings row.
 * refreshErrorImage is the shared source of the error pictures, which QDXShopCategoryDataSource
 * also uses.
 */
#include "QDXShopInfoDataSource.h"

#include "QDShopDSRItem.h"
#include "QDShopInfoItem.h"
#include "QDShopInfoModel.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(QDXShopInfoDataSource, b) {
    // Binds the pressed error picture to its selector name.
    b.selector("pressedImageForError:", &QDXShopInfoDataSource::pressedImageForError);
}

void QDXShopInfoDataSource::tableViewDidLoadModel(UITableView*) {
    auto infoModel = std::dynamic_pointer_cast<QDShopInfoModel>(model());
    auto info = infoModel ? infoModel->shopInfo() : nullptr;
    // Both rows are built even when shopInfo is null. The ratings row then gets null.
    setItems({QDShopInfoItem::itemWithShopInfo(info),
              QDShopDSRItem::itemWithShopDSR(info ? info->shopDSRScore : nullptr)});
}

Class QDXShopInfoDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // Matched with dynamic_pointer_cast, so subclasses of these items map to the same cells. Other
    // objects go to ListDataSource.
    if (std::dynamic_pointer_cast<QDShopInfoItem>(object)) return NSClassFromString("QDShopInfoCell");
    if (std::dynamic_pointer_cast<QDShopDSRItem>(object)) return NSClassFromString("QDShopDSRCell");
    return ListDataSource::tableViewCellClassForObject(tableView, object);
}

std::shared_ptr<UIImage> QDXShopInfoDataSource::refreshErrorImage(bool pressed) {
    // Returns only what URLImageResponse already holds for the bundle URL. The picture is not
    // loaded here.
    return URLImageResponse::cachedImageForURL(pressed ? kErrorPressedImageURL : kErrorImageURL);
}

std::shared_ptr<UIImage> QDXShopInfoDataSource::imageForError(const std::shared_ptr<NSError>&) {
    return refreshErrorImage(false);
}

std::shared_ptr<UIImage> QDXShopInfoDataSource::pressedImageForError(const std::shared_ptr<NSError>&) {
    return refreshErrorImage(true);
}
