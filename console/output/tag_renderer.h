// The template producer: turns a template text into output text by replacing
// every tag "<#name params>" with the tag's text (see tag_names.h for the
// vocabulary). One pass over the text; a tag's text is not scanned again.
// Unlisted names, and names in another letter case, give empty text; a "<"
// not followed by "#", and a "<#" with no closing ">", are copied unchanged.
//
// Guests' texts (screen names, messages) are escaped for the output: HTML in
// the plain tags, XML in the "xml..." tags. Operator settings and template
// fragments are put in as they stand.
//
// A TagRenderer serves one expansion: the values it reads are those of its
// TagInputs at the moment each tag is resolved. REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/output/tag_values.h"

namespace zeb {

class TagRenderer {
 public:
  explicit TagRenderer(const TagInputs& inputs) : in_(inputs) {}
  TagRenderer(const TagRenderer&) = delete;
  TagRenderer& operator=(const TagRenderer&) = delete;

  // Expands a template given as text.
  std::string MSGProducer(std::string_view template_text);
  // Expands a template file read as UTF-8 text; a missing file gives empty
  // text. Throws FileError when it exists but cannot be read.
  std::string MSGProducerFromFile(const std::filesystem::path& template_file);

  // The text of one tag by its name (empty for unlisted names).
  std::string MSGProducerHTMLTag(std::string_view tag_name);
  void AppendTag(std::string& out, std::string_view tag_name);

 private:
  const TMessages* Entry(int k) const;
  bool ChatStyle(const TMessages& m) const;
  void AppendUser(std::string& out, const TMessages& m) const;
  void AppendGender(std::string& out, const TMessages& m, bool path) const;
  const VoteTagValues& Votes();

  const TagInputs& in_;
  std::optional<VoteTagValues> votes_;
};

// The chat prefix of a message in chat style: the chat picture, then a blank.
std::string ChatPrefix(std::string_view emoticons_folder);

}  // namespace zeb
