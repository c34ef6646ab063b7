// riraZEZA replies: ActiveTags, the tag words the intake matches whole texts
// against; ReplyToTag, which answers a guest who texted one; and
// TagSentList, every (number, tag) answered since the console started, so a
// number gets each tag's reply once per run (every time in TestMode).
//
// A tag stops when its reply limit is reached; a chance tag lets a sender
// win with a chance of 51 in 100 while its win limit allows, and sends the
// others its no-win text. Replies go through the outgoing SMS queue. While
// the tag editor adds or edits a row, no tag answers and the list is not
// rebuilt. Pages are told of every change under the topic "tags".
//
// REQUIRES: loop thread; ctx and random outlive it.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/random/random_source.h"
#include "console/core/console_context.h"

namespace zeb {

struct TagRow;

enum class TagOutcome {
  kReplied,          // a reply is queued
  kAlreadyAnswered,  // this number has had this tag's reply in this run
  kLimitReached,     // the tag has sent all the replies it may
  kNotAnswered,      // the editor is busy, or the tag is not active
  kFailed,           // the tag's row has gone; logged
};

struct TagSent {
  std::string number;  // stored form
  std::string tag;
};

class TagReplies {
 public:
  TagReplies(ConsoleContext& ctx, RandomSource& random);
  TagReplies(const TagReplies&) = delete;
  TagReplies& operator=(const TagReplies&) = delete;

  // Rebuilds ActiveTags from the table unless the editor is busy, and hands
  // the list to the listener. Throws DatabaseError.
  void LoadActiveTags();
  const std::vector<std::string>& ActiveTags() const { return active_tags_; }
  // The intake's copy of ActiveTags follows through this.
  void set_active_tags_listener(std::function<void(const std::vector<std::string>&)> listener) {
    listener_ = std::move(listener);
  }

  // One SMS whose whole text is the active tag word tag. stored_number: the
  // sender in stored form. Throws DatabaseError when the table cannot be read.
  TagOutcome ReplyToTag(const std::string& stored_number, const std::string& tag);

  const std::vector<TagSent>& TagSentList() const { return sent_list_; }

  // The tag editor is adding or editing a row.
  bool table_editing() const { return table_editing_; }
  void set_table_editing(bool editing) { table_editing_ = editing; }

 private:
  bool Wins(const TagRow& row);

  ConsoleContext& ctx_;
  RandomSource& random_;
  std::vector<std::string> active_tags_;
  std::function<void(const std::vector<std::string>&)> listener_;
  std::vector<TagSent> sent_list_;
  std::set<std::pair<std::string, std::string>> answered_;
  bool table_editing_ = false;
};

}  // namespace zeb
