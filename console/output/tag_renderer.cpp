/*
 * Fills templates by replacing tags of the form <#name> with values from the renderer's input,
 * in_. The text is scanned once from left to right: stretches between tags are copied as they are,
 * and each name goes to AppendTag, which looks it up and appends its value. Message tags draw on
 * the displayed entries, vote tags on figures fetched once and kept, and the others on ready-made
 * texts. A tag that is unknown or has nothing to show vanishes from the page.
 */
#include "console/output/tag_renderer.h"

#include <cstdio>
#include <cstring>

#include "common/files/file_io.h"
#include "console/output/emoticons.h"
#include "console/output/tag_names.h"
#include "console/output/text_escaping.h"

namespace zeb {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Without leading and trailing blanks and control characters.
std::string_view Trimmed(std::string_view text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Only the first argument is folded, and only for A to Z, so the second must be given in lower
// case.
bool EqualsLowerCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// Rounds to a whole number without a decimal point: 33.33 gives "33" and 66.67 gives "67".
void AppendPercent(std::string& out, double value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%.0f", value);
  if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
}

void AppendPicture(std::string& out, std::string_view folder, std::string_view picture, std::string_view close) {
  out.append("<img src=\"").append(folder).append(picture).append("\"").append(close);
}

}  // namespace

std::string ChatPrefix(std::string_view emoticons_folder) {
  std::string out;
  AppendPicture(out, emoticons_folder, "chat1.png", " align=\"left\" > ");
  return out;
}

// "copied" marks how far the input has been dealt with. In "Hi <#msg1>!" the tag starts at 3 and
// closes at 9, so "Hi " is copied, the value of msg1 appended and "copied" set to 10, which leaves
// "!" for the final append.
std::string TagRenderer::MSGProducer(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::size_t copied = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    // An ordinary "<" is plain text. "copied" does not move, so it goes out with the next stretch.
    if (at + 1 >= text.size() || text[at + 1] != '#') continue;
    const std::size_t close = text.find('>', at + 2);
    // With no ">" left, no later tag could be closed either, so the rest is copied unchanged.
    if (close == std::string_view::npos) break;
    // The name stops at the first character that cannot belong to one, and the remainder up to ">"
    // is dropped: <#msg1 x=2> is read as msg1.
    std::size_t name_end = at + 2;
    while (name_end < close && IsNameChar(text[name_end])) ++name_end;
    out.append(text.substr(copied, at - copied));
    const std::string_view name = text.substr(at + 2, name_end - at - 2);
    // In this mode the value is collected on its own first, because AppendVariableValue has to
    // work on the value and not on the page built so far.
    if (in_.variable_values) {
      std::string value;
      AppendTag(value, name);
      AppendVariableValue(out, value);
    } else {
      AppendTag(out, name);
    }
    copied = close + 1;
    // The search resumes behind the tag in the template, never in the inserted value, so a message
    // that itself contains "<#msg2>" is not expanded.
    at = close;
  }
  out.append(text.substr(copied));
  return out;
}

// A template that does not exist renders as an empty text, the same result as an empty file.
std::string TagRenderer::MSGProducerFromFile(const std::filesystem::path& template_file) {
  const auto text = ReadFileIfExists(template_file);
  return text ? MSGProducer(*text) : std::string();
}

// Gives the bare value for a name without its brackets; the variable_values setting plays no part
// here.
std::string TagRenderer::MSGProducerHTMLTag(std::string_view tag_name) {
  std::string out;
  AppendTag(out, tag_name);
  return out;
}

// Entries count from 1. One beyond display_count yields null even if the store holds it, and that
// is how the tags of unused rows stay empty.
const TMessages* TagRenderer::Entry(int k) const {
  if (!in_.messages || k > in_.display_count) return nullptr;
  return &in_.messages->entry(k);
}

bool TagRenderer::ChatStyle(const TMessages& m) const {
  return in_.chat_active && !m.Number.empty() && m.ActiveChatUser;
}

// In chat style a user with a chosen name also shows the label made from the id: "Sam" with id 12
// becomes "Sam (USER12)". Someone still named "USER12" is shown once, without brackets.
void TagRenderer::AppendUser(std::string& out, const TMessages& m) const {
  AppendHtmlEscaped(out, m.User);
  if (!ChatStyle(m)) return;
  const std::string user_label = "USER" + m.UserID;
  if (m.User == user_label) return;
  out.append(" (");
  AppendHtmlEscaped(out, user_label);
  out.append(")");
}

// The icon rules: gender first, then the operator's and the chat system's
// own icons, which win whatever the gender.
void TagRenderer::AppendGender(std::string& out, const TMessages& m, bool path) const {
  // The image tag and the bare file path are built side by side, and "path" picks one at the end,
  // so both tags follow the same rules.
  const std::string_view e = in_.emoticons_folder;
  std::string html, file;
  const bool chat = ChatStyle(m);
  if (EqualsLowerCase(m.Gender, "male") || EqualsLowerCase(m.Gender, "female")) {
    // The gender is known to be one of the two words here, in whatever case, so its length tells
    // them apart: "male" has 4 letters.
    const bool male = m.Gender.size() == 4;
    const std::string_view picture = male ? "male.png" : "female.png";
    if (chat) html = ChatPrefix(e) + " ";
    AppendPicture(html, e, picture, male ? "  > " : " > ");
    file.append(e).append(picture);
  } else if (m.Gender.empty()) {
    // With no gender given, the path falls back to a blank picture, while the HTML stays empty
    // outside chat style. Any other gender text leaves both empty.
    file.append(e).append("blankgender.gif");
    if (chat) html = ChatPrefix(e);
  }
  // Without the test for an empty name, a message with no user would match an operator who has
  // none set and get that icon.
  if (!in_.operator_name.empty() && m.User == in_.operator_name) {
    html.clear();
    AppendPicture(html, e, in_.operator_icon, " > ");
    file.assign(e).append(in_.operator_icon);
  }
  // Comes after the operator's rule and starts the HTML afresh, so the chat system's icon wins if
  // both names are the same.
  if (!in_.chat_system_name.empty() && m.User == in_.chat_system_name) {
    html.clear();
    AppendPicture(html, e, in_.chat_icon, "  > ");
    file.assign(e).append(in_.chat_icon);
  }
  out.append(path ? file : html);
}

// Asked for at the first vote tag and then kept, so all vote tags from this renderer show the same
// count even if votes arrive meanwhile. Without a vote source the values are the defaults.
const VoteTagValues& TagRenderer::Votes() {
  if (!votes_) votes_ = in_.votes ? in_.votes->CurrentVoteValues() : VoteTagValues{};
  return *votes_;
}

void TagRenderer::AppendTag(std::string& out, std::string_view tag_name) {
  const auto tag = FindTag(tag_name);
  if (!tag) return;
  const int i = tag->index;
  switch (tag->kind) {
    case TagKind::User:
    case TagKind::XmlUser:
    case TagKind::Msg:
    case TagKind::XmlMsg:
    case TagKind::SpeechWrapperTop:
    case TagKind::SpeechWrapperBottom:
    case TagKind::Gender:
    case TagKind::XmlGender:
    case TagKind::XmlGenderPath: {
      const TMessages* m = Entry(i);
      // A row beyond those on display adds nothing, so a template may hold more rows than there
      // are messages.
      if (!m) return;
      switch (tag->kind) {
        case TagKind::User: AppendUser(out, *m); break;
        case TagKind::XmlUser: AppendXmlEscaped(out, m->User); break;
        case TagKind::Msg: AppendMessageHtml(out, m->Msg, in_.emoticons_folder); break;
        case TagKind::XmlMsg: AppendXmlEscaped(out, m->Msg); break;
        case TagKind::SpeechWrapperTop:
        case TagKind::SpeechWrapperBottom:
          // An empty message gets no bubble. Top and bottom test the same entry, so an opened
          // wrapper is closed by its own pair: tracker 0 takes the first, 1 the second, and other
          // values take none.
          if (!m->Msg.empty() && in_.wrappers) {
            const bool top = tag->kind == TagKind::SpeechWrapperTop;
            const HtmlTags& w = *in_.wrappers;
            if (m->BubbleTracker == 0) out.append(top ? w.SpeechWrapperTop1 : w.SpeechWrapperBottom1);
            else if (m->BubbleTracker == 1) out.append(top ? w.SpeechWrapperTop2 : w.SpeechWrapperBottom2);
          }
          break;
        case TagKind::Gender: AppendGender(out, *m, false); break;
        case TagKind::XmlGender:
          if (EqualsLowerCase(m->Gender, "male")) out.append("MALE");
          else if (EqualsLowerCase(m->Gender, "female")) out.append("FEMALE");
          break;
        case TagKind::XmlGenderPath: AppendGender(out, *m, true); break;
        default: break;
      }
      return;
    }
    case TagKind::ZebNumber: out.append(Trimmed(in_.venue_number)); return;
    case TagKind::SendMsg: out.append(Trimmed(in_.message_text)).append(" ").append(in_.venue_number); return;
    case TagKind::SystemName: out.append(in_.system_name); return;
    case TagKind::SendVoteMsg: out.append(Trimmed(in_.vote_text)).append(" ").append(in_.venue_number); return;
    case TagKind::FlashFile: out.append(in_.flash_file); return;
    case TagKind::PictureFile: out.append(in_.picture_file); return;
    case TagKind::PictureCaption: out.append(in_.picture_caption); return;
    case TagKind::SlideShowFile: out.append(in_.slideshow_file); return;
    case TagKind::CombiImageFile: out.append(in_.combi_image_file); return;
    case TagKind::HtmlImage: out.append(in_.snippets.image); return;
    case TagKind::HtmlSlideShowImage: out.append(in_.snippets.slideshow_image); return;
    case TagKind::HtmlCombiImage: out.append(in_.snippets.combi_image); return;
    case TagKind::TheQuestion: out.append(Votes().VoteQuestion); return;
    // The index comes from the tag table, where answer letters run from 0 to 25.
    case TagKind::Answer: out.append(Votes().AnswerLabels[i]); return;
    case TagKind::VotingScale: out.append(Votes().VoteTotalText); return;
    case TagKind::VotesAray: out.append(Votes().AnswerArray); return;
    case TagKind::VotesRowArray: {
      const VoteTagValues& v = Votes();
      // While results are hidden, a single zero row is written, which gives away neither the
      // scores nor the number of answers.
      if (!v.VoteResultsShown) {
        out.append("q.addRow(0)");
        return;
      }
      for (int letter = 0; letter < 26; ++letter) {
        // Letters not in use get no row. With A at 40 and C at 60 the output is q.addRow(40); and
        // q.addRow(60); on two lines.
        if (!v.AnswerInUse[letter]) continue;
        out.append("q.addRow(");
        AppendPercent(out, v.VoteScores[letter]);
        out.append(");\r\n");
      }
      return;
    }
    case TagKind::VotePercent:
    case TagKind::VotePercentNum: {
      const VoteTagValues& v = Votes();
      // Hidden results read as 0, so the page shows "0%" or "0" depending on the tag.
      if (v.VoteResultsShown) AppendPercent(out, v.VoteScores[i]);
      else out.append("0");
      if (tag->kind == TagKind::VotePercent) out.append("%");
      return;
    }
    case TagKind::PictureVoteImage: out.append(in_.vote_pictures[i]); return;
    case TagKind::XmlPictureVoteImage:
      // Unlike the plain tag above, the XML one falls back to the blank picture when the answer
      // has none.
      if (in_.vote_pictures[i].empty()) out.append(in_.emoticons_folder).append("blankgender.gif");
      else out.append(in_.vote_pictures[i]);
      return;
  }
}

}  // namespace zeb
