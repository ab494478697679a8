/*
 * Runs the game confirmation screen. The factory fills the inherited QQ setup, keeps the game's
 * areas and builds the name lists the picker shows. rechargeRows builds the first section and
 * records where each choice row sits, and the picker's chosen row goes to the SKU, area or server
 * id according to pickerType_. Choosing an area clears any server choice and loads that area's
 * servers; when they arrive, modelDidFinishLoad adds the server row to the live first section or
 * removes it. Confirm sends the order only when missingChoices is empty, and dropSettledWarning
 * clears the banner once its warning is no longer among them.
 */
#include "Libraries/QDXScreens/Charge/QDXGameEcardInfoViewController.h"

#include <algorithm>

#include "Platform/TableFramework/DataSources/SectionedDataSource.h"
#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UITextField+QDAdditions.h"
#include "Libraries/QDXScreens/Order/QDChargeGetSecSectionsModel.h"
#include "Platform/UIKit/UITableView.h"

// Registers the row selectors by name so the caption items' setSelector strings can reach them;
// pickerType is exposed read-only.
QD_REGISTER_CLASS(QDXGameEcardInfoViewController, b) {
    b.selector("skuSelector:", &QDXGameEcardInfoViewController::skuSelector);
    b.selector("sectionSelector:", &QDXGameEcardInfoViewController::sectionSelector);
    b.selector("secSectionSelector:", &QDXGameEcardInfoViewController::secSectionSelector);
    b.readonlyProperty("pickerType", &QDXGameEcardInfoViewController::pickerType);
}

namespace {

constexpr const char* kGameServerCaption = "游戏服务器:";

// Keeps one name per section, empty for a null section or a missing name, so name i always belongs
// to section i and a picker row maps back by position.
std::vector<std::string> gameEcardSectionNames(const std::vector<std::shared_ptr<QDGameSectionInfo>>& sections) {
    std::vector<std::string> names;
    for (const auto& section : sections) names.push_back(section ? section->info_name.value_or("") : "");
    return names;
}

}  // namespace

// Takes this screen out of the server model's delegate list, the same step viewDidUnload takes.
QDXGameEcardInfoViewController::~QDXGameEcardInfoViewController() {
    if (secSectionsModel_) secSectionsModel_->removeDelegate(static_cast<const ModelDelegate*>(this));
}

std::shared_ptr<QDXGameEcardInfoViewController>
QDXGameEcardInfoViewController::initWithTypeGameQQEcardGameSectionAccountStringAccountCatNameAccountFaceName(
    std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard,
    std::vector<std::shared_ptr<QDGameSectionInfo>> gameSection, std::string accountString, std::string accountCatName,
    std::string accountFaceName) {
    // setUp has to run first because the SKU loop below reads gameQQEcard(), which setUp stores.
    auto screen = std::make_shared<QDXGameEcardInfoViewController>();
    screen->setUp(std::move(type), std::move(gameQQEcard), std::move(accountString), std::move(accountCatName),
                  std::move(accountFaceName));
    screen->gameSection_ = std::move(gameSection);
    screen->gameSectionNameArray_ = gameEcardSectionNames(screen->gameSection_);
    // The SKU names follow skuInfo index for index, so refreshGameSectionCellAndPickWithIndex can
    // read skus[row] directly.
    for (const auto& sku : screen->gameQQEcard()->skuInfo) screen->skuNameArray_.push_back(sku ? sku->name.value_or("") : "");
    return screen;
}

// Rebuilt on every call because the servers change with each area choice.
std::vector<std::string> QDXGameEcardInfoViewController::gameSecSectionNameArray() const {
    return gameEcardSectionNames(gameSecSection_);
}

const std::shared_ptr<QDChargeGetSecSectionsModel>& QDXGameEcardInfoViewController::secSectionsModel() {
    return QDModelScreenSupport::modelReportingTo(secSectionsModel_, *this);
}

const std::shared_ptr<UITextField>& QDXGameEcardInfoViewController::zwTextField() {
    if (!zwTextField_)
        zwTextField_ = UITextFieldQDAdditions::initWithFrameFontPlaceholderTextColorReturnKeyTypeDelegate(
            kPassFieldFrame, QDXStyleSheet::globalFont("normalFont"), "请输入",
            QDXStyleSheet::globalColor("textFieldColor"), UIReturnKeyNext, this);
    return zwTextField_;
}

bool QDXGameEcardInfoViewController::hasSkuId() const { return !skuNameArray_.empty(); }
bool QDXGameEcardInfoViewController::hasFstSection() const { return !gameSection_.empty(); }
// Also needs the server row, so servers that were loaded but have no row never block confirm.
bool QDXGameEcardInfoViewController::hasSecSection() const { return secItem_ && !gameSecSection_.empty(); }

// ---------------------------------------------------------------- rows

QDEcardInfoViewController::Rows QDXGameEcardInfoViewController::rechargeRows() {
    Rows first;
    if (gameQQEcard()->gameNeedZwAccount()) {
        auto pass = std::make_shared<QDTableControlItem>();
        pass->setCaption("战网通行证:");
        pass->setControl(zwTextField());
        first.push_back(pass);
    }
    first.push_back(captionRow("游戏名称:", accountCatName()));
    first.push_back(captionRow("充值账号:", accountString()));
    first.push_back(captionRow("充值金额:", accountFaceName()));
    // Records the row's position before appending it. With a pass field and both choices, the SKU
    // row lands at index 4 and the area row at 5.
    auto choiceRow = [&](const char* caption, const char* selector, int& index) {
        auto item = std::make_shared<QDTableCaptionItem>();
        item->setCaption(caption);
        item->setText(kChooseText);
        item->setDelegate(self<NSObject>());
        item->setSelector(selector);
        index = int(first.size());
        first.push_back(item);
        return item;
    };
    // Cleared before rebuilding so items from an earlier build cannot pass the refresh guards. The
    // server row is never built here; only modelDidFinishLoad adds it.
    skuItem_.reset();
    fstItem_.reset();
    secItem_.reset();
    if (hasSkuId()) skuItem_ = choiceRow("充值类型:", "skuSelector:", skuItemIndex_);
    if (hasFstSection()) fstItem_ = choiceRow("游戏分区:", "sectionSelector:", fstItemIndex_);
    return first;
}

QDEcardInfoViewController::Rows& QDXGameEcardInfoViewController::firstSection() {
    // Shared empty placeholder. It is emptied on each use so anything a caller pushed into it
    // while no table existed does not linger.
    static Rows none;
    auto source = std::dynamic_pointer_cast<SectionedDataSource>(dataSource());
    if (!source || source->items().empty()) return none = {};
    return source->items()[0];
}

void QDXGameEcardInfoViewController::reloadTable() {
    if (!isViewLoaded()) return;
    tableView()->reloadData();
    placeConfirmButton();
}

void QDXGameEcardInfoViewController::updateItemWithIndexText(int index, const std::string& text) {
    auto& rows = firstSection();
    // An index out of range, including -1 for a row never built, changes nothing.
    if (index < 0 || size_t(index) >= rows.size()) return;
    auto item = std::dynamic_pointer_cast<TableTextItem>(rows[size_t(index)]);
    if (!item) return;
    item->setText(text);
    // Reloads only a row the table already shows; otherwise the new text appears at the next
    // reload.
    if (isViewLoaded() && tableView()->numberOfRowsInSection(0) > index)
        tableView()->reloadRowsAtIndexPathsWithRowAnimation({NSIndexPath(0, index)}, UITableViewRowAnimationNone);
}

// ---------------------------------------------------------------- pickers

void QDXGameEcardInfoViewController::openPicker(int type, const std::vector<std::string>& titles) {
    removeKeyboard();
    pickerType_ = type;
    setPickViewTitlesArray(titles);
    // Every opening starts at row 0, whatever was chosen before.
    setPickViewSelectedRow(0);
}

void QDXGameEcardInfoViewController::skuSelector(const std::shared_ptr<NSObject>&) {
    openPicker(kSkuPicker, skuNameArray_);
}

void QDXGameEcardInfoViewController::sectionSelector(const std::shared_ptr<NSObject>&) {
    openPicker(kAreaPicker, gameSectionNameArray_);
}

void QDXGameEcardInfoViewController::secSectionSelector(const std::shared_ptr<NSObject>&) {
    openPicker(kServerPicker, gameSecSectionNameArray());
}

void QDXGameEcardInfoViewController::didSelectRow(int row) { refreshGameSectionCellAndPickWithIndex(row); }

void QDXGameEcardInfoViewController::refreshGameSectionCellAndPickWithIndex(int row) {
    if (row < 0) return;
    const size_t r = size_t(row);
    // SKU choice stores the SKU id and shows its name in the SKU row.
    if (pickerType_ == kSkuPicker) {
        const auto& skus = gameQQEcard()->skuInfo;
        if (r >= skus.size() || !skus[r] || !skuItem_) return;
        skuId_ = skus[r]->skuId;
        updateItemWithIndexText(skuItemIndex_, skus[r]->name.value_or(""));
    } else if (pickerType_ == kServerPicker) {
        if (r >= gameSecSection_.size() || !gameSecSection_[r] || !secItem_) return;
        secSectionId_ = gameSecSection_[r]->info_id;
        updateItemWithIndexText(secItemIndex_, gameSecSection_[r]->info_name.value_or(""));
    } else {
        // The area branch also handles any picker type other than SKU or server, including the
        // initial kAreaPicker.
        if (r >= gameSection_.size() || !gameSection_[r] || !fstItem_) return;
        fstSectionId_ = gameSection_[r]->info_id;
        updateItemWithIndexText(fstItemIndex_, gameSection_[r]->info_name.value_or(""));
        // A new area makes the old server choice invalid, so its id is cleared and the row goes
        // back to the choose text before the new servers load.
        if (secItem_) {
            secSectionId_.reset();
            updateItemWithIndexText(secItemIndex_, kChooseText);
        }
        auto& model = *secSectionsModel();
        model.setBrandId(gameQQEcard()->brandId);
        model.setFirstSectionId(fstSectionId_);
        // Loads from the start for the chosen area; the result comes back through
        // modelDidFinishLoad.
        model.loadMore(0, false);
    }
    // Any choice may settle the warning the banner shows.
    dropSettledWarning();
}

void QDXGameEcardInfoViewController::removeKeyboard() {
    if (zwTextField_) zwTextField_->resignFirstResponder();
    removePickViewFromSuperview();
}

bool QDXGameEcardInfoViewController::textFieldShouldReturn(UITextField* textField) {
    if (textField) textField->resignFirstResponder();
    return true;
}

void QDXGameEcardInfoViewController::textFieldDidEndEditing(UITextField*) { dropSettledWarning(); }

// ---------------------------------------------------------------- confirm

std::vector<std::string> QDXGameEcardInfoViewController::missingChoices() {
    std::vector<std::string> missing;
    // Treats an unset value and an empty one alike as missing.
    auto lacks = [](const QDText& value) { return !value || value->empty(); };
    if (gameQQEcard()->gameNeedZwAccount() && lacks(zwTextField()->text())) missing.push_back(kPassWarning);
    if (hasSkuId() && lacks(skuId_)) missing.push_back(kSkuWarning);
    if (hasFstSection() && lacks(fstSectionId_)) missing.push_back(kAreaWarning);
    if (hasSecSection() && lacks(secSectionId_)) missing.push_back(kServerWarning);
    return missing;
}

void QDXGameEcardInfoViewController::dropSettledWarning() {
    if (!choiceWarning_) return;
    const auto missing = missingChoices();
    // The banner stays while its own warning is still missing. For example, if it says SKU and
    // only an area is chosen, it stays.
    if (std::find(missing.begin(), missing.end(), *choiceWarning_) != missing.end()) return;
    choiceWarning_.reset();
    userPromptView()->setPromptViewString(std::nullopt);
}

void QDXGameEcardInfoViewController::confirmAction() {
    // Confirm is ignored while an order runs.
    if (isOrderRunning()) return;
    const auto missing = missingChoices();
    if (!missing.empty()) {
        // Only the first missing warning, in pass, SKU, area, server order, is shown and
        // remembered.
        choiceWarning_ = missing.front();
        checkValue(std::nullopt, *choiceWarning_);
        return;
    }
    choiceWarning_.reset();
    sendOrder();
}

void QDXGameEcardInfoViewController::prepareOrder(QDChargeCreateOrderModel& model) {
    model.setSkuId(skuId_);
    model.setFstSectionId(fstSectionId_);
    model.setSecSectionId(secSectionId_);
    // The pass is sent only if its field was made; otherwise it goes as nullopt.
    model.setZwAccount(zwTextField_ ? QDText(zwTextField_->text()) : std::nullopt);
}

// ---------------------------------------------------------------- servers

void QDXGameEcardInfoViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // The base class handles its own models first; only the server model's results go further
    // here.
    QDXQQEcardInfoViewController::modelDidFinishLoad(model);
    if (!secSectionsModel_ || model != secSectionsModel_) return;
    gameSecSection_ = secSectionsModel_->gameSection();
    auto& rows = firstSection();
    if (!gameSecSection_.empty()) {
        // A server row that already exists is kept; an area change has already reset its text.
        if (secItem_) return;
        auto server = std::make_shared<QDTableCaptionItem>();
        server->setCaption(kGameServerCaption);
        server->setText(kChooseText);
        server->setDelegate(self<NSObject>());
        server->setSelector("secSectionSelector:");
        secItem_ = server;
        // The server row goes at the end of the first section, after every row rechargeRows built,
        // so the SKU and area indices stay valid when it is later erased.
        secItemIndex_ = int(rows.size());
        rows.push_back(secItem_);
        reloadTable();
        return;
    }
    // No servers: the server id is cleared, and the row is removed if there is one.
    secSectionId_.reset();
    if (!secItem_) return;
    std::erase(rows, std::static_pointer_cast<NSObject>(secItem_));
    secItem_.reset();
    reloadTable();
    dropSettledWarning();  // an area without servers asks for none
}

void QDXGameEcardInfoViewController::viewDidUnload() {
    QDXQQEcardInfoViewController::viewDidUnload();
    if (secSectionsModel_) secSectionsModel_->removeDelegate(static_cast<const ModelDelegate*>(this));
    // Dropped so secSectionsModel() makes a new one, reporting here, at the next area choice.
    secSectionsModel_.reset();
}
