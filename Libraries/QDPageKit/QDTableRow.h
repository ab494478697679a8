// One tappable row of a page table: its content is a layout, and a tap opens its URL as a
// URL action (after the login gate when isNeedLogin). A row without a URL does nothing
// when tapped. Accessory: -1 shows none; any other value shows the disclosure indicator
// when the row has a URL. Its link and tracking fields: QDPageLinkFields.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageLinkFields.h"
#include "Libraries/QDPageKit/QDPageVersionGates.h"
#include "Platform/Runtime/NSObject.h"

class QDLayout;
class RemoteImageView;
class UIColor;

class QDTableRow : public NSObject,
                   public QDNeedSetDashAttributesProtocol,
                   public QDPageVersionGates,
                   public QDPageLinkFields {
    QD_CLASS(QDTableRow, NSObject)
public:
    QDTableRow() = default;

    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::shared_ptr<UIColor> color) { backgroundColor_ = std::move(color); }
    const std::shared_ptr<RemoteImageView>& backgroundImageView() const { return backgroundImageView_; }
    void setBackgroundImageView(std::shared_ptr<RemoteImageView> view) { backgroundImageView_ = std::move(view); }
    int tableViewCellAccessoryType() const { return tableViewCellAccessoryType_; }
    void setTableViewCellAccessoryType(int type) { tableViewCellAccessoryType_ = type; }
    // Prebuilt rows make theirs on first use.
    virtual const std::shared_ptr<QDLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<QDLayout> layout) { layout_ = std::move(layout); }
    // Sets the row's own pageTrackCode, then passes the code to its layout.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

private:
    std::shared_ptr<UIColor> backgroundColor_;
    std::shared_ptr<RemoteImageView> backgroundImageView_;
    int tableViewCellAccessoryType_ = 0;
    std::shared_ptr<QDLayout> layout_;
};
