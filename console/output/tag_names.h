// The tag vocabulary of the templates: every listed tag name, exactly as
// spelled (lower case), mapped to what it shows. Message tags carry their
// entry number k (1 to 200), letter tags their answer (0 for A to 25 for Z).
// A name not in the table is not a tag and shows nothing. Immutable; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace zeb {

enum class TagKind {
  // Message tags, index = entry k.
  User, XmlUser, Msg, XmlMsg, SpeechWrapperTop, SpeechWrapperBottom, Gender, XmlGender, XmlGenderPath,
  // Screen and picture tags.
  ZebNumber, SendMsg, SystemName, SendVoteMsg, FlashFile, PictureFile, PictureCaption, SlideShowFile,
  CombiImageFile, HtmlImage, HtmlSlideShowImage, HtmlCombiImage,
  // Vote tags, index = answer letter for the lettered ones.
  TheQuestion, Answer, VotingScale, VotesAray, VotesRowArray, VotePercent, VotePercentNum, PictureVoteImage,
  XmlPictureVoteImage,
};

struct TagCode {
  TagKind kind;
  int index = 0;
};

std::optional<TagCode> FindTag(std::string_view name);

}  // namespace zeb
