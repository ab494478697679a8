#include "Libraries/QDXScreens/Charge/QDXQQEcardInfoViewController.h"

#include "Libraries/QDUI/Controllers/QDSectionedDataSource.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoTableViewDelegate.h"

QD_REGISTER_CLASS(QDXQQEcardInfoViewController, b) {
    b.readonlyProperty("type", &QDXQQEcardInfoViewController::type);
    b.readonlyProperty("accountString", &QDXQQEcardInfoViewController::accountString);
    b.readonlyProperty("accountCatName", &QDXQQEcardInfoViewController::accountCatName);
    b.readonlyProperty("accountFaceName", &QDXQQEcardInfoViewController::accountFaceName);
}

QDXQQEcardInfoViewController::~QDXQQEcardInfoViewController() { order_.drop(*this); }

std::shared_ptr<QDXQQEcardInfoViewController>
QDXQQEcardInfoViewController::initWithTypeGameQQEcardAccountStringAccountCatNameAccountFaceName(
    std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard, std::string accountString, std::string accountCatName,
    std::string accountFaceName) {
    auto screen = std::make_shared<QDXQQEcardInfoViewController>();
    screen->setUp(std::move(type), std::move(gameQQEcard), std::move(accountString), std::move(accountCatName),
                  std::move(accountFaceName));
    return screen;
}

void QDXQQEcardInfoViewController::setUp(std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard,
                                         std::string accountString, std::string accountCatName,
                                         std::string accountFaceName) {
    type_ = std::move(type);
    gameQQEcard_ = gameQQEcard ? std::move(gameQQEcard) : std::make_shared<QDGameQQEcard>();
    accountString_ = std::move(accountString);
    accountCatName_ = std::move(accountCatName);
    accountFaceName_ = std::move(accountFaceName);
}

std::vector<std::shared_ptr<NSObject>> QDXQQEcardInfoViewController::itemSectionRows() const {
    using QDEcardInfoSupport::captionRow;
    const auto& card = *gameQQEcard_;
    return {captionRow("趣达价:", card.price.value_or("")), captionRow("宝贝名称:", card.name.value_or("")),
            captionRow("商家名称:", card.sellerNick.value_or(""))};
}

void QDXQQEcardInfoViewController::createModel() {
    using QDEcardInfoSupport::captionRow;
    setDataSource(std::make_shared<QDSectionedDataSource>(
        std::vector<SectionedDataSource::Section>{
            {captionRow("QQ号码:", accountString_), captionRow("充值类型:", accountCatName_),
             captionRow("充值面额:", accountFaceName_)},
            itemSectionRows()},
        std::vector<std::string>{QDEcardInfoSupport::kRechargeSection, QDEcardInfoSupport::kItemSection}));
}

std::shared_ptr<UITableViewDelegate> QDXQQEcardInfoViewController::createDelegate() {
    return QDEcardInfoTableViewDelegate::initWithController(this);
}

void QDXQQEcardInfoViewController::confirmAction() { sendOrder(); }

void QDXQQEcardInfoViewController::sendOrder() {
    if (order_.isRunning()) return;
    auto& model = *order_.model(*this, type_, accountString_, gameQQEcard_->itemId);
    prepareOrder(model);
    order_.send(*this);
}

void QDXQQEcardInfoViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    order_.drop(*this);
}

void QDXQQEcardInfoViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDStylizeMTViewController::modelDidFinishLoad(model);
    showModelLoading(false);
    order_.finished(*this, model);
}

void QDXQQEcardInfoViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                             const std::shared_ptr<NSError>& error) {
    QDStylizeMTViewController::modelDidFailLoadWithError(model, error);
    showModelLoading(false);
    order_.failed(model);
    showUserPromptError(error);
}
