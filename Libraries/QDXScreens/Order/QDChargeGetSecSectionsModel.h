// The second-level sections (servers) of a game area
// ("com.quenda.kzr.api.charge.getSecSections", with the user's session): "brandId"
// (the game card's brand) and "fstSectionId" (the chosen area), a nil one sent as "".
// Every load sends a new request. An answer sets gameSection from the payload's
// "sections"; a failure keeps it and reaches the delegates with the request's error.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "QDChargeRequestModel.h"

class QDChargeGetSecSectionsModel : public QDChargeRequestModel {
    QD_CLASS(QDChargeGetSecSectionsModel, QDChargeRequestModel)
public:
    static constexpr const char* kMethod = "com.quenda.kzr.api.charge.getSecSections";

    const QDText& brandId() const { return brandId_; }
    void setBrandId(QDText id) { brandId_ = std::move(id); }
    const QDText& firstSectionId() const { return firstSectionId_; }
    void setFirstSectionId(QDText id) { firstSectionId_ = std::move(id); }

    const std::vector<std::shared_ptr<QDGameSectionInfo>>& gameSection() const { return gameSection_; }
    void setGameSection(std::vector<std::shared_ptr<QDGameSectionInfo>> sections) { gameSection_ = std::move(sections); }

    // load:more: (both arguments ignored).
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    QDText brandId_, firstSectionId_;
    std::vector<std::shared_ptr<QDGameSectionInfo>> gameSection_;
};
