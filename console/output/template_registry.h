// The template registry "Templates.ini" in the templates folder: one section
// per template, named by its description, with "file" (the path relative to
// the templates folder) and "type" ("messages", "votes", "photos", "flash",
// "chat"). LoadTemplateLists sorts the registrations into the console's
// pickers; nothing is cached between reads.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ini/ini_file.h"

namespace zeb {

// The contents of every picker the registry fills, each sorted
// alphabetically (letter case ignored).
struct TemplateLists {
  std::vector<std::string> MessageTemplateCombi;         // messages
  std::vector<std::string> QucickTemplateCombo;          // messages, photos
  std::vector<std::string> RemovetemplateCombo;          // all five types
  std::vector<std::string> VideoTemplateDropDown;        // messages, photos
  std::vector<std::string> VoteTemplatesComboBox;        // votes
  std::vector<std::string> PicMessageTemplatesComboBox;  // photos, flash
  std::vector<std::string> SlideShowTemplatesCombo;      // photos, flash
  std::vector<std::string> ChatTemplateCombi;            // chat

  nlohmann::json ToJson() const;
};

class TemplateRegistry {
 public:
  explicit TemplateRegistry(std::filesystem::path templates_ini) : ini_(std::move(templates_ini)) {}

  // Reads every section; a missing file gives empty lists. Each description
  // is listed once even when the file repeats a section.
  TemplateLists LoadTemplateLists() const;

  // The "file" of the section named description; empty when there is none.
  std::string Resolve(std::string_view description) const;

  // Writes [description] file=..., type=... (an existing section of that
  // name is overwritten key by key). Throws std::invalid_argument for a
  // description or file that cannot be an INI entry, FileError on write.
  void Register(std::string_view description, std::string_view file, std::string_view type) const;

  // Erases the whole section; the template file stays.
  void Remove(std::string_view description) const;

  const IniFile& ini() const { return ini_; }

 private:
  IniFile ini_;
};

}  // namespace zeb
