/*
 * Builds and reads the parcel-trace request. Construction empties the inherited parameters and
 * selects POST. initWithCompanyNameMailNo first maps a display name through the company table.
 * Each dataForRequest rewrites the four form fields, computing the digest from the current
 * companyId and mailNo with a key deciphered at that moment. requestFinished rewrites the
 * partner's quotes and removes tabs before parsing into responseJSON or a failure.
 */
#include "QDWuliuTraceRequest.h"

#include "QDRequestAnswers.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"

// Registered so that key-based configuration can set both texts before dataForRequest reads them.
QD_REGISTER_CLASS(QDWuliuTraceRequest, b) {
    b.property("companyId", &QDWuliuTraceRequest::companyId, &QDWuliuTraceRequest::setCompanyId);
    b.property("mailNo", &QDWuliuTraceRequest::mailNo, &QDWuliuTraceRequest::setMailNo);
}

namespace {

// The partner key, deciphered from the configuration ("" when it does not decipher).
Bytes partnerKey() {
    // keyFromText sizes the configured key text for AES-128; it deciphers the Base64-decoded
    // partner key below.
    Bytes key = Cryptor::keyFromText(Configuration::stringForKeyPath("serviceClient.logisticsKeyText"), kCCKeySizeAES128);
    Bytes enciphered = Base64::decode(Configuration::stringForKeyPath("serviceClient.logisticsPartnerKey"));
    // When crypt gives no result, an empty key is returned, and the digest then covers only
    // companyId and mailNo.
    auto plain = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {}, enciphered);
    return plain ? plain.value() : Bytes();
}

// Maps the partner's company display names to its ids as text. The table is built once, on first
// use, and shared by every lookup.
const Dictionary& companyTable() {
    static const Dictionary table{
        {"中国邮政-平邮", Value("1")}, {"EMS", Value("2")},         {"圆通速递", Value("101")},
        {"中通速递", Value("500")},     {"宅急送", Value("103")},     {"韵达快运", Value("102")},
        {"天天快递", Value("504")},     {"星晨急便", Value("1007")},  {"德邦物流", Value("107")},
        {"一邦速递", Value("1036")},    {"汇通快运", Value("502")},   {"中铁快运", Value("1016")},
        {"联邦快递", Value("106")},     {"顺丰速运", Value("505")},   {"亚风", Value("507")},
        {"全一", Value("508")},         {"龙邦", Value("510")},       {"长宇", Value("511")},
        {"大田", Value("512")},         {"长发", Value("513")},       {"安得", Value("1008")},
        {"CCES", Value("501")},         {"申通E物流", Value("100")},  {"其他", Value("-1")}};
    return table;
}

}  // namespace

// Clears the inherited parameters, so only the four fields written by dataForRequest go out.
QDWuliuTraceRequest::QDWuliuTraceRequest() {
    mutableParams().clear();
    setUsePOST(true);
}

// Delegates first, so the parameters are cleared and POST is set before the two texts are stored.
QDWuliuTraceRequest::QDWuliuTraceRequest(QDText companyId, QDText mailNo) : QDWuliuTraceRequest() {
    companyId_ = std::move(companyId);
    mailNo_ = std::move(mailNo);
}

std::shared_ptr<QDWuliuTraceRequest> QDWuliuTraceRequest::initWithCompanyNameMailNo(const std::string& companyName,
                                                                                     QDText mailNo) {
    // An unknown name does not fail; it becomes companyId "-1".
    return std::make_shared<QDWuliuTraceRequest>(companyIdForName(companyName), std::move(mailNo));
}

std::string QDWuliuTraceRequest::companyIdForName(const std::string& name) {
    // A name missing from the table gives no text, so value_or supplies "-1"; the entry "EMS"
    // gives "2".
    return companyTable().get(name).asString().value_or("-1");
}

// The bytes are joined with no separator: companyId "2" and mailNo "123" give the bytes of "2123"
// followed by the key. The 16-byte MD5 is then Base64-encoded into 24 characters.
std::string QDWuliuTraceRequest::digestFor(const std::string& companyId, const std::string& mailNo) {
    Bytes bytes(companyId.begin(), companyId.end());
    bytes.insert(bytes.end(), mailNo.begin(), mailNo.end());
    Bytes key = partnerKey();
    bytes.insert(bytes.end(), key.begin(), key.end());
    return Base64::encode(Digest::md5(bytes));
}

Dictionary QDWuliuTraceRequest::dataForRequest() {
    // Unset texts become "", and the same strings feed both the form fields and the digest, so the
    // two always agree.
    const std::string& companyId = QDDataItem::textOrEmpty(companyId_);
    const std::string& mailNo = QDDataItem::textOrEmpty(mailNo_);
    Dictionary& params = mutableParams();
    params.set("companyId", Value(companyId));
    params.set("mailNo", Value(mailNo));
    params.set("type", Value("1"));
    params.set("digest", Value(digestFor(companyId, mailNo)));
    return params;
}

std::string QDWuliuTraceRequest::urlForRequest() {
    // The configured base address followed by the fixed query path.
    return Configuration::stringForKeyPath("serviceClient.logisticsPartnerURL") + "/call/out_json_trace_query.do";
}

void QDWuliuTraceRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    // Keeps the request alive through the report callbacks below.
    auto keep = self<QDWuliuTraceRequest>();
    std::string text = request->responseString().value_or(std::string());
    // Quotes are replaced first, so `{'a':'b'}` becomes `{"a":"b"}`; every single quote in the
    // text is replaced, including any inside values.
    text = NSString::stringByReplacingOccurrencesOfString(text, "'", "\"");
    // Tabs are removed everywhere, including inside values.
    text = NSString::stringByReplacingOccurrencesOfString(text, "\t", "");
    auto parsed = JSON::parse(text);
    if (!parsed) {
        setResponseError(QDRequestAnswers::unreadableAnswerError(*request));
        reportFailure();
        return;
    }
    setResponseJSON(parsed.value());
    reportSuccess();
}
