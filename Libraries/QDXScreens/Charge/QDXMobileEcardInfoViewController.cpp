#include "Libraries/QDXScreens/Charge/QDXMobileEcardInfoViewController.h"

#include "Libraries/QDUI/Controllers/QDSectionedDataSource.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoTableViewDelegate.h"

QD_REGISTER_CLASS(QDXMobileEcardInfoViewController, b) {
    b.readonlyProperty("type", &QDXMobileEcardInfoViewController::type);
    b.readonlyProperty("accountString", &QDXMobileEcardInfoViewController::accountString);
    b.readonlyProperty("faceValue", &QDXMobileEcardInfoViewController::faceValue);
}

QDXMobileEcardInfoViewController::~QDXMobileEcardInfoViewController() { order_.drop(*this); }

std::shared_ptr<QDXMobileEcardInfoViewController>
QDXMobileEcardInfoViewController::initWithTypeMobileEcardAccountStringFaceValue(std::string type,
                                                                              std::shared_ptr<QDMobileEcard> mobileEcard,
                                                                              std::string accountString,
                                                                              std::string faceValue) {
    auto screen = std::make_shared<QDXMobileEcardInfoViewController>();
    screen->type_ = std::move(type);
    screen->mobileEcard_ = mobileEcard ? std::move(mobileEcard) : std::make_shared<QDMobileEcard>();
    screen->accountString_ = std::move(accountString);
    screen->faceValue_ = std::move(faceValue);
    return screen;
}

void QDXMobileEcardInfoViewController::createModel() {
    using QDEcardInfoSupport::captionRow;
    const auto& card = *mobileEcard_;
    setDataSource(std::make_shared<QDSectionedDataSource>(
        std::vector<SectionedDataSource::Section>{{captionRow("充值号码:", accountString_), captionRow("归属地:", card.areaAndCatName.value_or("")),
          captionRow("充值金额:", faceValue_)},
         {captionRow("趣达价:", card.price.value_or("") + "元"), captionRow("商家名称:", card.sellerNick.value_or(""))}},
        std::vector<std::string>{QDEcardInfoSupport::kRechargeSection, QDEcardInfoSupport::kItemSection}));
}

std::shared_ptr<UITableViewDelegate> QDXMobileEcardInfoViewController::createDelegate() {
    return QDEcardInfoTableViewDelegate::initWithController(this);
}

void QDXMobileEcardInfoViewController::confirmAction() {
    order_.model(*this, type_, accountString_, mobileEcard_->itemId);
    order_.send(*this);
}

void QDXMobileEcardInfoViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    order_.drop(*this);
}

void QDXMobileEcardInfoViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDStylizeMTViewController::modelDidFinishLoad(model);
    showModelLoading(false);
    order_.finished(*this, model);
}

void QDXMobileEcardInfoViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                                 const std::shared_ptr<NSError>& error) {
    QDStylizeMTViewController::modelDidFailLoadWithError(model, error);
    showModelLoading(false);
    if (order_.failed(model)) showUserPromptError(error);
}
