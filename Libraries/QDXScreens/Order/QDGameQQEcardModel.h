// The voz-up card of a game or a QQ category and face value
// ("kapi.ecard.charge.getGameQQEcardItemInfo", without the user's session): "type"
// ("2" game, "3" QQ), "chargeCatId" and "faceVid", a nil one sent as "". Every load
// sends a new request. An answer sets gameQQEcard from the payload's "itemData" and
// gameSection from its "sectionInfo" (the game's areas; none for QQ); a failure keeps
// both and reaches the delegates with the request's error. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "QDChargeRequestModel.h"

class QDGameQQEcardModel : public QDChargeRequestModel {
    QD_CLASS(QDGameQQEcardModel, QDChargeRequestModel)
public:
    static constexpr const char* kMethod = "kapi.ecard.charge.getGameQQEcardItemInfo";

    const QDText& type() const { return type_; }
    void setType(QDText type) { type_ = std::move(type); }
    const QDText& chargeCatId() const { return chargeCatId_; }
    void setChargeCatId(QDText id) { chargeCatId_ = std::move(id); }
    const QDText& faceVid() const { return faceVid_; }
    void setFaceVid(QDText faceVid) { faceVid_ = std::move(faceVid); }

    const std::shared_ptr<QDGameQQEcard>& gameQQEcard() const { return gameQQEcard_; }
    void setGameQQEcard(std::shared_ptr<QDGameQQEcard> card) { gameQQEcard_ = std::move(card); }
    const std::vector<std::shared_ptr<QDGameSectionInfo>>& gameSection() const { return gameSection_; }
    void setGameSection(std::vector<std::shared_ptr<QDGameSectionInfo>> sections) { gameSection_ = std::move(sections); }

    // load:more: (both arguments ignored).
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    QDText type_, chargeCatId_, faceVid_;
    std::shared_ptr<QDGameQQEcard> gameQQEcard_;
    std::vector<std::shared_ptr<QDGameSectionInfo>> gameSection_;
};
