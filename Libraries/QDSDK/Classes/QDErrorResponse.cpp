/*
 * Fills an error response from a decoded JSON dictionary and registers its six properties with the
 * runtime by name. It also answers whether the error means an invalid session, a login the user
 * must redo, or a failed transport. modelWithJSON creates an instance and passes the dictionary to
 * initWithDictionary, which reads the entries of the same names. The login checks compare the code
 * text against fixed pairs of texts.
 */
#include "QDErrorResponse.h"

#include "Platform/Foundation/NSString.h"

// The registered names match the JSON keys read in initWithDictionary, so the runtime can read and
// set each field by the same name.
QD_REGISTER_CLASS(QDErrorResponse, b) {
    b.property("code", &QDErrorResponse::code, &QDErrorResponse::setCode);
    b.property("msg", &QDErrorResponse::msg, &QDErrorResponse::setMsg);
    b.property("sub_code", &QDErrorResponse::sub_code, &QDErrorResponse::setSub_code);
    b.property("sub_msg", &QDErrorResponse::sub_msg, &QDErrorResponse::setSub_msg);
    b.property("args", &QDErrorResponse::args, &QDErrorResponse::setArgs);
    b.property("raw", &QDErrorResponse::raw, &QDErrorResponse::setRaw);
}

namespace {

// A string is kept as it is and a number becomes its description (e.g. 1001 gives "1001"); any
// other kind, such as nil, a dictionary or an array, gives an absent text.
std::optional<std::string> errorTextOf(const Value& v) {
    if (v.isString()) return v.stringValue();
    if (v.isNumber()) return v.description();
    return std::nullopt;
}

}  // namespace

std::shared_ptr<QDErrorResponse> QDErrorResponse::modelWithJSON(const Value& dictionary) {
    auto error = std::make_shared<QDErrorResponse>();
    error->initWithDictionary(dictionary);
    return error;
}

void QDErrorResponse::initWithDictionary(const Value& dictionary) {
    // A nil dictionary leaves every field untouched, so an error made from nil keeps all fields
    // unset.
    if (dictionary.isNil()) return;
    Value raw = dictionary["raw"];
    // When the answer wraps its payload, raw keeps the inner "raw" entry; otherwise it keeps the
    // whole dictionary.
    raw_ = raw.isNil() ? dictionary : raw;
    // The code goes through setCode, so a numeric code is stored as its text and a boolean unsets
    // it.
    setCode(dictionary["code"]);
    msg_ = errorTextOf(dictionary["msg"]);
    subMsg_ = errorTextOf(dictionary["sub_msg"]);
    subCode_ = errorTextOf(dictionary["sub_code"]);
    Value args = dictionary["args"];
    // args is replaced only when the entry is present, so a missing entry keeps any earlier value.
    if (!args.isNil()) args_ = args;
}

void QDErrorResponse::setCode(const Value& code) {
    if (code.isString()) code_ = code.stringValue();
    else if (code.isNumber() && !code.isBool()) code_ = code.description();
    else code_.reset();
}

std::string QDErrorResponse::description() const {
    // Absent fields are passed as empty Values rather than as empty texts.
    auto v = [](const std::optional<std::string>& s) { return s ? Value(*s) : Value(); };
    return NSString::stringWithFormat("msg:%@, code:%@, sub_msg:%@, sub_code:%@", v(msg_), v(code_), v(subMsg_),
                                      v(subCode_));
}

// With no code set, codeIs answers false, so every login check answers false.
bool QDErrorResponse::isSessinInvalid() const { return codeIs("ERR_SID_INVALID", "27"); }
bool QDErrorResponse::isNeedReloginByUser() const { return codeIs("ERRCODE_AUTH_REJECT", "26"); }
bool QDErrorResponse::isLoginInfoInvalid() const { return isSessinInvalid() || isNeedReloginByUser(); }
// Compares the whole message with kNetworkErrorMessage; with no message set, the answer is false.
bool QDErrorResponse::isNetworkError() const { return msg_ && *msg_ == kNetworkErrorMessage; }
