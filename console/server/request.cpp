/*
 * Translates method names to Method values and back through one table, and looks up a request's
 * headers and query parameters. Both translations scan kMethodNames, while changes_state keeps its
 * own list, so a new method has to be added in both places.
 */
#include "console/server/request.h"

#include <algorithm>
#include <cctype>

namespace zeb {
namespace {

struct MethodName {
  Method method;
  std::string_view name;
};
constexpr MethodName kMethodNames[] = {
    {Method::Get, "GET"},     {Method::Head, "HEAD"},     {Method::Post, "POST"},       {Method::Put, "PUT"},
    {Method::Patch, "PATCH"}, {Method::Delete, "DELETE"}, {Method::Options, "OPTIONS"},
};

}  // namespace

Method method_from_name(std::string_view name) {
  // Names match by exact case: "GET" gives Get, "get" gives Other.
  for (const auto& entry : kMethodNames)
    if (entry.name == name) return entry.method;
  return Method::Other;
}

std::string_view method_name(Method method) {
  for (const auto& entry : kMethodNames)
    if (entry.method == method) return entry.name;
  return "OTHER";
}

bool changes_state(Method method) {
  // Other counts as a change, so a name missing from the table, e.g. "PROPFIND", is treated like a
  // POST.
  return method == Method::Post || method == Method::Put || method == Method::Patch ||
         method == Method::Delete || method == Method::Other;
}

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::string> Request::header(std::string_view name) const {
  auto it = headers.find(name);
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

std::string Request::param(const std::string& name, const std::string& fallback) const {
  auto it = query.find(name);
  return it == query.end() ? fallback : it->second;
}

}  // namespace zeb
