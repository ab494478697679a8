// The sections of the confirm-order form, built from its confirm model (reArrangeData):
// section 0 without header holds the item summary, the shipping address and the postage
// (the last two only with a delivery choice); then one section per non-empty node group
// ("服务优惠", "付款方式", "留言", "其他") with a row per shown node; then the check code
// when the form asks for one. originalArray keeps the node sections' rows, so a section
// folded by its header (sectionClicked) comes back with the same row objects and edits.
//
// It also gives the error view's texts for a failed form load and tells whether the
// buyer chose to have someone else pay ("helpPay").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDSectionedDataSource.h"
#include "Libraries/QDXScreens/Order/QDXOrderConfirmModel.h"

class QDXCreateOrderDataSource : public QDSectionedDataSource {
    QD_CLASS(QDXCreateOrderDataSource, QDSectionedDataSource)
public:
    static constexpr const char* kPromotionTitle = "服务优惠";
    static constexpr const char* kPaymentTitle = "付款方式";
    static constexpr const char* kMessageTitle = "留言";
    static constexpr const char* kOtherTitle = "其他";
    static constexpr const char* kAddressText = "收货地址";
    static constexpr const char* kPostageCaption = "运送方式:";
    static constexpr const char* kHelpPayKey = "helpPay";
    static constexpr const char* kNoAddressCode = "NO_ADDRESS";
    static constexpr const char* kUnsupportedTitle = "抱歉，暂不支持此类商品购买。";
    static constexpr const char* kNetworkErrorImageURL = "bundle://common_error.png";
    static constexpr const char* kErrorImageURL = "bundle://image_cry.png";

    QDXCreateOrderDataSource() = default;

    std::shared_ptr<QDXOrderConfirmModel> confirmModel();
    // The screen whose rows report to it (input, switch and check-code rows); not retained.
    NSObject* controller() const { return controller_.get(); }
    void setController(WeakRef<NSObject> controller) { controller_ = std::move(controller); }

    using Sections = std::vector<Section>;
    const Sections& originalArray() const { return originalArray_; }

    void reArrangeData();
    // Folds a section that shows rows; unfolds a folded node section.
    void sectionClicked(int64_t section);
    bool userSelectHelpPay();

    // The title of a server code of the form request, or nullptr for any other text.
    static const char* titleForServerCode(const std::string& subMsg);

    void tableViewDidLoadModel(UITableView* tableView) override { reArrangeData(); }
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    std::string titleForError(const std::shared_ptr<NSError>& error) override;
    std::string subtitleForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;

private:
    Sections originalArray_;
    WeakRef<NSObject> controller_;
};
