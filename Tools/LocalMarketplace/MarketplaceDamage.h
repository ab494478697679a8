// The local marketplace's damage mode (tests and probes): answers spoiled at a rate, the
// way a broken or hostile server spoils them, so that a walk through the application under
// damage shows whether it survives them (no crash, no freeze, no silent dead end).
//
//   MarketplaceDamage damage({.seed = 7, .rate = 0.2});
//   answer = damage.apply(hostIndex, request, std::move(answer));
//
// Each host draws from a sequence of its own, seeded from the seed and the host, one draw
// per answer in the order the host answers: the same seed and the same requests give the
// same damages. `only` names one damage (from names()) to replay: every damaged answer
// gets that one (an answer it does not fit stays whole). `on` narrows the damage to the
// answers of one call ("kapi.trade.createTradeOrder"): the others stay whole and draw nothing.
// `plan` names a damage per call instead (several calls, each its own damage).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

class MarketplaceDamage {
public:
    struct Settings {
        uint64_t seed = 0;
        double rate = 0;   // 0..1: the share of answers damaged
        std::string only;  // one damage by name, or "" for any that fits the answer
        std::string on;    // only requests naming this (a method) in their target or body, or "" for all
        // A plan of damages by call, (call, damage) pairs: every answer of a request naming the
        // call (in its target or body; the first pair that matches) gets that damage, whatever
        // the rate; the other answers stay whole. The seed still picks where in an answer.
        std::vector<std::pair<std::string, std::string>> plan;
    };

    // Every damage by name:
    //   truncated      the body cut in half
    //   retyped        a JSON value of another type (text for a number, number for a list, ...)
    //   removed-field  a JSON member removed
    //   huge-number    a JSON number made 9223372036854775807 or 1e308
    //   out-of-range   a JSON number made -1e308, the smallest 64-bit integer or -1
    //   huge-string    a JSON text made 1 MiB long
    //   deep-array     a JSON value put inside 400 lists
    //   many-items     the longest JSON list filled up to 500 entries with copies of its own,
    //                  within what a page document may hold (1.5 MiB, 90000 values)
    //   html           a web page instead of the answer
    //   empty          an empty body
    //   status-500     the same body with the status 500
    //   status-404     "not found" with the status 404
    //   redirect-self  302 to the same address (307 for a request with a body, which keeps it)
    //   stall          no answer at all (until the marketplace stops)
    //   closed         the connection closed without an answer; only when `only` names it
    //                  (so that the seeds' draws stay as they were)
    //   many-fonts     a page document of 2,400 one-character labels each in a font size of
    //                  its own instead of the JSON answer; only when `only` or a plan names it
    //   very-deep      a JSON value put inside 10,000 lists; only when `only` or a plan names it
    //   shrinking-labels  a page document of 4 labels whose one line shrinks from 1,500 points
    //                  to fit, down to 1, instead of the JSON answer; only when `only` or a plan names it
    //   wrapped-line-count  a page document of 80 such labels, eight a row, whose style's line
    //                  count is 4294967297 (one line to a 32-bit count) instead of the JSON answer;
    //                  only when `only` or a plan names it
    //   not-a-picture  a picture's bytes replaced by text
    //   huge-picture   a PNG that claims 20000 × 20000 pixels
    static const std::vector<std::string>& names();
    // Whether the name is one of names().
    static bool isKnown(const std::string& name);

    explicit MarketplaceDamage(Settings settings);

    bool isActive() const;
    // Another plan from the next answer on (an empty one ends the planned damages): a walk
    // damages a call from some point on, or lets the server answer again.
    void setPlan(std::vector<std::pair<std::string, std::string>> plan);
    // "call=damage,call=damage" as a plan; nullopt when a pair is malformed or names no damage.
    static std::optional<std::vector<std::pair<std::string, std::string>>> parsePlan(const std::string& text);
    // The answer as it goes out, damaged or whole; hostIndex picks the host's sequence.
    TestHTTPResponse apply(int hostIndex, const TestHTTPRequest& request, TestHTTPResponse answer);
    // Every damage done so far, in order: "<host index> <damage> <method> <target>".
    std::vector<std::string> log() const;

private:
    Settings settings_;
    mutable std::mutex mutex_;
    std::vector<std::mt19937_64> sequences_;  // one per host, made on first use
    std::vector<std::string> log_;
};
