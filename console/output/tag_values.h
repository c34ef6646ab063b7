// The values the template tags read, gathered for one expansion, and the
// provider interfaces through which other subsystems supply theirs: the
// voting subsystem implements VoteTagSource (console/core/vote_display.h);
// the picture and slideshow subsystems set PictureFields through the output
// driver. Until a provider exists the tags give empty texts, zero and false.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/core/displayed_messages.h"
#include "console/core/vote_display.h"
#include "console/output/html_tags.h"

namespace zeb {

// The picture display fields (files as full paths, "\" or "/" separators).
struct PictureFields {
  std::string PictureFile;
  std::string FlashFile;
  std::string PictureCaption;  // cleared after every render
  std::string SlideShowFile;
  std::string CombiImageFile;
  std::string PictureMessageFile;
};

// The three picture snippets the "html...image" tags give.
struct PictureSnippets {
  std::string image;            // for PictureMessageFile
  std::string slideshow_image;  // for SlideShowFile
  std::string combi_image;      // for CombiImageFile
};

// Everything one expansion reads. Paths are already in the form the output
// needs (addresses for the output page, forward-slash paths for players'
// files). The referenced objects must outlive the expansion.
struct TagInputs {
  const DisplayedMessages* messages = nullptr;
  int display_count = 0;  // N

  std::string_view venue_number;
  std::string_view message_text;
  std::string_view vote_text;
  std::string_view system_name;
  std::string_view operator_name;
  std::string_view operator_icon;
  std::string_view chat_icon;
  std::string_view chat_system_name;
  bool chat_active = false;

  const HtmlTags* wrappers = nullptr;
  std::string emoticons_folder;  // E, ending in "/"

  // Picture fields in output form, and the snippets.
  std::string picture_file, flash_file, picture_caption, slideshow_file, combi_image_file;
  PictureSnippets snippets;
  std::array<std::string, 4> vote_pictures;  // PicA to PicD in output form

  VoteTagSource* votes = nullptr;  // null: empty vote values

  // For a "&name=value&" variables file: each tag's text is a value, so the
  // characters that file's readers decode ("&", "=", "%", "+") are
  // percent-encoded in it and the reader gets the text back.
  bool variable_values = false;
};

}  // namespace zeb
