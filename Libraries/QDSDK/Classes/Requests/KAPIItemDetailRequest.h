// The item detail of the gateway ("kapi.wdetail.getItemDetail"): the item's numeric id
// as "itemNumId". setV() also sets the envelope's "v" (the item models choose the API
// version with it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

class KAPIItemDetailRequest : public KAPIRequest {
    QD_CLASS(KAPIItemDetailRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "kapi.wdetail.getItemDetail";

    KAPIItemDetailRequest();

    // itemNumId.
    std::vector<std::string> requestParamNames() const override;

    const QDText& itemNumId() const { return itemNumId_; }
    void setItemNumId(QDText value) { itemNumId_ = std::move(value); }
    const QDText& v() const { return v_; }
    // Stores the version and sets the envelope's "v" to it (nil: the empty text).
    void setV(QDText value);

private:
    QDText itemNumId_;
    QDText v_;
};
