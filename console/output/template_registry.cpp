/*
 * Reads and writes the registrations in the INI file and sorts them into the picker lists. Loading
 * makes one pass over the sections, puts each description into a group for its type, then joins
 * and sorts groups for each picker. The methods are const because they change the file and not the
 * object.
 */
#include "console/output/template_registry.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zeb {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void SortIgnoringCase(std::vector<std::string>& list) {
  // Lower case serves only the comparison; the descriptions keep their own spelling in the list.
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
}

}  // namespace

nlohmann::json TemplateLists::ToJson() const {
  // The keys are part of the answer of GET /api/templates, so renaming one changes what its
  // clients receive.
  return {{"MessageTemplateCombi", MessageTemplateCombi},
          {"QucickTemplateCombo", QucickTemplateCombo},
          {"RemovetemplateCombo", RemovetemplateCombo},
          {"VideoTemplateDropDown", VideoTemplateDropDown},
          {"VoteTemplatesComboBox", VoteTemplatesComboBox},
          {"PicMessageTemplatesComboBox", PicMessageTemplatesComboBox},
          {"SlideShowTemplatesCombo", SlideShowTemplatesCombo},
          {"ChatTemplateCombi", ChatTemplateCombi}};
}

TemplateLists TemplateRegistry::LoadTemplateLists() const {
  std::vector<std::string> messages, votes, photos, flash, chat;
  std::set<std::string> seen;  // lower case: the INI file's sections ignore case
  for (const std::string& description : ini_.sections()) {
    // The first spelling wins: with [Wall] and a later [wall], only "Wall" is listed.
    if (!seen.insert(Lower(description)).second) continue;
    // Types are compared exactly, so "Messages" or an unknown type puts the section in no list,
    // though Resolve still finds its file.
    const std::string type = ini_.read_string(description, "type", "");
    if (type == "messages") messages.push_back(description);
    else if (type == "votes") votes.push_back(description);
    else if (type == "photos") photos.push_back(description);
    else if (type == "flash") flash.push_back(description);
    else if (type == "chat") chat.push_back(description);
  }
  // Takes pointers because an initializer_list of vectors would copy each one. Sorting after
  // joining mixes the groups: messages Wall and Deleted with photo album give album, Deleted,
  // Wall.
  auto join = [](std::initializer_list<const std::vector<std::string>*> parts) {
    std::vector<std::string> list;
    for (const auto* part : parts) list.insert(list.end(), part->begin(), part->end());
    SortIgnoringCase(list);
    return list;
  };
  return TemplateLists{
      .MessageTemplateCombi = join({&messages}),
      .QucickTemplateCombo = join({&messages, &photos}),
      .RemovetemplateCombo = join({&messages, &votes, &photos, &flash, &chat}),
      .VideoTemplateDropDown = join({&messages, &photos}),
      .VoteTemplatesComboBox = join({&votes}),
      .PicMessageTemplatesComboBox = join({&photos, &flash}),
      .SlideShowTemplatesCombo = join({&photos, &flash}),
      .ChatTemplateCombi = join({&chat}),
  };
}

std::string TemplateRegistry::Resolve(std::string_view description) const {
  if (description.empty()) return {};
  return ini_.read_string(description, "file", "");
}

void TemplateRegistry::Register(std::string_view description, std::string_view file, std::string_view type) const {
  // Checked before the first write, so a description or file that is refused leaves the registry
  // untouched.
  CheckIniEntry(description, "file", file);
  ini_.write(description, "file", file);
  ini_.write(description, "type", type);
}

void TemplateRegistry::Remove(std::string_view description) const { ini_.erase_section(description); }

}  // namespace zeb
