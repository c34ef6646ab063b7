// Escaping of outside text (guests' messages and screen names) for the two
// kinds of output the templates make: HTML pages and XML files. Operator-written
// template text is never passed through here. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

// Appends text with "&", "<", ">", the double quote and the apostrophe as
// entities. The apostrophe's "&#39;" keeps its semicolon: without it a digit
// after the apostrophe ("the '90s") would be read into the entity.
void AppendHtmlEscaped(std::string& out, std::string_view text);

// Appends text escaped for XML content and attributes; the apostrophe
// becomes "&#39;" and control characters XML forbids are dropped, so the
// file stays well-formed.
void AppendXmlEscaped(std::string& out, std::string_view text);

// Appends text as the value of a "&name=value&" variable: "&", "=", "%" and
// "+" as "%26", "%3D", "%25" and "%2B"; everything else as it stands.
void AppendVariableValue(std::string& out, std::string_view text);

std::string HtmlEscaped(std::string_view text);
std::string XmlEscaped(std::string_view text);

// Appends the HTML entity for c when it needs one (as AppendHtmlEscaped);
// false when c is an ordinary character, which the caller then copies.
inline bool AppendHtmlEntity(std::string& out, char c) {
  switch (c) {
    case '&': out.append("&amp;"); return true;
    case '<': out.append("&lt;"); return true;
    case '>': out.append("&gt;"); return true;
    case '"': out.append("&quot;"); return true;
    case '\'': out.append("&#39;"); return true;
    default: return false;
  }
}

}  // namespace zeb
