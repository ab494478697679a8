// The confirmation of a game voz-up: the QQ screen's two sections, with a first section
// of the game's own. In order: the pass field "战网通行证:" when the game needs one,
// "游戏名称:", "充值账号:", "充值金额:", then "充值类型:" when the card has SKUs and
// "游戏分区:" when the game has areas, each starting as "请选择" and chosen in the picker.
// Choosing an area asks for its servers and adds the row "游戏服务器:" when there are any
// (it goes again for an area without servers). Confirm checks the pass, the SKU, the area
// and the server in this order and sends the order with the current choices. The warning
// of a missing choice goes from the banner once that choice is made (the pass once its
// field ends editing with text); a choice of something else leaves it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Charge/QDXQQEcardInfoViewController.h"
#include "Platform/UIKit/UITextField.h"

class QDChargeGetSecSectionsModel;
class TableTextItem;

class QDXGameEcardInfoViewController : public QDXQQEcardInfoViewController, public UITextFieldDelegate {
    QD_CLASS(QDXGameEcardInfoViewController, QDXQQEcardInfoViewController)
public:
    // What the open picker chooses.
    static constexpr int kAreaPicker = 0, kServerPicker = 1, kSkuPicker = 2;
    static constexpr CGRect kPassFieldFrame{{230, 14}, {200, 22}};
    // Confirm's warnings of a missing choice, in the order it checks them.
    static constexpr const char* kPassWarning = "请输入战网通行证";
    static constexpr const char* kSkuWarning = "请选择充值类型";
    static constexpr const char* kAreaWarning = "请选择游戏分区";
    static constexpr const char* kServerWarning = "请选择游戏服务器";

    QDXGameEcardInfoViewController() = default;
    ~QDXGameEcardInfoViewController() override;
    static std::shared_ptr<QDXGameEcardInfoViewController>
    initWithTypeGameQQEcardGameSectionAccountStringAccountCatNameAccountFaceName(
        std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard,
        std::vector<std::shared_ptr<QDGameSectionInfo>> gameSection, std::string accountString,
        std::string accountCatName, std::string accountFaceName);

    const std::vector<std::shared_ptr<QDGameSectionInfo>>& gameSection() const { return gameSection_; }
    const std::vector<std::shared_ptr<QDGameSectionInfo>>& gameSecSection() const { return gameSecSection_; }
    const std::vector<std::string>& gameSectionNameArray() const { return gameSectionNameArray_; }
    std::vector<std::string> gameSecSectionNameArray() const;
    const std::vector<std::string>& skuNameArray() const { return skuNameArray_; }
    const QDText& skuId() const { return skuId_; }
    const QDText& fstSectionId() const { return fstSectionId_; }
    const QDText& secSectionId() const { return secSectionId_; }
    int pickerType() const { return pickerType_; }
    // The row numbers in the first section (-1 without the row).
    int skuItemIndex() const { return skuItem_ ? skuItemIndex_ : -1; }
    int fstItemIndex() const { return fstItem_ ? fstItemIndex_ : -1; }
    int secItemIndex() const { return secItem_ ? secItemIndex_ : -1; }
    const std::shared_ptr<QDChargeGetSecSectionsModel>& secSectionsModel();
    const std::shared_ptr<UITextField>& zwTextField();

    bool hasSkuId() const;
    bool hasFstSection() const;
    bool hasSecSection() const;

    // ---- row taps and the picker
    void skuSelector(const std::shared_ptr<NSObject>& item);
    void sectionSelector(const std::shared_ptr<NSObject>& item);
    void secSectionSelector(const std::shared_ptr<NSObject>& item);
    void didSelectRow(int row) override;
    void refreshGameSectionCellAndPickWithIndex(int row);
    void updateItemWithIndexText(int index, const std::string& text);

    std::string titleImageName() override { return "charge_title_game"; }
    std::string modelLoadingText() override { return "正在为游戏充值下单..."; }
    bool wholeRemoveButton() override { return true; }
    void removeKeyboard() override;
    void confirmAction() override;

    void viewDidUnload() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;

    bool textFieldShouldReturn(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

protected:
    // The pass, the game, account and face value, then the SKU and area rows.
    Rows rechargeRows() override;
    void prepareOrder(QDChargeCreateOrderModel& model) override;

private:
    void openPicker(int type, const std::vector<std::string>& titles);
    Rows& firstSection();
    void reloadTable();
    // The warnings of the choices still missing, in confirm's order.
    std::vector<std::string> missingChoices();
    // Takes confirm's warning from the banner once its choice is made.
    void dropSettledWarning();

    std::vector<std::shared_ptr<QDGameSectionInfo>> gameSection_, gameSecSection_;
    std::vector<std::string> gameSectionNameArray_, skuNameArray_;
    QDText skuId_, fstSectionId_, secSectionId_;
    std::shared_ptr<QDChargeGetSecSectionsModel> secSectionsModel_;
    std::shared_ptr<UITextField> zwTextField_;
    int pickerType_ = kAreaPicker;
    // The warning of a missing choice confirm put in the banner, while it stands.
    std::optional<std::string> choiceWarning_;
    std::shared_ptr<TableTextItem> skuItem_, fstItem_, secItem_;
    int skuItemIndex_ = -1, fstItemIndex_ = -1, secItemIndex_ = -1;
};
