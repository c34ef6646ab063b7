/*
 * Draws uniform numbers from libsodium, which the constructor starts before a draw can be made.
 */
#include "common/random/random_source.h"

#include <sodium.h>

#include <stdexcept>

namespace zeb {

SodiumRandomSource::SodiumRandomSource() {
  // A result of 1 means already started, which is fine for a second source.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::uint32_t SodiumRandomSource::Uniform(std::uint32_t upper_bound) { return randombytes_uniform(upper_bound); }

}  // namespace zeb
