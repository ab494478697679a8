#include "QDOrderConfirmModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeFeature.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeValidator.h"

QD_IMPLEMENT_CLASS(QDOrderConfirmModel)

namespace {

// The node as a check button when its class is exactly that kind.
QDOrderConfirmModel::CheckButton exactCheckButton(const QDCreateTradeNodePtr& node) {
    if (!node || !node->isMemberOfClass(QDCreateTradeNodeTypeCheckButton::staticClass())) return nullptr;
    return std::static_pointer_cast<QDCreateTradeNodeTypeCheckButton>(node);
}

QDText groupOf(const QDOrderConfirmModel::CheckButton& node) {
    auto feature = std::dynamic_pointer_cast<QDCreateTradeFeatureCheckButton>(node->feature());
    return feature ? feature->group : std::nullopt;
}

}  // namespace

QDOrderConfirmModel::QDOrderConfirmModel(std::shared_ptr<QDCreateTradeInfo> createTradeInfo)
    : createTradeInfo_(std::move(createTradeInfo)) {}

QDOrderConfirmModel::~QDOrderConfirmModel() { QDRequestModelSupport::detachRequest(request_); }

void QDOrderConfirmModel::loadMore(unsigned, bool) {
    if (isLoading()) return;
    QDRequestModelSupport::detachRequest(request_);
    request_ = std::make_shared<KAPIBuildOrderRequest>();
    if (auto& info = createTradeInfo_) {
        if (info->selectedAddressId()) request_->setDeliveryId(info->selectedAddressId());
        request_->setBuyNow(info->buyNow());
        if (QDDataItem::isTrue(info->buyNow())) {
            request_->setItemId(info->itemId());
            request_->setSkuId(info->skuId());
            request_->setQuantity(std::to_string(info->quantity()));
            request_->setActivityId(info->activityId());
            request_->setServiceId(info->serviceId());
            request_->setTgKey(info->tgKey());
        } else {
            request_->setCartIds(info->cartIds());
        }
    }
    request_->setDelegate(self<QDOrderConfirmModel>());
    setVOXRequestSelectors(request_);
    request_->sendRequest();
}

void QDOrderConfirmModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request_ && request == request_) {
        const Value& data = request_->responseJSON();
        resultType_ = data["iType"].asString() == std::optional<std::string>("1") ? 1 : 0;
        createDataWith(data["realData"]);
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDOrderConfirmModel::createDataWith(const Value& payload) {
    createTradeData_.reset();
    selectedAddressAndPostage_.reset();
    selectedPostage_.reset();
    fortivaCheckButton_.reset();
    helpPayCheckButton_.reset();
    groups_.clear();
    if (resultType_ == 1) return;  // build-order results are not read here (see the header)
    createTradeData_ = QDModel::modelWithJSON<QDCreateTradeData>(payload);
    if (!createTradeData_) return;
    if (!createTradeData_->deliverList.empty()) {
        selectedAddressAndPostage_ = createTradeData_->deliverList.front();
        if (selectedAddressAndPostage_ && !selectedAddressAndPostage_->postage.empty())
            selectedPostage_ = selectedAddressAndPostage_->postage.front();
    }
    createGroupNode();
    setFortivaAndHelpPayButtonFromArray(createTradeData_->payInfo);
}

void QDOrderConfirmModel::setFortivaAndHelpPayButtonFromArray(const QDCreateTradeNodes& nodes) {
    for (const auto& node : nodes) {
        auto button = exactCheckButton(node);
        if (!button) continue;
        if (QDDataItem::equals(button->key, "securityPay")) fortivaCheckButton_ = button;
        else if (QDDataItem::equals(button->key, "helpPay")) helpPayCheckButton_ = button;
    }
}

std::vector<const QDCreateTradeNodes*> QDOrderConfirmModel::formNodeLists() const {
    std::vector<const QDCreateTradeNodes*> lists;
    if (!createTradeData_) return lists;
    auto add = [&](const QDCreateTradeNodes& list) { if (!list.empty()) lists.push_back(&list); };
    add(createTradeData_->promInfo);
    add(createTradeData_->payInfo);
    if (createTradeData_->extInfo) add(createTradeData_->extInfo->ext);
    add(createTradeData_->virtualInfo);
    return lists;
}

void QDOrderConfirmModel::createGroupNode() {
    groups_.clear();
    for (const auto* list : formNodeLists())
        for (const auto& node : *list)
            if (auto button = exactCheckButton(node))
                if (auto group = groupOf(button)) groups_[*group].push_back(button);
}

bool QDOrderConfirmModel::checkIfNodeInGroup(const CheckButton& node) const {
    if (!node) return false;
    auto group = groupOf(node);
    if (!group) return false;
    auto found = groups_.find(*group);
    return found != groups_.end() && !found->second.empty();
}

void QDOrderConfirmModel::checkButtonNodeSelected(const CheckButton& node, bool selected) {
    if (!node) return;
    node->selected = selected;
    if (!selected || !checkIfNodeInGroup(node)) return;
    for (const auto& other : groups_[*groupOf(node)])
        if (other != node) other->selected = false;
}

void QDOrderConfirmModel::setSelectedAddressId(const QDText& addressId) {
    if (!createTradeInfo_) return;
    QDText current;
    if (selectedAddressAndPostage_ && selectedAddressAndPostage_->address)
        current = selectedAddressAndPostage_->address->deliverId;
    if (addressId != current) createTradeInfo_->setSelectedAddressId(addressId);
}

int64_t QDOrderConfirmModel::auctionQuantity() const {
    if (!createTradeData_ || !createTradeData_->itemInfo) return 0;
    return QDDataItem::intOf(createTradeData_->itemInfo->quantity);
}

float QDOrderConfirmModel::totalPrice() const {
    if (!createTradeData_) return 0;
    double base = 0;
    if (auto& item = createTradeData_->itemInfo)
        base = QDDataItem::doubleOf(item->promPrice ? item->promPrice : item->price);
    double postage = selectedPostage_ ? QDDataItem::doubleOf(selectedPostage_->price) : 0;
    double adjustment = 0;
    for (const auto& node : createTradeData_->promInfo) {
        auto button = exactCheckButton(node);
        if (!button || !button->feature()) continue;
        bool cameOn = button->feature()->isChecked();
        if (cameOn && !button->selected) adjustment -= button->feature()->priceValue();
        else if (!cameOn && button->selected) adjustment += button->feature()->priceValue();
    }
    return static_cast<float>(adjustment + (base + postage));
}

float QDOrderConfirmModel::totalPostage() const {
    return selectedPostage_ ? static_cast<float>(QDDataItem::doubleOf(selectedPostage_->price)) : 0.0f;
}

QDText QDOrderConfirmModel::lastItemId() const {
    if (!createTradeData_) return std::nullopt;
    return createTradeData_->hidden()["itemId"].asString();
}

bool QDOrderConfirmModel::checkIfAllParamsLegal() {
    return createTradeData_ ? checkOldDataLegal() : checkNewDataLegal();
}

bool QDOrderConfirmModel::checkOldDataLegal() {
    if (!createTradeData_) return false;
    for (const auto* list : formNodeLists())
        for (const auto& node : *list)
            if (auto failure = node ? node->inValidNodeInfo() : nullptr) {
                invalidInfo_ = failure;
                return false;
            }
    if (!checkCompareNodes(nodesNeedToCheck())) return false;
    auto& ext = createTradeData_->extInfo;
    if (ext && ext->checkCode && (!ext->checkCodeValue() || ext->checkCodeValue()->empty())) {
        invalidInfo_ = std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonCheckCode,
                                                                      QDCreateOrderInvalidNodeInfo::Nodes{});
        return false;
    }
    invalidInfo_.reset();
    return true;
}

bool QDOrderConfirmModel::checkNewDataLegal() { return false; }

QDCreateTradeNodes QDOrderConfirmModel::nodesNeedToCheck() const {
    QDCreateTradeNodes nodes;
    for (const auto* list : formNodeLists())
        for (const auto& node : *list)
            if (node)
                for (auto& each : node->nodesNeedToCheck()) nodes.push_back(each);
    return nodes;
}

QDCreateTradeNodePtr QDOrderConfirmModel::nodeForKey(const std::string& key) const {
    for (const auto& node : nodesNeedToCheck())
        if (node && node->keyText() == std::optional<std::string>(key)) return node;
    return nullptr;
}

bool QDOrderConfirmModel::checkCompareNodes(const QDCreateTradeNodes& nodes) {
    auto inputClass = QDCreateTradeNodeTypeInput::staticClass();
    for (const auto& node : nodes) {
        if (!node || !node->isMemberOfClass(inputClass)) continue;
        auto input = std::static_pointer_cast<QDCreateTradeNodeTypeInput>(node);
        for (const auto& validator : input->validator) {
            if (!validator || !validator->isMemberOfClass(QDCreateTradeValidatorCompare::staticClass())) continue;
            auto& compare = static_cast<const QDCreateTradeValidatorCompare&>(*validator);
            if (!compare.equalTo) continue;
            auto other = nodeForKey(*compare.equalTo);
            if (!other || !other->isMemberOfClass(inputClass)) continue;
            if (std::static_pointer_cast<QDCreateTradeNodeTypeInput>(other)->value != input->value) {
                invalidInfo_ = std::make_shared<QDCreateOrderInvalidNodeInfo>(
                    QDCreateOrderInvalidReasonNotEqual, QDCreateOrderInvalidNodeInfo::Nodes{node, other});
                return false;
            }
        }
    }
    return true;
}
