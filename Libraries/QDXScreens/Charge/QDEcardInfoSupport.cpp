/*
 * Keeps one e-card confirmation screen's create-order model and whether its request is in flight,
 * and builds caption rows. model() makes the order once and adds the screen to its delegate list,
 * so it must be called before send(); later calls return the same model and ignore their
 * arguments. finished() and failed() are meant to receive the screen's model callbacks: each
 * returns true only for this order's own model and clears the running flag. drop() undoes the
 * registration made by model().
 */
#include "Libraries/QDXScreens/Charge/QDEcardInfoSupport.h"

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"

const std::shared_ptr<QDChargeCreateOrderModel>& QDEcardOrder::model(QDStylizeMTViewController& screen,
                                                                     const std::string& type,
                                                                     const std::string& account, const QDText& itemId) {
    if (!model_) {
        model_ = std::make_shared<QDChargeCreateOrderModel>();
        model_->setType(type);
        model_->setAccount(account);
        model_->setItemId(itemId);
        // The aliasing constructor shares ownership with screen.self() while pointing at the
        // screen's ModelDelegate part; drop() removes exactly this pointer.
        model_->addDelegate(std::shared_ptr<ModelDelegate>(screen.self(), static_cast<ModelDelegate*>(&screen)));
    }
    return model_;
}

void QDEcardOrder::send(QDStylizeMTViewController& screen) {
    // With no model, or with a request already out, nothing is sent and the loading view is not
    // shown.
    if (!model_ || running_) return;
    running_ = true;
    screen.showModelLoading(true);
    model_->loadMore(0, false);
}

bool QDEcardOrder::finished(QDStylizeMTViewController& screen, const std::shared_ptr<Model>& model) {
    if (!model_ || model != model_) return false;
    running_ = false;
    // A missing trade number is passed on as "".
    Array tradeNos{Value(model_->tradeNo().value_or(""))};
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(screen);
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerFortiva(tradeNos, screen.self<UIViewController>(), true);
    if (steps) steps->popToRootViewControllerAnimated(false);
    return true;
}

bool QDEcardOrder::failed(const std::shared_ptr<Model>& model) {
    if (!model_ || model != model_) return false;
    running_ = false;
    return true;
}

void QDEcardOrder::drop(QDStylizeMTViewController& screen) {
    // The cast must give the same ModelDelegate pointer that model() registered, or the screen
    // stays in the list.
    if (model_) model_->removeDelegate(static_cast<const ModelDelegate*>(&screen));
    model_.reset();
    running_ = false;
}

std::shared_ptr<NSObject> QDEcardInfoSupport::captionRow(const std::string& caption, const std::string& text) {
    auto item = std::make_shared<QDTableCaptionItem>();
    item->setCaption(caption);
    item->setText(text);
    return item;
}
