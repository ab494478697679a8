// One address of the address chooser: title "<name> <province><city><area>" (a missing
// part as nothing), subtitle the street address, the delivery id and the address.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDUI/Views/QDTableItem.h"

class QDXCreateOrderAddressSelectItem : public QDTableItem {
    QD_CLASS(QDXCreateOrderAddressSelectItem, QDTableItem)
public:
    QDXCreateOrderAddressSelectItem() = default;

    // Separator style 3.
    static std::shared_ptr<QDXCreateOrderAddressSelectItem> itemWithAddress(std::shared_ptr<QDShippingAddress> address);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    const QDText& deliverId() const { return deliverId_; }
    void setDeliverId(QDText deliverId) { deliverId_ = std::move(deliverId); }
    const std::shared_ptr<QDShippingAddress>& address() const { return address_; }
    void setAddress(std::shared_ptr<QDShippingAddress> address) { address_ = std::move(address); }

private:
    std::string title_;
    std::string subtitle_;
    QDText deliverId_;
    std::shared_ptr<QDShippingAddress> address_;
};
