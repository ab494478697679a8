// One item (an offer of a seller) as the open-platform API and the mobile search and
// detail services describe it: identity, texts, prices, postage fees, flags, pictures,
// SKUs and their properties. Every property is filled from the JSON key of its name.
//
//   auto item = QDModel::modelWithJSON<QDItem>(json);
//   item->priceRangeString();          // "8.50~12.00" from the SKU prices
//   item->skuPropsList();              // the properties the SKUs choose between
//
// Archived and exported keys: pic_url, num_iid, title, nick, price, type.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDItemRecords.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDAuctionDetailItem;
class QDItemPromotion;
class QDLocation;
class QDPostage;
class QDPostageMode;
class QDUser;

class QDItem : public QDModel {
    QD_CLASS(QDItem, QDModel)
public:
    QDText iid, detail_url, nick, type;
    uint32_t cid = 0;
    QDText seller_cids, props, input_pids, input_str, desc;
    uint32_t num = 0, valid_thru = 0;
    QDText list_time, delist_time;
    QDText stuff_status;  // "new", "unused", anything else is second-hand
    Value location;       // a QDLocation, or the text a mobile-site answer gives
    QDText reservePrice;
    QDText express_fee, ems_fee;  // post_fee has accessors
    bool has_discount = false, has_invoice = false, has_warranty = false, has_showcase = false, auto_repost = false;
    QDText freight_payer, modified, increment, approve_status;
    uint32_t postage_id = 0;  // the seller's postage template; 0 for none
    uint32_t product_id = 0, auction_point = 0;
    QDText property_alias;  // "pid:vid:alias;..."
    std::vector<std::shared_ptr<QDItemImg>> item_imgs;
    Value prop_imgs;
    QDText outer_id;
    bool is_virtual = false, is_quenda = false, is_ex = false, is_timing = false, one_station = false;
    Value videos;
    QDText is_3D;
    uint32_t score = 0;
    uint32_t volume = 4294967295u;  // all bits set until the answer gives a volume
    QDText second_kill, auto_fill;
    QDText props_name;  // "pid:vid:property name:value name;..."
    QDText ssid;        // of the search that found the item
    std::shared_ptr<QDUser> sellerInfo;
    Value extraProperties;  // a dictionary; "zvn" is the affiliate value
    std::shared_ptr<QDAuctionDetailItem> auctionMoreDetail;

    // ---- properties with rules of their own
    // A decimal number is kept, a number or a text is read as a decimal number, anything
    // else clears it.
    virtual std::shared_ptr<NSDecimalNumber> num_iid() const { return num_iid_; }
    void setNum_iid(const Value& value);
    // Stored without "<span class=H>" and "</span>", "&mdash;" as "—" and "&amp;" as a blank.
    const QDText& title() const { return title_; }
    void setTitle(const QDText& title);
    // The stored address, else the first picture's.
    virtual QDText pic_url() const;
    void setPic_url(const QDText& url) { pic_url_ = url; }
    virtual QDText price() const { return price_; }
    virtual void setPrice(const QDText& price) { price_ = price; }
    virtual QDText post_fee() const { return post_fee_; }
    void setPost_fee(const QDText& fee) { post_fee_ = fee; }
    virtual QDText promoted_service() const { return promoted_service_; }
    void setPromoted_service(const QDText& services) { promoted_service_ = services; }
    const std::vector<std::shared_ptr<QDSku>>& skus() const { return skus_; }
    // Also forgets the chosen SKU.
    void setSkus(std::vector<std::shared_ptr<QDSku>> skus);
    // The SKU the buyer has chosen; not owned (the list of SKUs keeps it).
    std::shared_ptr<QDSku> selectedSku() const { return selectedSku_.lock(); }
    void setSelectedSku(const std::shared_ptr<QDSku>& sku) { selectedSku_ = sku; }
    // The seller's postage template. Set by its owner only: a "postage" object in an
    // answer is not taken for a template.
    const std::shared_ptr<QDPostage>& postage() const { return postage_; }
    void setPostage(std::shared_ptr<QDPostage> postage);
    // The promotion set; setting it hands it this item.
    const std::shared_ptr<QDItemPromotion>& itemPromotion() const { return itemPromotion_; }
    void setItemPromotion(std::shared_ptr<QDItemPromotion> promotion);

    // The location when it is an address record.
    std::shared_ptr<QDLocation> locationItem() const;

    // ---- hooks
    void setup() override;
    Class classForKey(std::string_view propertyName) const override;
    const std::vector<std::string>* keys() const override;

    // ---- operations
    // nil without a condition, "全新" for "new", "闲置" for "unused", else "二手".
    QDText stuffStatusTitle() const;
    // Without SKUs the price alone (none without a price); with SKUs the lowest and the
    // highest of the item's and the SKUs' prices as "%0.2f", one entry when equal.
    std::vector<std::string> priceRange() const;
    // The chosen SKU's price as it stands, else priceRange().
    std::vector<std::string> priceRangeWithSku() const;
    // priceRange() joined by "~" ("" without a range).
    std::string priceRangeString() const;
    // The template's modes for the division when the item has a template, else the
    // modes of the item's own fees.
    std::vector<std::shared_ptr<QDPostageMode>> postageModesForDivision(const std::string& divisionCode) const;
    // "pid:vid" -> value, from props_name and property_alias; built once.
    const std::unordered_map<std::string, std::shared_ptr<QDPropValue>>& propValuesMap() const;
    // The properties the SKUs choose between, in the first SKU's order, each with its
    // values in the order they first occur; nullopt when a SKU names a value the item
    // does not define. Built once (a nullopt answer is built again next time).
    std::optional<std::vector<std::shared_ptr<QDPropList>>> skuPropsList() const;
    int32_t skusCount() const { return int32_t(skus_.size()); }
    // An electronic voucher: the detail record's voucher tag, else one of the voucher
    // categories.
    bool isTicketCodeAuction() const;
    // "zvn=<value>;" when the extra properties hold an affiliate value.
    QDText qenkeParams() const;
    // The detail pages on the desktop item site and the mobile auction site.
    std::string itemLinkForWeb() const;
    std::string itemLinkForWap() const;

private:
    std::shared_ptr<NSDecimalNumber> num_iid_;
    QDText title_, pic_url_, price_, post_fee_, promoted_service_;
    std::vector<std::shared_ptr<QDSku>> skus_;
    std::weak_ptr<QDSku> selectedSku_;
    std::shared_ptr<QDPostage> postage_;
    std::shared_ptr<QDItemPromotion> itemPromotion_;
    mutable std::optional<std::unordered_map<std::string, std::shared_ptr<QDPropValue>>> propValuesMap_;
    mutable std::optional<std::vector<std::shared_ptr<QDPropList>>> skuPropsList_;
};
