#include "machine/shrink.h"

#include <algorithm>

namespace vm::test::machine {

namespace {

class Shrinker {
 public:
  Shrinker(const Found& target, const Options& options, int maxReplays)
      : target_(target), options_(options), maxReplays_(maxReplays) {
    options_.allowKnown = false;
    options_.survey = true;
    options_.verbose = false;
  }

  // Whether the steps, replayed from a fresh data folder, still break the invariant after a
  // step of the target's kind.
  bool fails(const std::vector<Step>& steps) {
    if (replays_ >= maxReplays_) return false;
    ++replays_;
    Machine m(options_);
    RunResult r = m.replay(steps);
    for (const Found& f : r.found) {
      if (f.violation.invariant != target_.violation.invariant || f.kind != target_.kind) continue;
      // What the replay ran up to its violation is the candidate from now on.
      r.violation = f.violation;
      r.at = f.at;
      best_ = std::move(r);
      return true;
    }
    return false;
  }

  std::vector<Step> ddmin(std::vector<Step> c) {
    size_t n = 2;
    while (c.size() >= 2 && replays_ < maxReplays_) {
      const size_t chunk = (c.size() + n - 1) / n;
      bool reduced = false;
      // A chunk alone, then everything but a chunk.
      for (size_t start = 0; start < c.size() && !reduced; start += chunk) {
        std::vector<Step> part(c.begin() + static_cast<long>(start),
                               c.begin() + static_cast<long>(std::min(c.size(), start + chunk)));
        if (part.size() < c.size() && fails(part)) {
          c = upToViolation(part);
          n = 2;
          reduced = true;
        }
      }
      for (size_t start = 0; start < c.size() && !reduced && n > 2; start += chunk) {
        std::vector<Step> rest(c.begin(), c.begin() + static_cast<long>(start));
        rest.insert(rest.end(), c.begin() + static_cast<long>(std::min(c.size(), start + chunk)), c.end());
        if (!rest.empty() && fails(rest)) {
          c = upToViolation(rest);
          n = std::max<size_t>(n - 1, 2);
          reduced = true;
        }
      }
      if (reduced) continue;
      if (n >= c.size()) break;
      n = std::min(c.size(), n * 2);
    }
    // One step at a time, from the end.
    for (size_t k = c.size(); k-- > 0 && c.size() > 1 && replays_ < maxReplays_;) {
      std::vector<Step> rest = c;
      rest.erase(rest.begin() + static_cast<long>(k));
      if (fails(rest)) {
        c = upToViolation(rest);
        k = std::min(k, c.size());
      }
    }
    return c;
  }

  int replays() const { return replays_; }
  const RunResult& best() const { return best_; }

 private:
  // The steps the last failing replay ran to its violation (the rest shows nothing more).
  std::vector<Step> upToViolation(const std::vector<Step>& steps) const {
    std::vector<Step> out(steps.begin(), steps.begin() + static_cast<long>(std::min(steps.size(), best_.at)));
    return out.empty() ? steps : out;
  }

  Found target_;
  Options options_;
  int maxReplays_;
  int replays_ = 0;
  RunResult best_;
};

}  // namespace

Shrunk ShrinkRun(const std::vector<StepRecord>& steps, const Found& target, const Options& options,
                 int maxReplays) {
  std::vector<Step> c;
  for (size_t k = 0; k < std::min(target.at, steps.size()); ++k) c.push_back(steps[k].step);
  Shrinker s(target, options, maxReplays);
  Shrunk out;
  if (!s.fails(c)) {
    // The run's own order does not show it again from a fresh folder (it depended on time):
    // the steps as they ran are the report.
    out.steps = c;
    out.replays = s.replays();
    return out;
  }
  c = s.ddmin(std::vector<Step>(c.begin(), c.begin() + static_cast<long>(std::min(c.size(), s.best().at))));
  // The report is of a replay of the final steps themselves.
  s.fails(c);
  out.steps = c;
  out.run = s.best();
  out.replays = s.replays();
  return out;
}

std::string Report(const Violation& v, const RunResult& run, size_t at) {
  const std::vector<StepRecord>& steps = run.steps;
  std::string out = "Invariant " + v.invariant + " broken after step " + std::to_string(at) + ":\n  " + v.detail +
                    "\nSteps from a fresh data folder (the window starts on '" + run.startedOn.toStdString() + "'):\n";
  out += DescribeSteps(std::vector<StepRecord>(steps.begin(), steps.begin() + static_cast<long>(std::min(at, steps.size()))))
             .toStdString();
  return out;
}

}  // namespace vm::test::machine
