// The two request bases against the loopback server: answers, parameters, forms,
// uploads, cancelling and the life of a request.
#include "WebServiceFixture.h"

#include <map>
#include <thread>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"
#include "XQMessengerKit/DataService/WebService/PostImageDataRequest.h"

using namespace webservice_test;

namespace {

// Adds one helper to the shared web-service fixture, for requests of the HTTP base whose address
// is the loopback server's URL with the given path and query.
class BasesTest : public WebServiceTest {
protected:
    // A request of the HTTP base to a fixed address of the loopback server.
    std::shared_ptr<ASIBaseDataRequest> get(const std::string& pathAndQuery, const Value& parameters = {},
                                            const std::shared_ptr<RecordingDelegate>& d = nullptr) {
        // With no delegate given, the fixture's `delegate` is used. Later tests swap that member
        // for a fresh one before each exchange, so `waitForEnd()` and the event checks see only
        // that exchange.
        return ASIBaseDataRequest::requestWithDelegateWithSpecialUrlWithParameters(d ? d : delegate,
                                                                                   server.url(pathAndQuery), parameters);
    }
};

// A POST of the HTTP base.
class PostRequest : public ASIBaseDataRequest {
    QD_CLASS(PostRequest, ASIBaseDataRequest)
public:
    // Supplies the static factories used below, such as
    // `requestWithDelegateWithSpecialUrlWithParameters`. The only change from the HTTP base is the
    // POST method.
    ITT_DATA_REQUEST_FACTORIES(PostRequest)
    int getRequestMethod() const override { return kRequestMethodPost; }
};

// The plain base keeping its parameters, as a request class does when it sends.
class ParametersOnlyRequest : public ITTBaseDataRequest {
    QD_CLASS(ParametersOnlyRequest, ITTBaseDataRequest)
public:
    // Keeping the parameters is all this request does, so `getParamForKey` can be read with no
    // exchange and a null delegate.
    ITT_DATA_REQUEST_FACTORIES(ParametersOnlyRequest)
    void doRequestWithParams(const Value& parameters) override { setRequestParam(parameters); }
};

// A GET of the upload base to a fixed address.
class UploadBaseGet : public QVASIHTTPBaseRequest {
    QD_CLASS(UploadBaseGet, QVASIHTTPBaseRequest)
public:
    // Shared by every instance and read through `getRequestUrl`, so a test must set it before it
    // creates the request.
    static inline std::string address;
    QV_HTTP_REQUEST_FACTORIES(UploadBaseGet)
    std::string getRequestUrl() const override { return address; }
};

}  // namespace

// Each of the three classes declared with `QD_CLASS` above gets its implementing line here,
// outside the anonymous namespace.
QD_IMPLEMENT_CLASS(UploadBaseGet)
QD_IMPLEMENT_CLASS(PostRequest)
QD_IMPLEMENT_CLASS(ParametersOnlyRequest)

TEST_F(BasesTest, AnswersAsTheBaseReadsThem) {
    // `finishes` picks whether the delegate sees "finish" or "fail". `resultDic` is compared as
    // written JSON. A null `resultString` skips that check.
    struct Case {
        const char* body;
        bool finishes;
        const char* resultDic;  // JSON of resultDic when it finishes
        bool success;
        const char* resultString;
    };
    // In order: a top-level array is wrapped under "data" and is no success. A nested result with
    // code 200 counts as success even beside an outer 500. A code given as text counts. Whitespace
    // around an object is trimmed. A non-object result still succeeds. Code 500 logs its msg.
    // Whitespace only, HTML, a fragment, or a bare JSON string all fail.
    const Case cases[] = {
        {"[1,2]", true, R"({"data":[1,2]})", false, "[1,2]"},
        {R"({"result":{"code":200,"msg":"ok"},"code":500})", true, R"({"result":{"code":200,"msg":"ok"},"code":500})",
         true, R"({"result":{"code":200,"msg":"ok"},"code":500})"},
        {R"({"code":"200"})", true, R"({"code":"200"})", true, R"({"code":"200"})"},
        {" \r\n {\"code\":200}\n\t", true, R"({"code":200})", true, "{\"code\":200}"},
        {R"({"result":"odd","code":200})", true, R"({"result":"odd","code":200})", true, nullptr},
        {R"({"code":500,"msg":"坏了"})", true, R"({"code":500,"msg":"坏了"})", false, nullptr},
        {" \r\n\t \n ", false, nullptr, false, ""},
        {"<html>", false, nullptr, false, "<html>"},
        {"[1],\"code\":200", false, nullptr, false, "[1],\"code\":200"},  // no key beside "data" can be slipped in
        {"\"text\"", false, nullptr, false, "\"text\""},
    };
    // Each case routes "/answer" anew and gets its own delegate, so events and results from one
    // body never reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::string body = c.body;
        // The body is copied into the lambda because the route outlives this iteration.
        server.route("/answer", [body](auto&) { return TestHTTPResponse::text(body, 200, "application/json"); });
        auto d = std::make_shared<RecordingDelegate>();
        // The address ends in "?" because the base appends any parameters to the text as it
        // stands.
        auto request = get("/answer?", {}, d);
        waitForEnd(d);
        if (c.finishes) {
            EXPECT_EQ(d->events, (std::vector<std::string>{"start", "finish"}));
            EXPECT_EQ(JSON::write(d->resultDic), c.resultDic);
            EXPECT_EQ(request->isSuccess(), c.success);
            ASSERT_NE(request->result(), nullptr);
        } else {
            // An unreadable body ends as a failure with a bare error: `NSURLErrorDomain`, code 0,
            // no userInfo. Transport failures, by contrast, use `HTTPRequestErrorDomain`.
            EXPECT_EQ(d->events, (std::vector<std::string>{"start", "fail"}));
            ASSERT_NE(d->error, nullptr);
            EXPECT_EQ(d->error->domain(), NSURLErrorDomain);
            EXPECT_EQ(d->error->code(), 0);
            EXPECT_TRUE(d->error->userInfo().isNil());
            EXPECT_EQ(request->result(), nullptr);
            EXPECT_FALSE(request->isSuccess());
        }
        // The whitespace-only case expects "", so the stored text is trimmed even when parsing
        // fails.
        if (c.resultString) {
            EXPECT_EQ(request->resultString(), std::optional<std::string>(c.resultString));
        }
        EXPECT_FALSE(request->isLoading());
    }
    // The log builds up over all cases, so these three lines are checked once after the loop.
    EXPECT_TRUE(loggedContaining("!empty response error with Request:ASIBaseDataRequest"));
    EXPECT_TRUE(loggedContaining("request[ASIBaseDataRequest] failed with message 坏了"));
    EXPECT_TRUE(loggedContaining("raw result:<html>"));
}

// The answer is decoded from GB18030 bytes and from a gzipped body alike, down to the message
// text.
TEST_F(BasesTest, GB18030AndCompressedAnswersAreDecoded) {
    auto gb = NSString::dataUsingEncoding(R"({"code":200,"msg":"中文消息"})", NSGB18030StringEncoding);
    ASSERT_TRUE(gb);
    std::string gbBody(gb->begin(), gb->end());
    // Captured by reference; `gbBody` lives until the test ends, after both exchanges are over.
    server.route("/gb", [&](auto&) { return TestHTTPResponse::text(gbBody, 200, "application/json"); });
    server.route("/gz", [](auto&) { return TestHTTPResponse::json(R"({"code":200,"msg":"压缩"})").gzipped(); });
    for (auto [path, msg] : {std::pair{"/gb?", "中文消息"}, std::pair{"/gz?", "压缩"}}) {
        auto d = std::make_shared<RecordingDelegate>();
        auto request = get(path, {}, d);
        waitForEnd(d);
        EXPECT_EQ(d->resultDic["msg"], Value(msg)) << path;
        ASSERT_NE(request->result(), nullptr);
        EXPECT_EQ(request->result()->message(), std::optional<std::string>(msg));
    }
}

// The token and user id stored in the environment overwrite the caller's "token" and "userId"
// values. The keys keep the caller's order: token, a, userId. They follow the query already in the
// address.
TEST_F(BasesTest, StaticParametersReplaceTheCallersAndNeedAToken) {
    get("/p?x=1&", Value::dictionary({{"token", Value("mine")}, {"a", Value("1")}, {"userId", Value("me")}}));
    waitForEnd();
    // The token is written percent-escaped in the target. `queryItem` decodes it back, which the
    // next check relies on.
    auto percent = [](const std::string& s) { return NSString::stringByAddingPercentEscapes(s, NSUTF8StringEncoding, "/"); };
    EXPECT_EQ(server.lastRequest().target,
              "/p?x=1&token=" + percent(kToken) + "&a=1&userId=" + std::string(kUserId));
    EXPECT_EQ(server.lastRequest().queryItem("token"), kToken);

    // Without a stored token neither the token nor the user id is sent, and a GET
    // without parameters asks for the address text as it stands.
    Keychain::deletePasswordForAccountService(kUserDefaultKeyLoginToken, NSBundle::mainBundle()->bundleIdentifier().value_or(""));
    ASSERT_FALSE(env()->getToken());
    delegate = std::make_shared<RecordingDelegate>();
    get("/p?x=1&");
    waitForEnd();
    // Without a token no parameters are added at all, so the target equals the address.
    EXPECT_EQ(server.lastRequest().target, "/p?x=1&");
    delegate = std::make_shared<RecordingDelegate>();
    PostRequest::requestWithDelegateWithSpecialUrlWithParameters(delegate, server.url("/form"),
                                                                 Value::dictionary({{"a", Value("1")}}));
    waitForEnd();
    // A POST without a token sends only the caller's field.
    EXPECT_EQ(server.lastRequest().body, "a=1");
}

// GET values are escaped one by one. A space becomes %20 and a slash %2F. A number is written as
// text. An array is joined with commas, then escaped, giving 7%2C12. Every reserved mark in "zh"
// is escaped. Only the text before "&token=" is compared, since the static parameters follow.
TEST_F(BasesTest, GetValuesAreEscapedAndWrittenAsText) {
    get("/q?", Value::dictionary({{"s", Value("a b/c")},
                                  {"n", Value(2)},
                                  {"ids", Value::array({Value(7), Value(12)})},
                                  {"zh", Value("中~!*'();:@&=+$,?%#[]")}}));
    waitForEnd();
    const std::string target = server.lastRequest().target;
    EXPECT_EQ(target.substr(0, target.find("&token=")),
              "/q?s=a%20b%2Fc&n=2&ids=7%2C12&zh=%E4%B8%AD%7E%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%3F%25%23%5B%5D");
}

// A POST becomes multipart only when "image" or "sound" is among the parameters. Otherwise it is a
// URL-encoded form, as the second half shows.
TEST_F(BasesTest, PostsAreFormsAndMultipartOnlyWithImageOrSound) {
    auto image = UIImage::imageWithCGImage(CGImage::createFilled(4, 3, CGPixel{200, 20, 30, 255}));
    PostRequest::requestWithDelegateWithSpecialUrlWithParameters(
        delegate, server.url("/upload?a=1&"),
        Value::dictionary({{"title", Value("标题")}, {"image", Value(image)}, {"sound", Value(Bytes{'#', '!', 0})},
                           {"n", Value(5)}}));
    waitForEnd();
    auto got = server.lastRequest();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.target, "/upload?a=1&");
    // `rfind(…, 0) == 0` is a starts-with check, since a boundary parameter follows the type.
    EXPECT_EQ(got.header("Content-Type").rfind("multipart/form-data", 0), 0u);
    // Parts are keyed by name, so their order is not checked here.
    std::map<std::string, TestHTTPRequest::Part> parts;
    for (auto& part : got.multipartParts()) parts[part.name] = part;
    EXPECT_EQ(parts["title"].data, "标题");
    EXPECT_FALSE(parts["title"].hasFileName);
    EXPECT_EQ(parts["n"].data, "5");
    EXPECT_EQ(parts["image"].fileName, "image.jpg");
    EXPECT_EQ(parts["image"].contentType, "image/jpeg");
    // The image is re-encoded as JPEG, whose data starts with the FF D8 marker.
    EXPECT_EQ(parts["image"].data.substr(0, 2), "\xFF\xD8");  // JPEG
    // The sound bytes go unchanged, trailing NUL included, with the file name "sound" and no
    // content type.
    EXPECT_EQ(parts["sound"].fileName, "sound");
    EXPECT_EQ(parts["sound"].contentType, "");
    EXPECT_EQ(parts["sound"].data, std::string("#!\0", 3));
    // Token and user id are added as ordinary parts of the multipart body.
    EXPECT_EQ(parts["token"].data, kToken);
    EXPECT_EQ(parts["userId"].data, kUserId);

    delegate = std::make_shared<RecordingDelegate>();
    PostRequest::requestWithDelegateWithSpecialUrlWithParameters(delegate, server.url("/form"),
                                                                 Value::dictionary({{"uids", Value("a,b,")}}));
    waitForEnd();
    got = server.lastRequest();
    // The form carries a UTF-8 charset, and the commas in "a,b," arrive unchanged after decoding.
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(got.formItems(), (std::map<std::string, std::string>{{"uids", "a,b,"}, {"token", kToken}, {"userId", kUserId}}));
}

// The URL parameter "=7" is appended straight after ".../uid", which gives ".../uid=7". Both
// routes answer so that either address ends the exchange.
TEST_F(BasesTest, TheUploadBaseSendsTheFileAsDataFileAndNoStaticParameters) {
    answer("/mobileimweb/fileupload/uploadPriFile/uid", R"({"code":200,"url":"u"})");
    answer("/mobileimweb/fileupload/uploadPriFile/uid=7", R"({"code":"200"})");
    const Bytes file = {'#', '!', 'A', 'M', 'R', 0, 1};
    PostImageDataRequest::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(
        delegate, Value::dictionary({{"type", Value("2")}, {"file_data", Value(file)}, {"uid", Value("u1")}}), "=7",
        "unused");
    waitForEnd();
    auto got = server.lastRequest();
    EXPECT_EQ(got.target, "/mobileimweb/fileupload/uploadPriFile/uid=7");
    auto parts = got.multipartParts();
    // There are exactly three parts and no token or userId. The byte field comes last, after
    // "type" and "uid".
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[1].name, "uid");
    EXPECT_EQ(parts[2].name, "file_data");
    // The file part is always named "dataFile" and has no content type.
    EXPECT_EQ(parts[2].fileName, "dataFile");
    EXPECT_EQ(parts[2].contentType, "");
    EXPECT_EQ(parts[2].data, std::string(file.begin(), file.end()));
    EXPECT_TRUE(delegate->success);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));

    // Without "type" the bytes are a plain field of a URL-encoded body.
    delegate = std::make_shared<RecordingDelegate>();
    // With no "type", the body is URL-encoded and the bytes are sent as their description text. A
    // null URL parameter leaves the base path alone.
    PostImageDataRequest::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(
        delegate, Value::dictionary({{"file_data", Value(Bytes{'h', 'i'})}}), std::nullopt, std::nullopt);
    waitForEnd();
    got = server.lastRequest();
    EXPECT_EQ(got.target, "/mobileimweb/fileupload/uploadPriFile/uid");
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(got.formItems(), (std::map<std::string, std::string>{{"file_data", Value(Bytes{'h', 'i'}).description()}}));
    EXPECT_TRUE(delegate->success);

    // With "type" a "file_data" that is no bytes is left out of a multipart body.
    delegate = std::make_shared<RecordingDelegate>();
    // A numeric "type" also selects multipart. The non-byte "file_data" is dropped, which leaves
    // one part.
    PostImageDataRequest::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(
        delegate, Value::dictionary({{"type", Value(1)}, {"file_data", Value("not bytes")}}), std::nullopt, std::nullopt);
    waitForEnd();
    got = server.lastRequest();
    EXPECT_EQ(got.header("Content-Type").rfind("multipart/form-data", 0), 0u);
    ASSERT_EQ(got.multipartParts().size(), 1u);
    EXPECT_EQ(got.multipartParts()[0].name, "type");
}

// GET values of the upload base are escaped from GB18030. Each Chinese character here becomes two
// escaped bytes, and the space becomes %20.
TEST_F(BasesTest, TheUploadBaseEscapesGetValuesInGB18030) {
    UploadBaseGet::address = server.url("/gbq?");
    UploadBaseGet::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(
        delegate, Value::dictionary({{"q", Value("中 文")}, {"n", Value(3)}}), std::nullopt, std::nullopt);
    waitForEnd();
    EXPECT_EQ(server.lastRequest().target, "/gbq?q=%D6%D0%20%CE%C4&n=3");
    EXPECT_EQ(server.lastRequest().method, "GET");
}

// The address stored in defaults replaces the default upload path only when it is a web URL, such
// as the loopback server's http address. An ftp address, plain text or an empty string all fall
// back to ".../uploadPriFile/uid".
TEST_F(BasesTest, TheStoredUploadAddressCountsOnlyAsAWebURL) {
    answer("/custom/upload", R"({"code":200})");
    const std::pair<std::string, std::string> cases[] = {
        {server.url("/custom/upload"), "/custom/upload"},
        {"ftp://127.0.0.1/x", "/mobileimweb/fileupload/uploadPriFile/uid"},
        {"not a url", "/mobileimweb/fileupload/uploadPriFile/uid"},
        {"", "/mobileimweb/fileupload/uploadPriFile/uid"},
    };
    for (const auto& [stored, path] : cases) {
        // Each case overwrites the same defaults key before its request is built.
        defaults()->setObjectForKey(Value(stored), "kUserDefaultKeyMessengerUploadServerAddress");
        auto d = std::make_shared<RecordingDelegate>();
        PostImageDataRequest::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(
            d, Value::dictionary({{"a", Value("b")}}), std::nullopt, std::nullopt);
        waitForEnd(d);
        EXPECT_EQ(server.lastRequest().path, path) << stored;
    }
}

TEST_F(BasesTest, CancellingBeforeAndDuringTheExchange) {
    // The plain base has no exchange: cancelling tells the delegate so.
    auto idle = ITTBaseDataRequest::requestWithDelegateWithCancelSubject(delegate, "CancelIdle");
    EXPECT_TRUE(loggedContaining("should implement request logic here!"));
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("CancelIdle");
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(idle->delegate(), nullptr);

    // A running exchange ends as a failure with the cancelled error, without detail logs.
    auto gate = std::make_shared<TestGate>();
    // The handler holds its answer until the gate opens, so the exchange is still running when the
    // cancel arrives.
    server.route("/slow", [gate](auto&) { return TestHTTPResponse::json(R"({"code":200})").waitFor(gate); });
    delegate = std::make_shared<RecordingDelegate>();
    auto slow = ASIBaseDataRequest::startRequest<ASIBaseDataRequest>(delegate, server.url("/slow?"), Value(), nullptr,
                                                                     "CancelRunning", false);
    // Waits until the delegate has seen "start" and the server has received the request; only then
    // is the cancel truly mid-exchange.
    ASSERT_TRUE(runUntil([&] { return !delegate->events.empty() && server.requestCount() > 0; }));
    EXPECT_TRUE(slow->isLoading());
    // The log is cleared so the checks below see only what the cancellation logs.
    clearLog();
    // Posted on another thread: the request is cancelled on the main thread.
    std::thread poster([] { NSNotificationCenter::defaultCenter()->postNotificationNameObject("CancelRunning"); });
    poster.join();
    waitForEnd();
    // The gate opens only after the request has ended, which releases the server's waiting
    // handler.
    gate->open();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
    ASSERT_NE(delegate->error, nullptr);
    EXPECT_EQ(delegate->error->domain(), HTTPRequestErrorDomain);
    EXPECT_EQ(delegate->error->code(), HTTPRequestCancelledErrorType);
    EXPECT_FALSE(slow->isLoading());
    // A cancelled exchange logs the error line but, unlike a transport failure, neither detail nor
    // code.
    EXPECT_TRUE(loggedContaining("http request error:"));
    EXPECT_FALSE(loggedContaining("error detail:"));
    EXPECT_FALSE(loggedContaining("error code:"));

    // cancelRequest on a running exchange: the same failure.
    gate = std::make_shared<TestGate>();
    server.route("/slow", [gate](auto&) { return TestHTTPResponse::json(R"({"code":200})").waitFor(gate); });
    delegate = std::make_shared<RecordingDelegate>();
    auto direct = get("/slow?");
    ASSERT_TRUE(runUntil([&] { return !delegate->events.empty(); }));
    direct->cancelRequest();
    waitForEnd();
    ASSERT_NE(delegate->error, nullptr);
    EXPECT_EQ(delegate->error->code(), HTTPRequestCancelledErrorType);
    EXPECT_EQ(direct->request(), nullptr);
    gate->open();
}

// The body holds the token plain, percent-escaped and with an escaped slash. Each form is logged
// as ***, and no log line keeps any part of it.
TEST_F(BasesTest, AnAnswerEchoingTheTokenIsLoggedWithItMasked) {
    const std::string escaped = NSString::stringByAddingPercentEscapes(kToken, NSUTF8StringEncoding, "/");
    const std::string body = std::string("<html>") + kToken + " " + escaped + " T0k-en\\/secret</html>";
    server.route("/echo", [body](auto&) { return TestHTTPResponse::text(body); });
    get("/echo?");
    waitForEnd();
    EXPECT_TRUE(loggedContaining("raw result:<html>*** *** ***</html>"));
    for (const auto& line : logCopy()) EXPECT_EQ(line.find("T0k-en"), std::string::npos) << line;
}

// A closed connection fails in `HTTPRequestErrorDomain` with a code other than cancelled. It logs
// the address without its query, followed by the detail and code.
TEST_F(BasesTest, TransportFailuresAreLoggedWithoutTheQuery) {
    server.route("/drop", [](auto&) { return TestHTTPResponse::closeConnection(); });
    get("/drop?a=1&");
    waitForEnd();
    ASSERT_NE(delegate->error, nullptr);
    EXPECT_EQ(delegate->error->domain(), HTTPRequestErrorDomain);
    EXPECT_NE(delegate->error->code(), HTTPRequestCancelledErrorType);
    EXPECT_TRUE(loggedContaining("request:" + server.url("/drop") + "\n"));
    EXPECT_TRUE(loggedContaining("error detail:"));
    EXPECT_TRUE(loggedContaining("error code:" + std::to_string(delegate->error->code())));
    // Neither the plain nor the escaped token may appear in any log line.
    for (const auto& line : logCopy()) {
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        EXPECT_EQ(line.find(NSString::stringByAddingPercentEscapes(kToken, NSUTF8StringEncoding, "/")), std::string::npos)
            << line;
    }
}

// A running request keeps itself and its delegate alive. Both are released only after the request
// has ended and the main loop has gone idle.
TEST_F(BasesTest, FinishedRequestsAreFreedAndLetTheirDelegateGo) {
    std::weak_ptr<ASIBaseDataRequest> weak;
    {
        auto request = get("/done?");
        weak = request;
        // The exchange holds the delegate while it runs, even though the test's own handle will
        // soon go away.
        EXPECT_GT(delegate.use_count(), 1);  // held while the exchange runs
    }
    // The only handle left the block, so this shows the request holds itself.
    EXPECT_FALSE(weak.expired());  // keeps itself alive until it has ended
    waitForEnd();
    // The release happens on a later turn of the loop, so the loop is run idle before checking.
    mainLoop->runUntilIdle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(delegate.use_count(), 1);

    // The upload base alike.
    std::weak_ptr<PostImageDataRequest> weakUpload =
        PostImageDataRequest::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(delegate, Value(), std::nullopt,
                                                                                           std::nullopt);
    // The factory's returned pointer is gone after that statement, so a live weak pointer means
    // the upload request holds itself too.
    EXPECT_FALSE(weakUpload.expired());
    // The same delegate is kept so its use count can be checked. Its events are cleared instead of
    // replacing it.
    delegate->events.clear();
    waitForEnd();
    mainLoop->runUntilIdle();
    EXPECT_TRUE(weakUpload.expired());
    EXPECT_EQ(delegate.use_count(), 1);
}

// A "data" entry holding a JSON object text is searched in place of the outer parameters, even
// when both have the key. Text that is not an object, or no parameters at all, gives nil.
TEST_F(BasesTest, ParametersAreReadInsideADataText) {
    struct Case {
        Value parameters;
        const char* key;
        Value expected;
    };
    const Case cases[] = {
        {Value::dictionary({{"settingKey", Value("all")}}), "settingKey", Value("all")},
        {Value::dictionary({{"data", Value(R"({"settingKey":"one","n":3})")}, {"settingKey", Value("outer")}}),
         "settingKey", Value("one")},
        {Value::dictionary({{"data", Value(R"({"n":3})")}}), "n", Value(3)},
        {Value::dictionary({{"data", Value("not json")}}), "n", Value()},
        {Value::dictionary({{"data", Value("[1]")}}), "n", Value()},
        {Value(), "n", Value()},
    };
    for (const auto& c : cases) {
        // A null delegate is fine here, since this request never starts an exchange.
        auto request = ParametersOnlyRequest::requestWithDelegateWithParameters(nullptr, c.parameters);
        EXPECT_EQ(request->getParamForKey(c.key), c.expected) << JSON::write(c.parameters);
    }
    // `getDicFromString` returns a value only for a JSON object; an array gives nil.
    EXPECT_EQ(ITTBaseDataRequest::getDicFromString(R"({"a":1})"), Value::dictionary({{"a", Value(1)}}));
    EXPECT_TRUE(ITTBaseDataRequest::getDicFromString("[1]").isNil());
}

TEST_F(BasesTest, ErrorMessagesAreShownAsAnAlert) {
    std::vector<std::vector<std::string>> shown;
    // The presenter is replaced so alerts are captured as title, message and button.
    ITTRequestResult::setAlertPresenter([&](const std::string& t, const std::string& m, const std::string& b) {
        shown.push_back({t, m, b});
    });
    // Only a non-empty text message shows an alert. Empty text, nil and an array show nothing, so
    // just one alert is captured.
    ITTRequestResult(Value(500), Value("出错了")).showErrorMessage();
    ITTRequestResult(Value(500), Value("")).showErrorMessage();
    ITTRequestResult(Value(500), Value()).showErrorMessage();
    ITTRequestResult(Value(500), Value::array({Value(1)})).showErrorMessage();
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"温馨提示", "出错了", "确定"}}));

    // Codes as a table.
    const std::pair<Value, bool> codes[] = {{Value(200), true},    {Value("200"), true}, {Value(200.0), true},
                                            {Value(201), false},   {Value("abc"), false}, {Value(), false},
                                            {Value::null(), false}, {Value::array({Value(200)}), false}};
    // Success needs the code to equal 200, given as an integer, a text or a double. 201, other
    // text, nil, null and an array all fail.
    for (const auto& [code, success] : codes) EXPECT_EQ(ITTRequestResult(code, Value()).isSuccess(), success) << code.description();
}
