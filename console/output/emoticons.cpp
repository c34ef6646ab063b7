/*
 * Walks the text once from left to right; at each position it either swaps a matching code for an
 * image tag or copies one character. Both public functions share this loop, and a compile-time
 * flag decides whether copied characters are escaped for HTML.
 */
#include "console/output/emoticons.h"

#include <array>

#include "console/output/text_escaping.h"

namespace zeb {
namespace {

struct Emoticon {
  std::string_view code;
  std::string_view picture;
};

// In priority order: where two codes could start at one place the earlier
// one wins, as it would when each code is replaced in turn.
constexpr std::array<Emoticon, 26> kEmoticons{{
    {":)", "happy.png"},       {":-)", "happy.png"},       {":D", "veryhappy.png"},  {":-D", "veryhappy.png"},
    {":>", "veryhappy.png"},   {":o", "surprised.png"},    {":-o", "surprised.png"}, {":p", "tongue.png"},
    {":-p", "tongue.png"},     {";)", "wink.png"},         {";-)", "wink.png"},      {":(", "sad.png"},
    {":-(", "sad.png"},        {":-@", "angry.png"},       {":@", "angry.png"},      {":'(", "crying.png"},
    {":-S", "confused.png"},   {":S", "confused.png"},     {":-$", "embarrassed.png"}, {":$", "embarrassed.png"},
    {":-*", "kiss.png"},       {":*", "kiss.png"},         {"8-)", "shades.png"},    {"8)", "shades.png"},
    {"B-)", "shades.png"},     {"B)", "shades.png"},
}};

// Changes ASCII letters only and ignores the locale, so the bytes of UTF-8 characters pass through
// untouched.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Every code starts with one of these.
bool MayStartCode(char c) { return c == ':' || c == ';' || c == '8' || c == 'B' || c == 'b'; }

// REQUIRES: at < text.size(). The result points into the constant table, so it stays valid; null
// means no code starts here. For ":-d" the entry ":-)" fails at its third character and ":-D"
// matches.
const Emoticon* CodeAt(std::string_view text, std::size_t at) {
  if (!MayStartCode(text[at])) return nullptr;
  for (const Emoticon& e : kEmoticons) {
    // Too little text left for this code; a shorter one further down may still fit.
    if (text.size() - at < e.code.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < e.code.size() && same; ++i) same = Lower(text[at + i]) == Lower(e.code[i]);
    if (same) return &e;
  }
  return nullptr;
}

void AppendPicture(std::string& out, std::string_view folder, std::string_view picture) {
  out.append("<img src=\"").append(folder).append(picture).append("\" align=\"absmiddle\">");
}

template <bool kEscape>
void AppendReplaced(std::string& out, std::string_view text, std::string_view folder) {
  for (std::size_t i = 0; i < text.size();) {
    if (const Emoticon* e = CodeAt(text, i)) {
      AppendPicture(out, folder, e->picture);
      // Skips the whole code, 3 characters for ":-)", so its tail is not matched or copied again.
      i += e->code.size();
      continue;
    }
    // AppendHtmlEntity returns false for a character it did not write, which is then copied as it
    // is. Without kEscape it is not called at all.
    if (!kEscape || !AppendHtmlEntity(out, text[i])) out.push_back(text[i]);
    ++i;
  }
}

}  // namespace

std::string ReplaceEmoticons(std::string_view text, std::string_view emoticons_folder) {
  std::string out;
  out.reserve(text.size() + 32);
  AppendReplaced<false>(out, text, emoticons_folder);
  return out;
}

void AppendMessageHtml(std::string& out, std::string_view raw_text, std::string_view emoticons_folder) {
  AppendReplaced<true>(out, raw_text, emoticons_folder);
}

}  // namespace zeb
