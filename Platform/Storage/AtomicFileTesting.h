// Tests: refusals of the file changes the stores make, as a full disk, a read-only folder or a
// refused rename make them fail. While a refusal is set, it is asked before each such change with
// the step and the file: "replace" (AtomicFile::write's rename over the file), "overwrite" (a
// file rewritten where it lies) and "remove"; YES makes the step fail as the system would (EACCES).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace AtomicFileTesting {

using Refusal = std::function<bool(std::string_view step, const std::string& path)>;
// An empty function lifts the refusal.
void setRefusal(Refusal refusal);
// Whether the step on the file is refused now.
bool refuses(std::string_view step, const std::string& path);

}  // namespace AtomicFileTesting
