// The one mapping from what a route handler throws to the page's answer.
// HttpServer answers every handler's throw (and a later answer's start) with
// it, so a routes file lets a subsystem's exception go and adds no catch of
// its own unless it answers with more than the text (a state beside it) or
// turns a failure into a refusal with another status. Plain function; the
// thread that serves the request.
//
//   Refusal (HttpError too)    its status, {"error": its text}
//   std::invalid_argument      400, its text: a value the request brought
//                              that a list or settings file cannot hold
//   DatabaseError, FileError   500, its text, logged: a store that failed
//   anything else              500 "internal error", logged
#pragma once

#include <optional>
#include <string>

#include "console/server/response.h"

namespace zeb {

struct FailureAnswer {
  Response response;
  // What the error log gets after the request's name; nullopt when the
  // answer is about the request itself.
  std::optional<std::string> log_text;
};

// REQUIRES: called inside a catch block; answers the exception being handled.
FailureAnswer AnswerToCurrentException();

}  // namespace zeb
