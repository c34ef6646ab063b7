/*
 * Turns a tag name from a template into a kind and an index. The full vocabulary is spelled out
 * once into a hash table, numbered and lettered names included, so a lookup is a single exact
 * match with no parsing of digits or suffixes. That also confines the index to the ranges
 * generated here, which callers can use to index their arrays.
 */
#include "console/output/tag_names.h"

#include <string>
#include <unordered_map>

#include "console/core/displayed_messages.h"

namespace zeb {
namespace {

// Together with std::equal_to<>, is_transparent lets find take a string_view directly, so a lookup
// builds no std::string. The stored strings are hashed as views too, so both sides agree.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using TagTable = std::unordered_map<std::string, TagCode, NameHash, std::equal_to<>>;

TagTable BuildTable() {
  TagTable table;
  const std::pair<const char*, TagKind> message_stems[] = {
      {"user", TagKind::User},
      {"xmluser", TagKind::XmlUser},
      {"msg", TagKind::Msg},
      {"xmlmsg", TagKind::XmlMsg},
      {"speechwrappertop", TagKind::SpeechWrapperTop},
      {"speechwrapperbottom", TagKind::SpeechWrapperBottom},
      {"gender", TagKind::Gender},
      {"xmlgender", TagKind::XmlGender},
      {"xmlgenderpath", TagKind::XmlGenderPath},
  };
  // Numbers start at 1 and carry no leading zeros: "msg7" becomes {Msg, 7}, while "msg0" and
  // "msg07" are not in the table.
  for (const auto& [stem, kind] : message_stems)
    for (int k = 1; k <= DisplayedMessages::kCapacity; ++k) table.emplace(stem + std::to_string(k), TagCode{kind, k});

  const std::pair<const char*, TagKind> singles[] = {
      {"zebnumber", TagKind::ZebNumber},
      {"sendmsg", TagKind::SendMsg},
      {"systemname", TagKind::SystemName},
      {"sendvotemsg", TagKind::SendVoteMsg},
      {"flashfile", TagKind::FlashFile},
      {"picturefile", TagKind::PictureFile},
      {"picturecaption", TagKind::PictureCaption},
      {"slideshowfile", TagKind::SlideShowFile},
      {"combiimagefile", TagKind::CombiImageFile},
      {"htmlimage", TagKind::HtmlImage},
      {"htmlslideshowimage", TagKind::HtmlSlideShowImage},
      {"htmlcombiimage", TagKind::HtmlCombiImage},
      {"thequestion", TagKind::TheQuestion},
      {"votingscale", TagKind::VotingScale},
      {"votesaray", TagKind::VotesAray},
      {"votesrowarray", TagKind::VotesRowArray},
  };
  // These have no number or letter, so their index is 0 and means nothing.
  for (const auto& [name, kind] : singles) table.emplace(name, TagCode{kind, 0});

  const std::pair<const char*, TagKind> letter_stems[] = {
      {"answer", TagKind::Answer},
      {"votepercent", TagKind::VotePercent},
      {"votepercentnum", TagKind::VotePercentNum},
  };
  // Letters count from 0, so "answerc" becomes {Answer, 2}. The stems "votepercent" and
  // "votepercentnum" cannot collide, because exactly one letter follows each.
  for (const auto& [stem, kind] : letter_stems)
    for (int letter = 0; letter < 26; ++letter)
      table.emplace(stem + std::string(1, static_cast<char>('a' + letter)), TagCode{kind, letter});
  // Vote pictures exist for a to d alone, index 0 to 3; "picturevoteimagee" is no tag.
  for (int letter = 0; letter < 4; ++letter) {
    const std::string suffix(1, static_cast<char>('a' + letter));
    table.emplace("picturevoteimage" + suffix, TagCode{TagKind::PictureVoteImage, letter});
    table.emplace("xmlpicturevoteimage" + suffix, TagCode{TagKind::XmlPictureVoteImage, letter});
  }
  return table;
}

}  // namespace

std::optional<TagCode> FindTag(std::string_view name) {
  // Built at the first call. The language makes that initialisation happen once even when threads
  // race for it, and afterwards the table is only read.
  static const TagTable table = BuildTable();
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace zeb
