// The emoticon pictures of screen messages: each code (":)", ";-)", "B)", ...)
// becomes an <img> of its picture in the emoticons folder. Codes are matched
// without regard to letter case in the screen's fixed priority order, in one
// pass over the text. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

// text in, text out: every emoticon code replaced by
// <img src="E + picture" align="absmiddle">, everything else copied.
// emoticons_folder (E) ends in "/".
std::string ReplaceEmoticons(std::string_view text, std::string_view emoticons_folder);

// What the "msg" tags show for a guest's raw text: the text escaped for HTML
// (apostrophes as "&#39;"), with the emoticon pictures put in. The codes are
// matched on the raw text, so ":>" still finds its picture.
void AppendMessageHtml(std::string& out, std::string_view raw_text, std::string_view emoticons_folder);

}  // namespace zeb
