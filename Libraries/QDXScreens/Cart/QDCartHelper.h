// The buyer's selection over a loaded cart and every count and amount the cart screen
// shows, plus the buffer of SKU and item ids added since the cart was last loaded.
// Selection and unselection match entries by cartId; isSellerSelectedAtIndex compares
// entry objects. Amounts are summed in double precision. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QDCartChangeModels.h"
#include "QDCartModel.h"

class QDCartHelper : public NSObject {
    QD_CLASS(QDCartHelper, NSObject)
public:
    // Told when the server refuses the deletion sent by clearInvalidItems (the invalid
    // list is already gone locally; the owner reloads the cart).
    using DeletionFailedHandler = std::function<void(const std::shared_ptr<VOXRequest>&)>;

    static std::shared_ptr<QDCartHelper> initWithCartModel(std::shared_ptr<QDCartModel> cartModel);

    const std::shared_ptr<QDCartModel>& cartModel() const { return cartModel_; }
    const std::vector<std::shared_ptr<NewCartItem>>& selectedItems() const { return selectedItems_; }
    const std::shared_ptr<QDCartDeleteItemModel>& deleteModel() const { return deleteModel_; }
    const std::vector<std::string>& skuBuffer() const { return skuBuffer_; }
    void setInvalidItemsDeletionFailedHandler(DeletionFailedHandler handler) { deletionFailed_ = std::move(handler); }

    void clearData();

    int countOfAllItems() const;
    int countOfValidSkus() const;
    int countOfSelectedItems() const;
    int countOfAllInvalidSkus() const;
    int countOfAllInvalidItems() const;

    void selectItem(const std::shared_ptr<NewCartItem>& entry);
    void selectItems(const std::vector<std::shared_ptr<NewCartItem>>& entries);
    void selectAllItems();
    void unSelectItem(const std::shared_ptr<NewCartItem>& entry);
    void unselectItems(const std::vector<std::shared_ptr<NewCartItem>>& entries);
    void unselectAllItems();
    bool isAllSelected() const;
    bool isSellerSelectedAtIndex(int index) const;
    void setSellerdAtIndexSelect(int index, bool select);

    // "%0.2f" of the selected entries' totalPrice sum.
    std::string currentTotalAmoutOfSelectedItems() const;

    // Unselects the entry and removes it from the cart model.
    void deleteItem(const std::shared_ptr<NewCartItem>& entry);
    // Sends one deletion of every invalid entry and drops the invalid list at once.
    void clearInvalidItems();

    void addSku(const std::string& sku);
    bool hasSKUInItemList(const std::string& skuId) const;
    bool hasSKU(const std::string& skuId) const;
    bool hasItemWithItemIdInItemList(const std::string& itemId) const;
    bool hasItemWithItemId(const std::string& itemId) const;
    void clearSkuBuffer();

    // The delete model's failed selector "invalidItemsDeletionFailed:".
    void invalidItemsDeletionFailed(std::shared_ptr<VOXRequest> request);

private:
    template <class F>
    bool anyEntry(F&& test) const;
    bool buffered(const std::string& text) const;

    std::shared_ptr<QDCartModel> cartModel_;
    std::vector<std::shared_ptr<NewCartItem>> selectedItems_;
    std::vector<std::string> skuBuffer_;
    std::shared_ptr<QDCartDeleteItemModel> deleteModel_;
    DeletionFailedHandler deletionFailed_;
};
