#include "console/server/password_checks.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace zeb {
namespace {

// Addresses remembered with fewer than kAttempts wrong tries; beyond this
// many, those neither locked out nor under way are forgotten.
constexpr std::size_t kMaxAddresses = 4096;

}  // namespace

PasswordChecks::PasswordChecks(EventLoop& loop) : loop_(loop), alive_(std::make_shared<bool>(true)) {}

// The flag is cleared before the joins, so a verdict posted during them finds it false. Jobs still
// waiting are dropped without a call to done.
PasswordChecks::~PasswordChecks() {
  *alive_ = false;
  // A running check ends within its hash; its verdict, posted meanwhile, is
  // dropped by the flag.
  for (auto& [id, running] : running_)
    if (running.thread.joinable()) running.thread.join();
}

bool PasswordChecks::budget_allows(Budget& budget, SteadyTime now) {
  if (budget.in_flight == 0 && budget.failures > 0 && now >= budget.last_failure + kQuietSpell) {
    budget.failures = 0;
    budget.addresses.clear();
  }
  if (budget.failures + budget.in_flight < kFreeFailures) return true;
  // Pausing: one try at a time, once its pause is over.
  return budget.in_flight == 0 && now >= budget.next_allowed;
}

void PasswordChecks::check(const PasswordTry& who, PasswordCheck check, std::function<void(PasswordVerdict)> done) {
  const SteadyTime now = loop_.steady_now();
  auto known = tries_.find(who.address);
  if (known != tries_.end()) {
    Tries& tries = known->second;
    if (tries.failures >= kAttempts && now >= tries.locked_until) tries.failures = 0;
    if (tries.failures + tries.in_flight >= kAttempts) return done(PasswordVerdict::kLockedOut);
  }
  if (!who.this_pc) {
    if (!budget_allows(budgets_[who.prompt], now)) return done(PasswordVerdict::kLockedOut);
    if (running_.size() + waiting_others_.size() >= kMaxRunning + kMaxWaiting) return done(PasswordVerdict::kBusy);
    ++budgets_[who.prompt].in_flight;
  }
  ++tries_[who.address].in_flight;
  Job job{who, std::move(check), std::move(done)};
  auto& queue = who.this_pc ? waiting_pc_ : waiting_others_;
  queue.push_back(std::move(job));
  start_waiting();
}

void PasswordChecks::start_waiting() {
  // The PC's own checks first, so guessing from the network never starves it.
  while (running_.size() < kMaxRunning && !(waiting_pc_.empty() && waiting_others_.empty())) {
    auto& queue = waiting_pc_.empty() ? waiting_others_ : waiting_pc_;
    Job next = std::move(queue.front());
    queue.pop_front();
    start(std::move(next));
  }
}

void PasswordChecks::start(Job job) {
  const std::uint64_t id = next_id_++;
  Running& running = running_[id];
  running.job = std::move(job);
  try {
    // The worker copies the check and only passes this along; it is used on the loop, after the
    // flag is seen to be true.
    running.thread = std::thread([&loop = loop_, alive = alive_, check = running.job.check, id, this] {
      PasswordVerdict verdict = PasswordVerdict::kFailed;
      try {
        verdict = check() ? PasswordVerdict::kAccepted : PasswordVerdict::kRefused;
      } catch (...) {
        // Reported as kFailed: the page is told the check did not happen.
      }
      loop.post([alive, id, verdict, this] {
        if (*alive) finished(id, verdict);
      });
    });
  } catch (const std::system_error&) {
    // No thread to be had: the same as a check that failed.
    finished(id, PasswordVerdict::kFailed);
  }
}

void PasswordChecks::count_in_budget(const Job& job, PasswordVerdict verdict) {
  if (job.who.this_pc) return;
  Budget& budget = budgets_[job.who.prompt];
  --budget.in_flight;
  if (verdict != PasswordVerdict::kRefused) return;
  const SteadyTime now = loop_.steady_now();
  ++budget.failures;
  budget.last_failure = now;
  if (budget.addresses.size() < kMaxAddresses) budget.addresses.insert(job.who.address);
  const int beyond = budget.failures - kFreeFailures;
  if (beyond < 0) return;
  // 2 s, 4 s, 8 s ... up to the longest pause.
  Millis pause = kFirstPause;
  for (int i = 0; i < beyond && pause < kLongestPause; ++i) pause *= 2;
  budget.next_allowed = now + std::min(pause, kLongestPause);
  if (beyond == 0 && on_guessing)
    on_guessing(GuessingReport{job.who.prompt, budget.failures, budget.addresses.size()});
}

void PasswordChecks::finished(std::uint64_t id, PasswordVerdict verdict) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  Job job = std::move(it->second.job);
  if (it->second.thread.joinable()) it->second.thread.join();  // it has posted its last act
  running_.erase(it);

  Tries& tries = tries_[job.who.address];
  --tries.in_flight;
  if (verdict == PasswordVerdict::kAccepted) {
    tries.failures = 0;
  } else if (verdict == PasswordVerdict::kRefused) {
    if (++tries.failures >= kAttempts) tries.locked_until = loop_.steady_now() + kLockout;
  }
  if (tries.failures == 0 && tries.in_flight == 0) tries_.erase(job.who.address);
  if (tries_.size() > kMaxAddresses) forget_idle_addresses();
  count_in_budget(job, verdict);

  start_waiting();
  job.done(verdict);
}

void PasswordChecks::forget_idle_addresses() {
  const SteadyTime now = loop_.steady_now();
  std::erase_if(tries_, [now](const auto& entry) {
    const Tries& tries = entry.second;
    // An address with 4 failures and nothing in flight starts again from zero; one still locked
    // out is kept.
    return tries.in_flight == 0 && !(tries.failures >= kAttempts && now < tries.locked_until);
  });
}

Response NotAcceptedAnswer(PasswordVerdict verdict, Response wrong_password) {
  switch (verdict) {
    case PasswordVerdict::kRefused: return wrong_password;
    case PasswordVerdict::kLockedOut: return Response::error(429, "too many attempts, try again later");
    case PasswordVerdict::kBusy: return Response::error(503, "too many password checks at once, try again");
    // An accepted try would also get the 500, so callers handle acceptance first.
    case PasswordVerdict::kAccepted:
    case PasswordVerdict::kFailed: break;
  }
  return Response::error(500, "the password could not be checked");
}

}  // namespace zeb
