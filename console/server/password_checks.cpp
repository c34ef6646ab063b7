/*
 * Runs password checks on worker threads while the counts and the queue are touched only on the
 * loop thread. check() answers a locked-out address or a full queue at once; otherwise it counts
 * the try and starts or queues the job. The worker posts its verdict to the loop, where finished()
 * updates the count, starts waiting jobs and calls done.
 */
#include "console/server/password_checks.h"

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

void PasswordChecks::check(const std::string& address, PasswordCheck check,
                           std::function<void(PasswordVerdict)> done) {
  const SteadyTime now = loop_.steady_now();
  auto known = tries_.find(address);
  if (known != tries_.end()) {
    Tries& tries = known->second;
    // An expired lock-out is cleared by the next try, which gives the address a full set of tries
    // again.
    if (tries.failures >= kAttempts && now >= tries.locked_until) tries.failures = 0;
    // With 3 failures and 2 checks under way the sum is 5, so a sixth try is turned away before
    // any verdict is in.
    if (tries.failures + tries.in_flight >= kAttempts) return done(PasswordVerdict::kLockedOut);
  }
  if (pending() >= kMaxRunning + kMaxWaiting) return done(PasswordVerdict::kBusy);
  // Counted only once admitted, and before start(), which calls finished() directly when no thread
  // can be made; finished() takes the count back.
  ++tries_[address].in_flight;
  Job job{address, std::move(check), std::move(done)};
  if (running_.size() < kMaxRunning)
    start(std::move(job));
  else
    waiting_.push_back(std::move(job));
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

void PasswordChecks::finished(std::uint64_t id, PasswordVerdict verdict) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  Job job = std::move(it->second.job);
  if (it->second.thread.joinable()) it->second.thread.join();  // it has posted its last act
  running_.erase(it);

  // The entry still exists, because an address with a check in flight is never erased.
  Tries& tries = tries_[job.address];
  --tries.in_flight;
  if (verdict == PasswordVerdict::kAccepted) {
    tries.failures = 0;
  } else if (verdict == PasswordVerdict::kRefused) {
    // The fifth refusal starts the lock-out; kFailed leaves the count as it was.
    if (++tries.failures >= kAttempts) tries.locked_until = loop_.steady_now() + kLockout;
  }
  if (tries.failures == 0 && tries.in_flight == 0) tries_.erase(job.address);
  if (tries_.size() > kMaxAddresses) forget_idle_addresses();

  // Waiting jobs were counted in check(), so they are only started here.
  while (!waiting_.empty() && running_.size() < kMaxRunning) {
    Job next = std::move(waiting_.front());
    waiting_.pop_front();
    start(std::move(next));
  }
  // Runs last, so a new check() made from inside done sees this try already settled.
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
