// The trace of a parcel from the logistics partner service: a POST form to
// "<serviceClient.logisticsPartnerURL>/call/out_json_trace_query.do" with "companyId",
// "mailNo", "type" "1" and "digest" = Base64 of the MD5 of companyId, mailNo and the
// partner key (no open-platform parameters, no signature).
//
// The partner key is a deployment value kept only enciphered in the configuration
// (serviceClient.logisticsPartnerKey, Base64 of AES-128-CBC, zero IV, PKCS#7, under the
// first 16 characters of serviceClient.logisticsKeyText); it is deciphered for each
// digest and never kept, logged or sent.
//
// The partner writes its JSON with single quotes: they become double quotes and tabs are
// removed before parsing. An answer that still does not parse is a failure with a
// QDErrorResponse (code "JSON").
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

class QDWuliuTraceRequest : public VOXRequest {
    QD_CLASS(QDWuliuTraceRequest, VOXRequest)
public:
    QDWuliuTraceRequest();
    // POST, no parameters of the open platform, both properties set.
    QDWuliuTraceRequest(QDText companyId, QDText mailNo);
    // The company's id from companyIdForName, then as above.
    static std::shared_ptr<QDWuliuTraceRequest> initWithCompanyNameMailNo(const std::string& companyName, QDText mailNo);

    // The partner's id of a company's display name; "-1" for a name it does not know.
    static std::string companyIdForName(const std::string& name);
    // Base64 of MD5(companyId mailNo partnerKey).
    static std::string digestFor(const std::string& companyId, const std::string& mailNo);

    Dictionary dataForRequest() override;
    std::string urlForRequest() override;
    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;

    const QDText& companyId() const { return companyId_; }
    void setCompanyId(QDText value) { companyId_ = std::move(value); }
    const QDText& mailNo() const { return mailNo_; }
    void setMailNo(QDText value) { mailNo_ = std::move(value); }

private:
    QDText companyId_, mailNo_;
};
