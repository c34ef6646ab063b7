// Where the console takes its chance from: the prize draws' codes and picks,
// the keyword campaigns' chance wins. The console uses libsodium's generator, so
// a code cannot be worked out from the time of the draw; tests give a
// scripted source.
//
// REQUIRES: loop thread.
#pragma once

#include <cstdint>

namespace zeb {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A whole number from 0 to upper_bound - 1, every value equally likely.
  // REQUIRES: upper_bound > 0.
  virtual std::uint32_t Uniform(std::uint32_t upper_bound) = 0;
};

// libsodium's randombytes_uniform. Throws std::runtime_error when libsodium
// cannot start.
class SodiumRandomSource final : public RandomSource {
 public:
  SodiumRandomSource();
  std::uint32_t Uniform(std::uint32_t upper_bound) override;
};

}  // namespace zeb
