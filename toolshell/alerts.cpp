/*
 * Keeps a bounded queue of numbered messages and turns it into JSON for the page.
 */
#include "toolshell/alerts.h"

namespace zeb {
namespace {

const char* KindName(Alerts::Kind kind) {
  switch (kind) {
    case Alerts::Kind::Information: return "information";
    case Alerts::Kind::Warning: return "warning";
    case Alerts::Kind::Error: return "error";
  }
  return "information";
}

}  // namespace

void Alerts::Add(Kind kind, std::string title, std::string text) {
  // Numbers keep rising when old alerts are dropped: the 51st gets id 51 and pushes out id 1, so
  // an id is not used twice.
  alerts_.push_back({next_id_++, kind, std::move(title), std::move(text)});
  while (alerts_.size() > kKept) alerts_.pop_front();
}

nlohmann::json Alerts::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Alert& alert : alerts_) {
    list.push_back({{"id", alert.id}, {"kind", KindName(alert.kind)}, {"title", alert.title}, {"text", alert.text}});
  }
  return list;
}

}  // namespace zeb
