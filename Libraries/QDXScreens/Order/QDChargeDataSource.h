// The rows of the voz-up form, one list for the kind of its category model ("1" mobile
// phone, "2" online game, "3" QQ), and the buyer's choices on it:
//
//   kind 1: "手机号码:" + the account field, the face-value buttons of the first
//           category, and on demand "运营商:" and "号码所在地:"
//   kind 2: "网游账号:" + the account field, "游戏名称:", "充值金额:"
//   kind 3: "QQ号码:" + the account field, "充值类型:", "充值面额:"
//
// The choice rows are caption items whose text starts as "请选择"; the voz-up screen
// sets their texts by index and inserts or deletes the table rows that
// addMobileSelectItems / deleteMobileSelectItems add or take away. Another kind gives
// no rows. For kind 1 a load chooses the fourth face value of the first category, or
// its last when it has fewer, or none when it has no face values (or there is no
// category). The account field starts with the last account stored for the kind
// (previousAccountKeyForType); the screen stores it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Platform/TableFramework/DataSources/ListDataSource.h"

class QDChargeCatListModel;
class QDPrepaidAmountItem;
class UITextField;

class QDChargeDataSource : public ListDataSource {
    QD_CLASS(QDChargeDataSource, ListDataSource)
public:
    // The voz-up kinds.
    static constexpr int32_t kMobileType = 1;
    static constexpr int32_t kGameType = 2;
    static constexpr int32_t kQQType = 3;
    // The user-defaults keys of the last account typed, one per kind.
    static constexpr const char* kPreviousMobileAccountKey = "charge_previous_mobile_account";
    static constexpr const char* kPreviousGameAccountKey = "charge_previous_game_account";
    static constexpr const char* kPreviousQQAccountKey = "charge_previous_qq_account";
    // The face value chosen when the phone form loads.
    static constexpr int32_t kDefaultFaceValueIndex = 3;
    // The account field, in the row's cell.
    static constexpr double kAccountFieldX = 100, kAccountFieldY = 14, kAccountFieldHeight = 22;
    static constexpr double kAccountFieldWidth = 200, kMobileAccountFieldWidth = 160;
    static constexpr const char* kSelectPrompt = "请选择";
    static constexpr const char* kAccountPlaceholder = "请输入";

    QDChargeDataSource() = default;
    static std::shared_ptr<QDChargeDataSource> initWithModel(std::shared_ptr<QDChargeCatListModel> model);

    // The key of a kind's last account; "" for another kind.
    static std::string previousAccountKeyForType(int32_t type);
    // The category model's kind (its type as a number; 0 without one).
    int32_t chargeType() const;

    const std::shared_ptr<QDChargeCatListModel>& chargeCatListModel() const { return chargeCatListModel_; }
    void setChargeCatListModel(std::shared_ptr<QDChargeCatListModel> model);

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    // Builds the rows of the model's kind anew.
    void tableViewDidLoadModel(UITableView* tableView) override;

    // The account input of row 0, made on first use for the model's kind at that moment.
    std::shared_ptr<UITextField> accountTextField();

    // Appends two choice rows with these captions, only while the list has at most two rows.
    void addSelectItemsWithText1Text2(const std::string& text1, const std::string& text2);
    // The carrier and province rows of the phone form (kept at four rows).
    void addMobileSelectItems();
    // Forgets the chosen carrier and province and takes the rows after the second away.
    void deleteMobileSelectItems();
    // A face-value button's tap ("chooseFaceValue:"): only a button counts, by its tag.
    void chooseFaceValue(const std::shared_ptr<NSObject>& sender);
    // Chooses the face value at the index of the first category (an index outside its
    // face values changes nothing).
    void chooseFaceVauleWithTag(int32_t tag);

    // The face-value row of the phone form (nil for another kind or before a load).
    std::shared_ptr<QDPrepaidAmountItem> prepaidAmountItem() const;

    // ---- the buyer's choices
    int32_t selectChargeIndex() const { return selectChargeIndex_; }
    void setSelectChargeIndex(int32_t index) { selectChargeIndex_ = index; }
    int32_t selectFaceValueIndex() const { return selectFaceValueIndex_; }
    void setSelectFaceValueIndex(int32_t index) { selectFaceValueIndex_ = index; }
    int32_t selectAreaIndex() const { return selectAreaIndex_; }
    void setSelectAreaIndex(int32_t index) { selectAreaIndex_ = index; }
    const QDText& chargeCatId() const { return chargeCatId_; }
    void setChargeCatId(QDText value) { chargeCatId_ = std::move(value); }
    const QDText& chargeCatName() const { return chargeCatName_; }
    void setChargeCatName(QDText value) { chargeCatName_ = std::move(value); }
    const QDText& chargeFaceName() const { return chargeFaceName_; }
    void setChargeFaceName(QDText value) { chargeFaceName_ = std::move(value); }
    const QDText& chargeFaceVID() const { return chargeFaceVID_; }
    void setChargeFaceVID(QDText value) { chargeFaceVID_ = std::move(value); }
    const QDText& areaId() const { return areaId_; }
    void setAreaId(QDText value) { areaId_ = std::move(value); }
    const QDText& areaName() const { return areaName_; }
    void setAreaName(QDText value) { areaName_ = std::move(value); }

private:
    // The face-value row keeps the highlight of the current choice.
    void keepFaceValueHighlight();

    std::shared_ptr<QDChargeCatListModel> chargeCatListModel_;
    std::shared_ptr<UITextField> accountTextField_;
    int32_t selectChargeIndex_ = 0;
    int32_t selectFaceValueIndex_ = 0;
    int32_t selectAreaIndex_ = 0;
    QDText chargeCatId_, chargeCatName_, chargeFaceName_, chargeFaceVID_, areaId_, areaName_;
};
