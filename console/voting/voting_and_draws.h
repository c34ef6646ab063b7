// The voting and prize draw subsystem as the composition root builds it:
// vote setup, casting and results (Voting) and the winner draws
// (WinnerDraws) over one random source.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <memory>

#include "console/core/console_context.h"
#include "common/random/random_source.h"
#include "console/voting/voting.h"
#include "console/voting/winner_draws.h"

namespace zeb {

class VotingAndDraws {
 public:
  explicit VotingAndDraws(ConsoleContext& ctx,
                          std::unique_ptr<RandomSource> random = std::make_unique<SodiumRandomSource>())
      : ctx(ctx), random_(std::move(random)), voting(ctx), draws(ctx, *random_) {}
  VotingAndDraws(const VotingAndDraws&) = delete;
  VotingAndDraws& operator=(const VotingAndDraws&) = delete;

  ConsoleContext& ctx;

 private:
  std::unique_ptr<RandomSource> random_;

 public:
  Voting voting;
  WinnerDraws draws;
};

}  // namespace zeb
