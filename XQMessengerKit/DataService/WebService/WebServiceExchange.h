// What both request bases do alike around one HTTP exchange: escaping query
// values, building the GET address, setting up the form request, decoding the
// answer's bytes and reading its JSON, and the address form used in log lines.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Runtime/NSError.h"

class WebServiceExchange {
public:
    WebServiceExchange() = delete;

    // No progress for this long fails an exchange.
    static constexpr double kTimeOutSeconds = 120;

    // Percent-escapes a text's bytes in the encoding; only letters, digits, "-", "."
    // and "_" stay as they are. "" when the encoding cannot carry the text.
    static std::string encodeURL(std::string_view text, NSStringEncoding encoding);

    // How a parameter value is written as text: a text as it is, a number as its
    // decimal text, a list as its elements' texts joined by ",", anything else as its
    // description (nil: "").
    static std::string parameterText(const Value& value);

    // "key=value" pairs in the dictionary's order joined by "&", both sides escaped
    // with the given function.
    static std::string queryString(const Dictionary& parameters,
                                   const std::function<std::string(std::string_view)>& escape);

    // A form request to the address with the settings of every web-service exchange:
    // the time-out, compressed answers accepted, the default answer encoding. The
    // address text is parsed as it stands; one that is no URL gives a request
    // without URL, which fails as unable to start.
    static std::shared_ptr<FormDataRequest> makeExchange(const std::string& url, NSStringEncoding responseEncoding);

    // Routes the exchange's three reports to the owner's operations, as long as the
    // owner lives and this exchange is still the one it runs (owner.request()).
    template <class Owner>
    static void connectReports(const std::shared_ptr<FormDataRequest>& exchange, const std::shared_ptr<Owner>& owner,
                               void (Owner::*started)(const std::shared_ptr<HTTPRequest>&),
                               void (Owner::*finished)(const std::shared_ptr<HTTPRequest>&),
                               void (Owner::*failed)(const std::shared_ptr<HTTPRequest>&)) {
        std::weak_ptr<Owner> weakOwner = owner;
        std::weak_ptr<FormDataRequest> weakExchange = exchange;
        auto forward = [weakOwner, weakExchange](void (Owner::*report)(const std::shared_ptr<HTTPRequest>&)) {
            return [weakOwner, weakExchange, report] {
                auto o = weakOwner.lock();
                auto http = weakExchange.lock();
                if (o && http && o->request() == http) ((*o).*report)(http);
            };
        };
        exchange->setStartedBlock(forward(started));
        exchange->setCompletionBlock(forward(finished));
        exchange->setFailedBlock(forward(failed));
    }

    // The answer as text: in its charset (else the default encoding), and when those
    // bytes do not decode, as GB 18030. Nothing when neither reads them.
    static std::optional<std::string> decodeAnswer(const HTTPRequest& request);

    // Reading an answer body.
    struct Answer {
        std::string text;  // the body without surrounding white space and line breaks
        Value object;      // the JSON object (a leading "[" is read as {"data": [...]}); nil when none
        bool empty = false;
        std::string problem;  // why no object was read (empty when one was)
    };
    static Answer readAnswer(std::string_view body);

    // The error of an empty or unreadable answer: NSURLErrorDomain, code 0, no details.
    static std::shared_ptr<NSError> unreadableAnswerError();

    // A text as it may appear in a log line: every occurrence of the secret, as it
    // stands and percent-escaped, replaced by "***" (a server may echo the token).
    static std::string withoutSecret(std::string_view text, const std::optional<std::string>& secret);

    // An address as it may appear in a log line: without its query and fragment
    // (the query carries the token).
    static std::string loggableURL(std::string_view url);
};
