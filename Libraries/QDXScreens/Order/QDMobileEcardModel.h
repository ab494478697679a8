// The voz-up card for a phone number ("kapi.ecard.charge.getMobileEcardItemInfo",
// without the user's session): "account" and "faceVid" always (nil sent as ""),
// "catId" (carrier) and "areaId" (province) only when set (an empty text counts as
// set). Every load sends a new request. An answer sets mobileEcard from the payload's
// "itemData"; a failure keeps it and reaches the delegates with the request's error
// (the voz-up screen asks for carrier and province on "ACCOUNT_PARSE_ERR"). Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "QDChargeRequestModel.h"

class QDMobileEcardModel : public QDChargeRequestModel {
    QD_CLASS(QDMobileEcardModel, QDChargeRequestModel)
public:
    static constexpr const char* kMethod = "kapi.ecard.charge.getMobileEcardItemInfo";

    const QDText& account() const { return account_; }
    void setAccount(QDText account) { account_ = std::move(account); }
    const QDText& faceVid() const { return faceVid_; }
    void setFaceVid(QDText faceVid) { faceVid_ = std::move(faceVid); }
    const QDText& catId() const { return catId_; }
    void setCatId(QDText catId) { catId_ = std::move(catId); }
    const QDText& areaId() const { return areaId_; }
    void setAreaId(QDText areaId) { areaId_ = std::move(areaId); }

    const std::shared_ptr<QDMobileEcard>& mobileEcard() const { return mobileEcard_; }
    void setMobileEcard(std::shared_ptr<QDMobileEcard> card) { mobileEcard_ = std::move(card); }

    // load:more: (both arguments ignored).
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    QDText account_, faceVid_, catId_, areaId_;
    std::shared_ptr<QDMobileEcard> mobileEcard_;
};
