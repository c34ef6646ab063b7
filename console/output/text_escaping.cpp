/*
 * Escapes text in a single pass, character by character, for HTML, XML and variable values.
 * Because the output is never scanned again, the "&" or "%" of a replacement is not escaped twice.
 */
#include "console/output/text_escaping.h"

namespace zeb {

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (char c : text)
    if (!AppendHtmlEntity(out, c)) out.push_back(c);
}

void AppendXmlEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': out.append("&quot;"); break;
      case '\'': out.append("&#39;"); break;
      default:
        // Control characters other than tab and line ends are not allowed in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out.push_back(c);
    }
  }
}

// "50% & up" becomes "50%25 %26 up"; spaces stay as they are.
void AppendVariableValue(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out.append("%26"); break;
      case '=': out.append("%3D"); break;
      case '%': out.append("%25"); break;
      case '+': out.append("%2B"); break;
      default: out.push_back(c);
    }
  }
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  // Leaves room for a few entities; longer results simply grow the string.
  out.reserve(text.size() + 8);
  AppendHtmlEscaped(out, text);
  return out;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  AppendXmlEscaped(out, text);
  return out;
}

}  // namespace zeb
