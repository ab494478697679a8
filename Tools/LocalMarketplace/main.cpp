// quenda-local-marketplace: runs the local marketplace until it is told to stop
// (SIGINT or SIGTERM). See README.md beside this file.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceDamage.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

namespace {

const char* kUsage =
    "usage: quenda-local-marketplace --data DIR [--config-out FILE] [--port N] [--reset]\n"
    "                                [--catalogue FILE] [--base-config FILE] [--web-cashier]\n"
    "                                [--session-lifetime SECONDS]\n"
    "                                [--damage-rate R [--damage-seed N] [--damage-only NAME] [--damage-on METHOD]]\n"
    "                                [--damage-plan CALL=DAMAGE,...]\n"
    "  --data DIR         folder of the marketplace's state (created when missing)\n"
    "  --config-out FILE  write the application's configuration, every host pointed here\n"
    "  --port N           first port to use (then one more per server); default: unused ones\n"
    "  --reset            empty the state (cart, orders, trades, messages, sessions) first\n"
    "  --catalogue FILE   the catalogue (default: Catalogue.json beside the sources)\n"
    "  --base-config FILE the configuration to start from (default: Resources/Configuration.json)\n"
    "  --web-cashier      payments go to the web cashier (the app's secure-pay switch off);\n"
    "                     default: the payment kit\n"
    "  --session-lifetime SECONDS  a login's session lapses after this long (its auto-login\n"
    "                     token stays: the app's silent log-in opens a new one); default: never\n"
    "  --damage-rate R    damage that share (0..1) of the answers (see README.md); default 0\n"
    "  --damage-seed N    the damage mode's seed (default 0)\n"
    "  --damage-only NAME every damaged answer gets this one damage\n"
    "  --damage-on METHOD damage only the answers of this call (\"kapi.trade.createTradeOrder\")\n"
    "  --damage-plan CALL=DAMAGE,...  every answer of each call gets its damage, the others none";

}  // namespace

int main(int argc, char** argv) {
    LocalMarketplace::Options options;
    // Set before the arguments are read; no option changes it.
    options.sellerFollowUpSeconds = LocalMarketplace::kSellerFollowUpSeconds;
    std::string configOut;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the flag by advancing i, so the loop skips it. A flag given
        // last has no value, and the program exits with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quenda-local-marketplace: %s needs a value\n%s\n", arg.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--data") options.dataFolder = value();
        else if (arg == "--config-out") configOut = value();
        else if (arg == "--catalogue") options.cataloguePath = value();
        else if (arg == "--base-config") options.baseConfiguration = value();
        else if (arg == "--reset") options.reset = true;
        else if (arg == "--web-cashier") options.securePay = false;
        else if (arg == "--session-lifetime") {
            std::string text = value();
            char* end = nullptr;
            double seconds = std::strtod(text.c_str(), &end);
            // Rejects empty text, text strtod did not consume fully (such as "30s"), and anything
            // outside (0, 1e9]. The negated form also rejects NaN, since every comparison with NaN
            // is false.
            if (text.empty() || *end != '\0' || !(seconds > 0 && seconds <= 1e9)) {
                std::fprintf(stderr, "quenda-local-marketplace: bad session lifetime (seconds above 0)\n");
                return 2;
            }
            options.sessionLifetimeSeconds = seconds;
        }
        else if (arg == "--damage-seed") {
            // With fallback -1, text that is not a whole number (letters, a sign alone, more than
            // 18 characters) comes back as -1 and is rejected along with negative numbers.
            int64_t seed = MarketplaceSupport::integerOf(Value(value()), -1);
            if (seed < 0) {
                std::fprintf(stderr, "quenda-local-marketplace: bad damage seed\n");
                return 2;
            }
            options.damageSeed = uint64_t(seed);
        } else if (arg == "--damage-rate") {
            std::string text = value();
            char* end = nullptr;
            double rate = std::strtod(text.c_str(), &end);
            // Both ends of 0..1 are allowed, and NaN fails the negated test as above.
            if (text.empty() || *end != '\0' || !(rate >= 0 && rate <= 1)) {
                std::fprintf(stderr, "quenda-local-marketplace: bad damage rate (0..1)\n");
                return 2;
            }
            options.damageRate = rate;
        } else if (arg == "--damage-only") {
            options.damageOnly = value();
            if (!MarketplaceDamage::isKnown(options.damageOnly)) {
                std::fprintf(stderr, "quenda-local-marketplace: unknown damage %s\n", options.damageOnly.c_str());
                return 2;
            }
        } else if (arg == "--damage-on") {
            // Taken as given; no check on the call name.
            options.damageOn = value();
        } else if (arg == "--damage-plan") {
            auto plan = MarketplaceDamage::parsePlan(value());
            if (!plan) {
                std::fprintf(stderr, "quenda-local-marketplace: bad damage plan (CALL=DAMAGE,...)\n");
                return 2;
            }
            options.damagePlan = std::move(*plan);
        }
        else if (arg == "--port") {
            int64_t port = MarketplaceSupport::integerOf(Value(value()), -1);
            // Each server takes one more port after the first. The top limit leaves room above N
            // for Host::Count ports plus two more, so the last port stays at or below 65535. 0
            // passes and stands for unused ports.
            if (port < 0 || port > 65535 - int(LocalMarketplace::Host::Count) - 2) {
                std::fprintf(stderr, "quenda-local-marketplace: bad port\n");
                return 2;
            }
            options.port = uint16_t(port);
        } else if (arg == "--help" || arg == "-h") {
            std::puts(kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "quenda-local-marketplace: unknown option %s\n%s\n", arg.c_str(), kUsage);
            return 2;
        }
    }
    // The data folder is the one required option.
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }

    // Block the stop signals before any server thread starts, then wait for one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the signal mask of the thread that creates them. Blocking here, before start
    // creates any, keeps SIGINT and SIGTERM pending for sigwait instead of ending the process or
    // arriving on a server thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LocalMarketplace market(options);
    if (auto st = market.start(); !st) {
        std::fprintf(stderr, "quenda-local-marketplace: %s\n", st.error()->localizedDescription().c_str());
        return 1;
    }
    if (!configOut.empty()) {
        // Runs only after a successful start, so a start that fails writes no configuration file.
        if (auto st = market.writeConfiguration(configOut); !st) {
            std::fprintf(stderr, "quenda-local-marketplace: cannot write %s: %s\n", configOut.c_str(),
                         st.error()->localizedDescription().c_str());
            return 1;
        }
    }
    std::printf("quenda-local-marketplace: gateway %s, web %s, data %s\n",
                market.origin(LocalMarketplace::Host::Gateway).c_str(), market.origin(LocalMarketplace::Host::Web).c_str(),
                options.dataFolder.c_str());
    // stdout is fully buffered when it is not a terminal, so without the flush a parent reading
    // through a pipe would not see this line until exit.
    std::fflush(stdout);
    int received = 0;
    // Blocks until one of the blocked stop signals arrives, then stops the servers and exits with
    // 0.
    sigwait(&stopSignals, &received);
    market.stop();
    return 0;
}
