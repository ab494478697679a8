/*
 * Reads the confirmation screen's figures from a queue's address and build models, held through
 * weak pointers so it never keeps them alive. The factory picks the models by their position in
 * the queue. If a slot holds the wrong type, or the queue is gone, the getters yield null and
 * every reader falls back to zero or empty. Totals are summed in whole fen and printed as yuan
 * with two decimals. Post-mode choices are written straight onto the build model's orders, so the
 * next total already counts their fee.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDCartConfirmHelper.h"

#include <cmath>
#include <cstdio>

#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Cart/QDBuildCartOrderModel.h"

QD_IMPLEMENT_CLASS(QDCartConfirmHelper)

namespace {

// A fen text as whole fen (0 when it is not a number).
int64_t cartConfirmFenOf(const QDText& text) {
    const double value = QDDataItem::doubleOf(text);
    // Rounds to the nearest fen, so "12.6" gives 13. A value that is not finite counts as 0.
    return std::isfinite(value) ? std::llround(value) : 0;
}

}  // namespace

std::shared_ptr<QDCartConfirmHelper> QDCartConfirmHelper::initWithQueueModel(const std::shared_ptr<QDQueueModel>& queue) {
    auto helper = std::make_shared<QDCartConfirmHelper>();
    if (!queue) return helper;
    const auto& models = queue->models();
    if (!models.empty()) helper->addressModel_ = std::dynamic_pointer_cast<QDAddressModel>(models[0]);
    if (models.size() > 1) helper->buildModel_ = std::dynamic_pointer_cast<QDBuildCartOrderModel>(models[1]);
    return helper;
}

int64_t QDCartConfirmHelper::totalFen() const {
    int64_t fen = 0;
    if (auto build = buildModel())
        for (const auto& order : build->cartOrderItems) {
            if (!order) continue;
            // Each order adds its own total plus the post fee of its currently chosen mode. An
            // order with no chosen mode adds no post fee.
            fen += cartConfirmFenOf(order->totalFee);
            if (order->defaultMode) fen += cartConfirmFenOf(order->defaultMode->postFee);
        }
    return fen;
}

std::string QDCartConfirmHelper::totalPricee() const {
    const int64_t fen = totalFen();
    // The magnitude is taken in unsigned arithmetic so that even the most negative value cannot
    // overflow. For example, -1205 fen prints as "-12.05".
    const uint64_t magnitude = fen < 0 ? uint64_t(0) - uint64_t(fen) : uint64_t(fen);
    char text[48];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", fen < 0 ? "-" : "", (unsigned long long)(magnitude / 100),
                  (unsigned long long)(magnitude % 100));
    return std::string("￥") + text;
}

std::string QDCartConfirmHelper::selectedAddress() const {
    auto addresses = addressModel();
    auto address = addresses ? addresses->selectedAddress() : nullptr;
    if (!address) return {};
    return QDDataItem::textOrEmpty(address->fullName) + " " + address->fullAddress();
}

void QDCartConfirmHelper::setSelectedAddressModeForOrderItemAtIndex(const std::shared_ptr<QDCartOrderPostMode>& mode,
                                                                   int64_t index) {
    auto build = buildModel();
    if (!build || index < 0 || size_t(index) >= build->cartOrderItems.size()) return;
    // A null slot in the order list is skipped rather than written.
    if (auto& order = build->cartOrderItems[size_t(index)]) order->defaultMode = mode;
}

void QDCartConfirmHelper::setSelectedAddressModelForOrderItemHasCartItem(const std::shared_ptr<QDCartOrderPostMode>& mode,
                                                                        const std::shared_ptr<NewCartItem>& item) {
    auto build = buildModel();
    if (!build || !item) return;
    for (size_t index = 0; index < build->cartOrderItems.size(); ++index) {
        const auto& order = build->cartOrderItems[index];
        if (!order) continue;
        for (const auto& entry : order->items)
            if (entry && entry->cartId == item->cartId) {
                setSelectedAddressModeForOrderItemAtIndex(mode, int64_t(index));
                return;
            }
    }
}
