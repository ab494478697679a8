// A row of the address book: "name  region" as text, the street address as subtitle,
// the address's status ("1" for the default address). Shown by QDAddressItemCell.
// Archived, it keeps its subtitle under "subtitle" (the status is not kept).
#pragma once

#include <memory>
#include <string>

#include "Platform/Storage/NSCoder.h"
#include "Platform/TableFramework/Items/TableTextItem.h"

class QDAddressItem : public TableTextItem, public NSCoding {
    QD_CLASS(QDAddressItem, TableTextItem)
public:
    QDAddressItem() = default;
    static std::shared_ptr<QDAddressItem> itemWithTextSubtitleStatus(std::string text, std::string subtitle,
                                                                     std::string status);
    static std::shared_ptr<QDAddressItem> itemWithTextSubtitleURL(std::string text, std::string subtitle,
                                                                  std::string URL);
    static std::shared_ptr<QDAddressItem> itemWithTextSubtitleURLAccessoryURL(std::string text, std::string subtitle,
                                                                              std::string URL,
                                                                              std::string accessoryURL);

    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    const std::string& status() const { return status_; }
    void setStatus(std::string status) { status_ = std::move(status); }

    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

private:
    std::string subtitle_;
    std::string status_;
};
