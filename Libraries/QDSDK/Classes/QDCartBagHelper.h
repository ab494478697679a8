// The rules of a cart bag: look-up, deletion, price updates, selection and sums over a
// cart made of valid groups (each with its group information and its list items) and
// one group of invalid items. Class methods only.
//
// The helper does not know the cart-bag classes: it reads and writes them by the names
// of their registered properties, so any object graph that registers these works:
//
//   cart-bag list  validGroupList (array or nil), invalidGroup (group or nil)
//   group          ItemList (array of list items), groupInfo (with groupId and a settable
//                  groupPromotionInfo), totalQuantity, totalPrice
//   list item      itemHiddenPart.cartId, itemDisplayPart.quantity (decimal text), price
//                  (tprice, and settable originalPrice, unitPrice, tprice, descendPrice),
//                  additionalDisplayPart (afterSaleTotalPrice, afterSaleString),
//                  isSelected, itemTotalPrice
//   update info    groupId, groupPromotionInfo, itemList (entries with cartId,
//                  originalPrice, unitPrice, tprice, descendPrice)
//   addition       addtionDictionary (texts; "售后服务" holds "name：price" entries joined by ",")
//
// Cart ids are compared as texts. The selection is one process-wide array of list items
// (each at most once, in the order selected; items compared with isEqual), absent until
// the first selectItem and released by clearSelectItems. Quantities are summed as
// unsigned 32-bit integers (a negative text counts 0), prices in single precision in list
// order, in whatever unit the cart bag uses. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class QDCartBagHelper {
public:
    using Object = std::shared_ptr<NSObject>;

    QDCartBagHelper() = delete;

    // ---- look-up and change
    // The first item with the cart id among the valid groups in order, then the invalid group.
    static Object cartBagItemWithCartIdInCartBagList(const std::string& cartId, const Object& list);
    // Deselects the item, removes it from its group, drops an emptied group (an emptied
    // invalid group leaves invalidGroup nil, no valid group left leaves validGroupList nil).
    static void deleteCartBagItemWithCartIdInCartBagList(const std::string& cartId, const Object& list);
    // Gives the group named by the update (else the invalid group) its promotion text and
    // the prices of the entries' items.
    static void updateCartBagListWithUpdateInfoInCartBagList(const Object& updateInfo, const Object& list);
    static bool hasItemWithCartIdInGroupItem(const std::string& cartId, const Object& group);
    // The cart ids of the group's items in list order (items without one are left out).
    static std::vector<std::string> relatedCartIdsInGroupItem(const Object& group);

    // ---- selection
    static void selectItem(const Object& item);
    static void deSelectItem(const Object& item);
    // Deselects the first selected item with the cart id.
    static void deSelectItemWithCartId(const std::string& cartId);
    static bool isItemSeleted(const Object& item);
    // The selection array itself (shared), or nil before the first selection.
    static Value seletedItems();
    static void clearSelectItems();
    static void selectAllItemsInGroupItem(const Object& group);
    static void deselectAllItemsInGroupItem(const Object& group);
    // Selects the items of every valid group (not the invalid group's).
    static void selectAllItemInCartBagList(const Object& list);
    // Empties the selection (the array stays); the list is not consulted.
    static void deselectAllItemInCartBagList(const Object& list);
    // Every item's own isSelected is YES (YES for an empty group).
    static bool isAllItemsSelectedInGroupItem(const Object& group);

    // ---- sums
    // itemTotalPrice over the selection; the list is not consulted.
    static float totalPriceofSelectedItemsInCartBagList(const Object& list);
    static uint32_t totalQuantyOfValidItemsInCartBagList(const Object& list);
    static uint32_t totalQuantyOfInvalidItemsInCartBagList(const Object& list);
    static uint32_t totalValidItemsCountInCartBagList(const Object& list);
    static float totalPriceInCartBagList(const Object& list);
    static uint32_t totalQuantityInGroupItem(const Object& group);
    static float totalPriceInGroupItem(const Object& group);
    static uint32_t selectedItemsQuantity();
    // tprice + after-sale price × quantity.
    static float itemTotalPriceInListItem(const Object& item);
    static float afterSalePriceInListItem(const Object& item);
    static std::optional<std::string> afterSaleStringInListItem(const Object& item);

    // ---- after-sale services of an addition content
    static bool hasAfterSaleInAddtionContent(const Object& content);
    // One array of texts (name, price) per service, or nil without services.
    static Value afterSaleItemsInAddtionContent(const Object& content);
    // The names joined by ",", or nil without services.
    static std::optional<std::string> afterSaleStringInAddtionContent(const Object& content);
    // The sum of the prices; a service without a price adds 0.
    static float afterSaleTotalPriceInAddtionContent(const Object& content);

    static constexpr const char* kAfterSaleKey = "售后服务";
};
