/*
 * Base of the e-card confirmation screens. createModel puts the subclass's rechargeRows and
 * itemRows into two titled sections, and createDelegate adds the shared headers. Confirming calls
 * sendOrder: the first time it fills the create-order model with the kind, the account and
 * orderItemId, and every time it lets prepareOrder adjust the model. The loading view is then
 * shown, and the request is allowed to run only once at a time. The model callbacks close the run;
 * an answer hands on the trade number and pops to the root. dropOrder runs on destruction and on
 * view unload, so the model no longer reports to this screen.
 */
#include "Libraries/QDXScreens/Charge/QDEcardInfoViewController.h"

#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Libraries/QDUI/Controllers/QDSectionedDataSource.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoTableViewDelegate.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"

// Takes the screen out of the order's delegate list before it goes.
QDEcardInfoViewController::~QDEcardInfoViewController() { dropOrder(); }

void QDEcardInfoViewController::setTypeAndAccountString(std::string type, std::string accountString) {
    type_ = std::move(type);
    accountString_ = std::move(accountString);
}

// Builds the same kind of row as QDEcardInfoSupport::captionRow.
std::shared_ptr<NSObject> QDEcardInfoViewController::captionRow(const std::string& caption, const std::string& text) {
    auto item = std::make_shared<QDTableCaptionItem>();
    item->setCaption(caption);
    item->setText(text);
    return item;
}

// The section order and the title order must match: recharge rows come first, item rows second.
void QDEcardInfoViewController::createModel() {
    setDataSource(std::make_shared<QDSectionedDataSource>(std::vector<SectionedDataSource::Section>{rechargeRows(), itemRows()},
                                                          std::vector<std::string>{kRechargeSection, kItemSection}));
}

std::shared_ptr<UITableViewDelegate> QDEcardInfoViewController::createDelegate() {
    return QDEcardInfoTableViewDelegate::initWithController(this);
}

// ---------------------------------------------------------------- the order

void QDEcardInfoViewController::sendOrder() {
    // A tap while the request is running does nothing, so the loading view is not shown twice.
    if (orderRunning_) return;
    // Type, account and item are set only on this first pass; later sends reuse them.
    if (!createOrderModel_) {
        auto& model = *QDModelScreenSupport::modelReportingTo(createOrderModel_, *this);
        model.setType(type_);
        model.setAccount(accountString_);
        model.setItemId(orderItemId());
    }
    // prepareOrder runs before every send, including a retry after a failure, so the subclass's
    // current choices are sent.
    prepareOrder(*createOrderModel_);
    orderRunning_ = true;
    showModelLoading(true);
    createOrderModel_->loadMore(0, false);
}

void QDEcardInfoViewController::dropOrder() {
    // The pointer must be the same ModelDelegate that was registered.
    if (createOrderModel_) createOrderModel_->removeDelegate(static_cast<const ModelDelegate*>(this));
    createOrderModel_.reset();
    orderRunning_ = false;
}

// The order goes with the view; the next confirmation builds a new model.
void QDEcardInfoViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    dropOrder();
}

void QDEcardInfoViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDStylizeMTViewController::modelDidFinishLoad(model);
    showModelLoading(false);
    // The loading view is hidden for any model that finishes, but only this order's answer leads
    // on to the payment hand-off.
    if (!createOrderModel_ || model != createOrderModel_) return;
    orderRunning_ = false;
    // A missing trade number is passed on as "".
    Array tradeNos{Value(createOrderModel_->tradeNo().value_or(""))};
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerFortiva(tradeNos, self<UIViewController>(), true);
    if (steps) steps->popToRootViewControllerAnimated(false);
}

void QDEcardInfoViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                          const std::shared_ptr<NSError>& error) {
    QDStylizeMTViewController::modelDidFailLoadWithError(model, error);
    showModelLoading(false);
    // A failure of any model shows in the prompt, but only the order's failure ends the run.
    if (createOrderModel_ && model == createOrderModel_) orderRunning_ = false;
    showUserPromptError(error);
}
