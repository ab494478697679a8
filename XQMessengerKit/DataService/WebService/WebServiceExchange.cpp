/*
 * Helpers shared by the request bases around one HTTP exchange. A GET address is built by
 * queryString, which writes each parameter through parameterText and escapes both sides with the
 * caller's function, such as encodeURL. makeExchange creates the form request with the common
 * settings, and connectReports routes its reports to the owner. When an answer arrives,
 * decodeAnswer turns its bytes into text and readAnswer trims and parses it into an Answer.
 * unreadableAnswerError supplies the error for an empty or unparsable answer. loggableURL and
 * withoutSecret shape addresses and texts before they reach a log line.
 */
#include "XQMessengerKit/DataService/WebService/WebServiceExchange.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/Runtime/JSON.h"

std::string WebServiceExchange::encodeURL(std::string_view text, NSStringEncoding encoding) {
    // The encodability check comes before any escaping, so a text the encoding cannot carry gives
    // "" rather than a partial escape.
    if (!NSString::dataUsingEncoding(text, encoding)) return {};
    // The form escaping keeps "~" as it is; these addresses escape it too.
    return NSString::stringByReplacingOccurrencesOfString(FormDataRequest::encodeURLComponent(text, encoding), "~", "%7E");
}

std::string WebServiceExchange::parameterText(const Value& value) {
    if (value.isNilOrNull()) return {};
    // A value that reads as a text is written as it stands, without quotes.
    if (auto text = value.asString()) return *text;
    if (value.isArray()) {
        std::string out;
        for (size_t i = 0; i < value.count(); ++i) {
            if (i) out += ',';
            // Nested lists flatten into one comma list, and nil elements leave empty slots: ["a",
            // ["b", "c"], null] gives "a,b,c,".
            out += parameterText(value[i]);
        }
        return out;
    }
    return value.description();
}

std::string WebServiceExchange::queryString(const Dictionary& parameters,
                                            const std::function<std::string(std::string_view)>& escape) {
    std::string out;
    for (const auto& [key, value] : parameters) {
        // A separator goes before every pair but the first; an empty dictionary gives "".
        if (!out.empty()) out += '&';
        out += escape(key);
        out += '=';
        out += escape(parameterText(value));
    }
    return out;
}

std::shared_ptr<FormDataRequest> WebServiceExchange::makeExchange(const std::string& url, NSStringEncoding responseEncoding) {
    auto exchange = FormDataRequest::requestWithURL(NSURL::URLWithString(url));
    exchange->setDefaultResponseEncoding(responseEncoding);
    exchange->setTimeOutSeconds(kTimeOutSeconds);
    exchange->setAllowCompressedResponse(true);
    return exchange;
}

std::optional<std::string> WebServiceExchange::decodeAnswer(const HTTPRequest& request) {
    // GB 18030 is tried only when the usual charset decoding yields nothing.
    if (auto text = request.responseString()) return text;
    return request.responseStringWithEncoding(NSGB18030StringEncoding);
}

WebServiceExchange::Answer WebServiceExchange::readAnswer(std::string_view body) {
    Answer answer;
    answer.text = NSString::stringByTrimmingWhitespaceAndNewlines(body);
    if (answer.text.empty()) {
        answer.empty = true;
        answer.problem = "empty answer";
        return answer;
    }
    // A list at the top becomes the value of "data". It is read on its own and then
    // wrapped, so that text after the list cannot add keys beside "data".
    auto parsed = JSON::parse(answer.text);
    // Wrapping needs both a leading "[" and an array result: "[1,2]" becomes {"data":[1,2]}, while
    // "{}" stays as parsed.
    if (parsed && answer.text.front() == '[' && parsed->isArray()) parsed = Value::dictionary({{"data", *parsed}});
    if (!parsed) {
        answer.problem = parsed.error()->description();
    } else if (!parsed->isDictionary()) {
        answer.problem = "the answer is no JSON object";
    } else {
        answer.object = parsed->copy();
    }
    return answer;
}

std::shared_ptr<NSError> WebServiceExchange::unreadableAnswerError() {
    return NSError::errorWithDomainCodeUserInfo(NSURLErrorDomain, 0);
}

std::string WebServiceExchange::loggableURL(std::string_view url) {
    size_t cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

std::string WebServiceExchange::withoutSecret(std::string_view text, const std::optional<std::string>& secret) {
    std::string out(text);
    // A missing or empty secret masks nothing.
    if (!secret || secret->empty()) return out;
    // JSON writers may write "/" as "\/", so that spelling of the secret is masked as well.
    const std::string jsonEscaped = NSString::stringByReplacingOccurrencesOfString(*secret, "/", "\\/");
    // Both escaped spellings are tried because encodeURL also turns "~" into "%7E" while the form
    // escaping keeps it. Empty forms are skipped, such as encodeURL's "" for a text it cannot
    // encode.
    for (const std::string& form : {*secret, jsonEscaped, encodeURL(*secret, NSUTF8StringEncoding),
                                    FormDataRequest::encodeURLComponent(*secret, NSUTF8StringEncoding)})
        if (!form.empty()) out = NSString::stringByReplacingOccurrencesOfString(out, form, "***");
    return out;
}
