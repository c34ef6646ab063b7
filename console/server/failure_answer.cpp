#include "console/server/failure_answer.h"

#include <exception>
#include <stdexcept>

#include "common/db/database.h"
#include "common/files/file_io.h"
#include "common/program/refusal.h"

namespace zeb {
namespace {

// A store that failed: the operator sees its own words, the log keeps them.
FailureAnswer StoreFailed(const std::exception& failure) {
  return {Response::error(500, failure.what()), failure.what()};
}

}  // namespace

FailureAnswer AnswerToCurrentException() {
  try {
    throw;
  } catch (const Refusal& refusal) {
    return {Response::error(refusal.status(), refusal.what()), std::nullopt};
  } catch (const std::invalid_argument& bad) {
    return {Response::error(400, bad.what()), std::nullopt};
  } catch (const DatabaseError& failure) {
    return StoreFailed(failure);
  } catch (const FileError& failure) {
    return StoreFailed(failure);
  } catch (const std::exception& error) {
    return {Response::error(500, "internal error"), error.what()};
  } catch (...) {
    // Not a std::exception: still one failed request, not a failed server.
    return {Response::error(500, "internal error"), "unknown error"};
  }
}

}  // namespace zeb
