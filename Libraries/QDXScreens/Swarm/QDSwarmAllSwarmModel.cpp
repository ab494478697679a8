#include "QDSwarmAllSwarmModel.h"

#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"

QD_IMPLEMENT_CLASS(QDSwarmAllSwarmModel)

QDSwarmAllSwarmModel::~QDSwarmAllSwarmModel() {
    if (queueModel_) queueModel_->removeDelegate(this);
    if (cityItemModel_) cityItemModel_->removeDelegate(this);
}

void QDSwarmAllSwarmModel::setCity(std::optional<std::string> city) {
    city_ = std::move(city);
    if (auto model = cityItemModel()) model->setRequestCity(city_);
}

std::shared_ptr<QDSwarmItemForCityModel> QDSwarmAllSwarmModel::cityItemModel() {
    if (!cityItemModel_ && city_ && !city_->empty()) {
        cityItemModel_ = std::make_shared<QDSwarmItemForCityModel>();
        cityItemModel_->addDelegate(self<QDSwarmAllSwarmModel>());
    }
    return cityItemModel_;
}

std::shared_ptr<QDSwarmItemIdsofPageNoModel> QDSwarmAllSwarmModel::idOfPageModel() {
    if (!idOfPageModel_) idOfPageModel_ = std::make_shared<QDSwarmItemIdsofPageNoModel>();
    return idOfPageModel_;
}

std::shared_ptr<QDSwarmItemsForIdsModel> QDSwarmAllSwarmModel::itemForIdsModel() {
    if (!itemForIdsModel_) itemForIdsModel_ = std::make_shared<QDSwarmItemsForIdsModel>();
    return itemForIdsModel_;
}

std::shared_ptr<QDQueueModel> QDSwarmAllSwarmModel::queueModel() {
    if (!queueModel_) {
        queueModel_ = QDQueueModel::initWithModels({idOfPageModel(), itemForIdsModel()});
        queueModel_->setIsSupportPaging(true);
        queueModel_->setPageSupportFlags(2);
        queueModel_->addDelegate(self<QDSwarmAllSwarmModel>());
    }
    return queueModel_;
}

void QDSwarmAllSwarmModel::loadMore(unsigned, bool) {
    auto queue = queueModel();
    if ((cityItemModel_ && cityItemModel_->isLoading()) || queue->isLoading()) return;
    if (queue->isLoadFinished()) {
        auto cityModel = cityItemModel();
        if (cityModel && !cityModel->isloadingFinished()) cityModel->loadItemsforCity(city_);
        return;
    }
    queue->loadMore(URLRequestCachePolicyDefault, true);
}

std::vector<std::shared_ptr<QDSwarmItem>> QDSwarmAllSwarmModel::allSwarmItems() const {
    std::vector<std::shared_ptr<QDSwarmItem>> items;
    if (itemForIdsModel_) items = itemForIdsModel_->itemDetail();
    if (cityItemModel_) items.insert(items.end(), cityItemModel_->items().begin(), cityItemModel_->items().end());
    return items;
}

bool QDSwarmAllSwarmModel::isLoadingFinished() const {
    bool nationwide = queueModel_ && queueModel_->isLoadFinished();
    return cityItemModel_ ? cityItemModel_->isloadingFinished() && nationwide : nationwide;
}

bool QDSwarmAllSwarmModel::isLoaded() const {
    return (cityItemModel_ && cityItemModel_->isLoaded()) || (queueModel_ && queueModel_->isLoaded());
}

bool QDSwarmAllSwarmModel::isLoading() const {
    return (cityItemModel_ && cityItemModel_->isLoading()) || (queueModel_ && queueModel_->isLoading());
}

bool QDSwarmAllSwarmModel::isLoadingMore() const {
    return (cityItemModel_ && cityItemModel_->isLoadingMore()) || (queueModel_ && queueModel_->isLoadingMore());
}

bool QDSwarmAllSwarmModel::isOutdated() const {
    return (cityItemModel_ && cityItemModel_->isOutdated()) || (queueModel_ && queueModel_->isOutdated());
}

void QDSwarmAllSwarmModel::cancel() {
    if (cityItemModel_) cityItemModel_->cancel();
    if (queueModel_) queueModel_->cancel();
}

void QDSwarmAllSwarmModel::invalidate(bool erase) {
    if (cityItemModel_) cityItemModel_->invalidate(erase);
    if (queueModel_) queueModel_->invalidate(erase);
}

void QDSwarmAllSwarmModel::reset() {
    QDSDKRequestModel::reset();
    if (cityItemModel_) cityItemModel_->reset();
    if (queueModel_) queueModel_->reset();
}

void QDSwarmAllSwarmModel::modelDidFinishLoad(const std::shared_ptr<Model>&) { didFinishLoad(); }

void QDSwarmAllSwarmModel::modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& error) {
    didFailLoadWithError(error);
}
