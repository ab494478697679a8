// One call of the mobile API gateway. It keeps VOXRequest's machinery and replaces
// the parameter envelope, the signature, the endpoint and the answer decoding:
//
// - the envelope (params): "api", "v" ("*"), "ttid", "authType" ("md5"), "imei",
//   "imsi", "appKey", "deviceId" (only a stored 40-character id), and at send time
//   "t" ("yyyyMMddHHmmss", server-adjusted), "data" (the JSON text of data()) and "sign";
// - the business parameters (addParam, requestParamNames) go into data() as JSON values;
//   the user's gateway session id travels there as "sid" when needsUserSession is YES;
// - sign = lower-case MD5 of ([ecode "&"] secret "&" md5(appKey) "&" api "&" v "&" imei
//   "&" imsi "&" md5(data) "&" t), the ecode prefix only for the methods of
//   KAPIRequestSignConfig while the user has one;
// - GET by default; the answer's "ret" strings are "CODE::message" (success when the
//   first begins with "SUCCESS"), its "data" object is responseJSON (kept on failures).
#pragma once

#include "VOXRequest.h"

class KAPIRequest : public VOXRequest {
    QD_CLASS(KAPIRequest, VOXRequest)
public:
    static constexpr const char* kDefaultIMEI = "1234567890";
    static constexpr const char* kIMSI = "0987654321";
    static constexpr const char* kSessionExpiredMessage = "对不起，您的登录信息已经过期";
    static constexpr const char* kAuthRejectedMessage = "对不起，您的登录信息可能已经过期，请重新登录";

    KAPIRequest();
    explicit KAPIRequest(const std::string& method);

    template <class T = KAPIRequest>
    static std::shared_ptr<T> requestWithMethod(const std::string& method) {
        return std::make_shared<T>(method);
    }

    // Business parameters: any JSON value, kept as it is (nil is stored as "").
    void addParam(const Value& value, const std::string& key) override;
    void removeParam(const std::string& key) override;
    // Envelope fields (VOXRequest's parameters: non-text values become their description).
    void addVoxParam(const Value& value, const std::string& key) { VOXRequest::addParam(value, key); }
    void removeVoxParam(const std::string& key) { VOXRequest::removeParam(key); }

    Dictionary& data() { return data_; }
    const Dictionary& data() const { return data_; }
    bool disableAutoGenerateTimestamp() const { return disableAutoGenerateTimestamp_; }
    void setDisableAutoGenerateTimestamp(bool value) { disableAutoGenerateTimestamp_ = value; }

    // The signed envelope; subclasses that add fields call it last.
    Dictionary dataForRequest() override;
    // The gateway endpoint.
    std::string urlForRequest() override;
    // The gateway's decoding: "ret" and "data".
    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;

protected:
    void copyParametersTo(VOXRequest& copy) const override;

private:
    void setEnvelope(const std::string& method);

    Dictionary data_;
    bool disableAutoGenerateTimestamp_ = false;
};
