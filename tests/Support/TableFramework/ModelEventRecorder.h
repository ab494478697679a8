// Records what a table-framework model told its delegates, in order: "start",
// "finish", "fail", "cancel". Header only (include "Support/TableFramework/ModelEventRecorder.h").
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/TableFramework/Model/Model.h"

struct ModelEventRecorder : ModelDelegate {
    std::vector<std::string> log;
    std::vector<std::shared_ptr<NSError>> errors;

    void modelDidStartLoad(const std::shared_ptr<Model>&) override { log.push_back("start"); }
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override { log.push_back("finish"); }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& e) override {
        log.push_back("fail");
        errors.push_back(e);
    }
    void modelDidCancelLoad(const std::shared_ptr<Model>&) override { log.push_back("cancel"); }

    size_t count(const std::string& event) const { return size_t(std::count(log.begin(), log.end(), event)); }
    // Finishes and failures so far.
    size_t ends() const { return count("finish") + count("fail"); }
    // Whether a finish or a failure came at or after position mark of the log.
    bool ended(size_t mark) const {
        for (size_t i = mark; i < log.size(); ++i)
            if (log[i] == "finish" || log[i] == "fail") return true;
        return false;
    }
};
