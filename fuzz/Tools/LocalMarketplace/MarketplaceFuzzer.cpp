// Arbitrary requests into the local marketplace's request handling, for every host:
// the first byte picks the host and the method, then come the target, the headers and
// the body, separated by line feeds. Nothing may crash or hang, whatever arrives.
#include <cstdlib>
#include <string>

#include "Tools/LocalMarketplace/LocalMarketplace.h"

namespace {

LocalMarketplace& marketplace() {
    static LocalMarketplace* market = [] {
        char folder[] = "/tmp/quenda-market-fuzz-XXXXXX";
        LocalMarketplace::Options options;
        options.dataFolder = mkdtemp(folder) ? folder : "/tmp/quenda-market-fuzz";
        auto* m = new LocalMarketplace(options);
        if (!m->prepare()) std::abort();  // the catalogue and the store must load
        return m;
    }();
    return *market;
}

std::string line(std::string& rest) {
    auto end = rest.find('\n');
    std::string out = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto host = LocalMarketplace::Host(data[0] % int(LocalMarketplace::Host::Count));
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    TestHTTPRequest request;
    request.method = data[0] & 0x80 ? "POST" : "GET";
    request.target = line(rest);
    auto q = request.target.find('?');
    request.path = request.target.substr(0, q);
    if (q != std::string::npos) request.query = request.target.substr(q + 1);
    for (std::string header = line(rest); !header.empty(); header = line(rest)) {
        auto colon = header.find(':');
        if (colon != std::string::npos) request.headers.emplace_back(header.substr(0, colon), header.substr(colon + 1));
    }
    request.body = rest;
    marketplace().respond(host, request);
    return 0;
}
