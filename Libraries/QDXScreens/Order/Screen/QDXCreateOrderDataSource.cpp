/*
 * Turns the confirm model's createTradeData into table sections. reArrangeData empties items(),
 * sections() and originalArray_, then refills them with the summary section, one titled section
 * per non-empty node group, and a check-code section when the form has a code. items() and
 * originalArray_ point at the same row objects, so sectionClicked can fold a node section by
 * emptying its rows and unfold it by copying them back. The cell methods judge node rows by the
 * node they wrap, both to choose a cell class and to give input, check-button and check-code cells
 * the controller as delegate. The error methods pick texts and a picture from a QDErrorResponse's
 * flags and sub-message.
 */
#include "QDXCreateOrderDataSource.h"

#include <cstdio>
#include <unordered_map>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Views/QDTableItem.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderNodeItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "QDXCreateOrderAddressInfoItem.h"
#include "QDXCreateOrderAuctionInfoItem.h"
#include "QDXCreateOrderCheckCodeCell.h"
#include "QDXCreateOrderCheckCodeItem.h"
#include "QDXCreateOrderDeliveryInfoItem.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderDataSource)

namespace {

// Always two decimals, rounded by snprintf: 12.5 gives "12.50" and 3.456 gives "3.46".
std::string createOrderMoneyText(double amount) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

// The name, then province, city and area run together, then the detail, with one space between the
// three parts. A missing field adds no text, but its spaces stay, so a name alone gives the name
// followed by two spaces.
std::string createOrderAddressText(const QDShippingAddress& address) {
    using QDDataItem::textOrEmpty;
    return textOrEmpty(address.fullName) + " " + textOrEmpty(address.province) + textOrEmpty(address.city) +
           textOrEmpty(address.area) + " " + textOrEmpty(address.addressDetail);
}

}  // namespace

// Null when there is no model or the model is not a QDXOrderConfirmModel; reArrangeData and
// userSelectHelpPay then treat the form as absent.
std::shared_ptr<QDXOrderConfirmModel> QDXCreateOrderDataSource::confirmModel() {
    return std::dynamic_pointer_cast<QDXOrderConfirmModel>(model());
}

// All three lists are cleared first. A missing model or form therefore leaves an empty table, and
// a reload never adds to the rows of the previous build.
void QDXCreateOrderDataSource::reArrangeData() {
    items().clear();
    sections().clear();
    originalArray_.clear();
    auto model = confirmModel();
    const auto form = model ? model->createTradeData() : nullptr;
    if (!form) return;

    Section head;
    auto auction = QDXCreateOrderAuctionInfoItem::itemWithInfo(form->itemInfo);
    // The price shown is the model's total with the yen sign in front, so a total of 99 shows as
    // the sign followed by "99.00".
    auction->auctionPrice = std::string(QDXCreateOrderAuctionInfoItem::kYenSign) + createOrderMoneyText(model->totalPrice());
    head.push_back(auction);
    // The address and postage rows appear only when there is a delivery choice. A choice without
    // an address still gets the address row, with an empty subtitle.
    if (const auto& delivery = model->selectedAddressAndPostage()) {
        head.push_back(QDXCreateOrderAddressInfoItem::itemWithTextSubtitle(
            kAddressText, delivery->address ? createOrderAddressText(*delivery->address) : std::string()));
        if (const auto& postage = model->selectedPostage()) {
            // The text is the desc, a colon, the price and 元: desc "EMS" with price "10" gives
            // "EMS:10元".
            auto row = QDXCreateOrderDeliveryInfoItem::itemWithTextCaption(
                QDDataItem::textOrEmpty(postage->desc) + ":" + QDDataItem::textOrEmpty(postage->price) + "元",
                kPostageCaption);
            // The postage cell shows its disclosure indicator only when the current delivery
            // offers two or more postages.
            row->hasMorePostage = delivery->postage.size() > 1;
            head.push_back(row);
        }
    }
    items().push_back(std::move(head));
    // The summary's entry in sections() is an empty title, pushed to keep sections() and items()
    // at the same length and in step.
    sections().push_back({});

    // When extInfo is absent, the message group points at this empty list and is skipped like any
    // other empty group.
    const QDCreateTradeNodes empty;
    const std::pair<const QDCreateTradeNodes*, const char*> groups[] = {
        {&form->promInfo, kPromotionTitle},
        {&form->payInfo, kPaymentTitle},
        {form->extInfo ? &form->extInfo->ext : &empty, kMessageTitle},
        {&form->virtualInfo, kOtherTitle},
    };
    // The order of this array is the order of the sections. A group whose nodes are all null, or
    // show nothing, still gets a titled section with no rows.
    for (const auto& [nodes, title] : groups) {
        if (nodes->empty()) continue;
        Section rows;
        for (const auto& node : *nodes) {
            if (!node) continue;
            // One node can give several rows, one per entry of itemsNeedShow, each wrapped in a
            // QDXCreateOrderNodeItem.
            for (const auto& shown : node->itemsNeedShow()) rows.push_back(QDXCreateOrderNodeItem::itemWithNode(shown));
        }
        // items() gets a copy and originalArray_ gets the vector itself. Both point at the same
        // item objects, so a section that is unfolded again shows the same rows with their edits.
        items().push_back(rows);
        sections().push_back(title);
        originalArray_.push_back(std::move(rows));
    }
    // Every node section except the last has its final row set to kStyleNone; the last node
    // section keeps its row styles.
    if (originalArray_.size() >= 2) {
        for (size_t i = 0; i + 1 < originalArray_.size(); ++i) {
            if (originalArray_[i].empty()) continue;
            if (auto last = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(originalArray_[i].back()))
                last->setStyle(QDTableItem::kStyleNone);
        }
    }

    // The check-code row gets its own untitled section after the node sections, and only when the
    // code address is present and not empty.
    if (form->extInfo && form->extInfo->checkCode && !form->extInfo->checkCode->empty()) {
        items().push_back({QDXCreateOrderCheckCodeItem::itemWithCheckCodeUrl(*form->extInfo->checkCode)});
        sections().push_back({});
    }
}

// Out-of-range sections are ignored. Any section that has rows is emptied. An empty section s is
// refilled from originalArray_[s - 1], because section 0 is the summary and the node sections
// follow in the order they were saved. For example, with promotion empty and payment shown,
// payment is section 1 and comes back from originalArray_[0].
void QDXCreateOrderDataSource::sectionClicked(int64_t section) {
    if (section < 0 || size_t(section) >= items().size()) return;
    auto& rows = items()[size_t(section)];
    if (!rows.empty()) {
        rows = {};
    } else if (section >= 1 && size_t(section - 1) < originalArray_.size()) {
        rows = originalArray_[size_t(section - 1)];
    }
}

// Reads the form's payment nodes, not the table. The first node of exact class
// QDCreateTradeNodeTypeCheckButton keyed helpPay decides the answer; with no form or no such node
// the answer is false.
bool QDXCreateOrderDataSource::userSelectHelpPay() {
    auto model = confirmModel();
    const auto form = model ? model->createTradeData() : nullptr;
    if (!form) return false;
    for (const auto& node : form->payInfo) {
        if (!node || node->getClass() != QDCreateTradeNodeTypeCheckButton::staticClass()) continue;
        auto button = std::static_pointer_cast<QDCreateTradeNodeTypeCheckButton>(node);
        if (QDDataItem::equals(button->key, kHelpPayKey)) return button->selected;
    }
    return false;
}

Class QDXCreateOrderDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                            const std::shared_ptr<NSObject>& object) {
    // A node row is judged by the node it wraps, so the node's class picks the cell. When a row
    // has no node, the base class is asked with the row itself.
    std::shared_ptr<NSObject> shown = object;
    if (auto row = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(object)) shown = row->node();
    if (!shown) return QDSectionedDataSource::tableViewCellClassForObject(tableView, object);
    // The check-code item is matched before the shared mappings, so it always gets
    // QDXCreateOrderCheckCodeCell.
    if (shown->getClass() == QDXCreateOrderCheckCodeItem::staticClass()) return QDXCreateOrderCheckCodeCell::staticClass();
    if (Class mapped = QDListDataSource::mappedCellClassForObject(*shown, QDListDataSource::cellMappings())) return mapped;
    return QDSectionedDataSource::tableViewCellClassForObject(tableView, shown);
}

std::shared_ptr<UITableViewCell> QDXCreateOrderDataSource::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                        const NSIndexPath& indexPath) {
    auto cell = QDSectionedDataSource::tableViewCellForRowAtIndexPath(tableView, indexPath);
    // The check-code cell gets the controller only when the controller implements
    // QDXCreateOrderCheckCodeDelegate; otherwise dynamic_cast yields null and the cell gets no
    // delegate.
    if (auto code = std::dynamic_pointer_cast<QDXCreateOrderCheckCodeCell>(cell)) {
        code->setDelegate(WeakDelegate<QDXCreateOrderCheckCodeDelegate>(
            dynamic_cast<QDXCreateOrderCheckCodeDelegate*>(controller_.get())));
    } else if (auto row = std::dynamic_pointer_cast<QDXCreateTradeTableViewCell>(cell)) {
        // Only rows of exact input and check-button node classes get the controller, which
        // receives their editing and switch selectors. Other trade cells are left as the base
        // class made them.
        const Class kind = row->type() ? row->type()->getClass() : nullptr;
        if (kind == QDCreateTradeNodeTypeInput::staticClass() || kind == QDCreateTradeNodeTypeCheckButton::staticClass())
            row->setDelegate(controller_);
    }
    return cell;
}

// ---------------------------------------------------------------- error texts

const char* QDXCreateOrderDataSource::titleForServerCode(const std::string& subMsg) {
    // Codes are matched exactly, case and spaces included. Several codes share a title, and an
    // unlisted code gives nullptr so titleForError moves on to the server's own msg.
    static const std::unordered_map<std::string, const char*> kTitles = {
        {"item skuId err", "商品属性不正确，请稍后重试。"},
        {"buy query param err", "商品状态不正确，请稍后重试。"},
        {"buyer refuse", "抱歉，您的帐号在黑名单中，不能购买。"},
        {"item status err", "商品状态不正确，请稍后重试。"},
        {"item detail err", "商品状态不正确，请稍后重试。"},
        {"item not buy qdcp", kUnsupportedTitle},
        {"no view handle", kUnsupportedTitle},
        {"view handle exception", kUnsupportedTitle},
        {"not support bid item", "抱歉，暂不支持商品拍卖。"},
        {"not support dxp item", kUnsupportedTitle},
        {"not support zhichong item", "抱歉，暂不支持直冲商品购买。"},
        {"swarm item no key", "蜂拼商品状态不正确，请稍后重试。"},
    };
    auto found = kTitles.find(subMsg);
    return found == kTitles.end() ? nullptr : found->second;
}

// Checks run in this order: an error that is not a QDErrorResponse gives kUnsupportedTitle; then
// come an invalid login, a network error, a known sub_msg, and the server's own non-empty msg;
// kUnsupportedTitle is the last resort.
std::string QDXCreateOrderDataSource::titleForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return kUnsupportedTitle;
    if (response->isLoginInfoInvalid()) return QDXErrorUtility::kLoginAbnormalTitle;
    if (response->isNetworkError()) return QDXErrorUtility::kLoadFailedTitle;
    if (response->sub_msg())
        if (const char* title = titleForServerCode(*response->sub_msg())) return title;
    if (response->msg() && !response->msg()->empty()) return *response->msg();
    return kUnsupportedTitle;
}

// Only session, relogin and network errors get a subtitle, checked in that order. Every other
// error, and any error that is not a QDErrorResponse, gets empty text.
std::string QDXCreateOrderDataSource::subtitleForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return {};
    if (response->isSessinInvalid()) return QDXErrorUtility::kRefreshSessionText;
    if (response->isNeedReloginByUser()) return QDXErrorUtility::kLogInAgainText;
    if (response->isNetworkError()) return QDXErrorUtility::kCheckNetworkText;
    return {};
}

std::shared_ptr<UIImage> QDXCreateOrderDataSource::imageForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // The network picture is used only for a network QDErrorResponse; every other error,
    // non-responses included, gets kErrorImageURL.
    const bool network = response && response->isNetworkError();
    return URLImageResponse::cachedImageForURL(network ? kNetworkErrorImageURL : kErrorImageURL);
}
