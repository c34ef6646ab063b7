// VideoInput: the video template box of the Template Manager, where the
// operator places the window for a template and saves its placement file.
#include "console/video/video_input.h"

#include <charconv>
#include <system_error>
#include <tuple>

#include "common/ini/ini_file.h"
#include "console/video/video_texts.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
namespace t = video_texts;

// An edit's text as a whole number, refused as the operator would see it.
int WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw Refusal("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

}  // namespace

// ---- the video template box ----

void VideoInput::ChooseVideoTemplate(std::string_view description) {
  if (description.empty()) throw Refusal(std::string(t::kNoTemplateChosen));
  const std::string file = IniFile(ctx_.home.templates_ini()).read_string(description, "file", "");
  if (!IsExistingFile(ctx_.home.resolve_template(file))) throw Refusal(std::string(t::kTemplateNotFound));
  ctx_.settings.style.MessageTemplate = file;
  ctx_.notifier.Changed("templates");
  if (ctx_.with.output) {
    ctx_.with.output->SetCurrentTemplate(file);
    ctx_.with.output->UpdateHTML();
  }
  video_template_ = file;
  box_.waiting = true;
  SetEnabled(true);
  dragged_.reset();
  if (!ReadPlacement(PlacementFileFor(ctx_.home, file).value_or(fs::path()), placement_)) {
    // The output page fills the output monitor, so the middle of the monitor
    // less half the page is its top left corner.
    placement_ = VideoPlacement{};
  }
  box_.height = std::to_string(placement_.height);
  box_.width = std::to_string(placement_.width);
  moves_window_ = true;
  active_ = true;
  show_video_enabled_ = true;
  box_.editing = true;
  box_.cancel = true;
  box_.waiting = false;
  Changed();
}

void VideoInput::UpdatePlacement(std::string_view height, std::string_view width) {
  const int h = WholeNumber(height);
  const int w = WholeNumber(width);
  if (dragged_) std::tie(placement_.left, placement_.top) = *dragged_;
  placement_.height = h;
  placement_.width = w;
  box_.height = std::to_string(h);
  box_.width = std::to_string(w);
  Changed();
}

void VideoInput::SavePlacement(std::string_view height, std::string_view width) {
  const std::optional<fs::path> file = PlacementFileFor(ctx_.home, video_template_);
  if (!file) throw Refusal(std::string(t::kNoTemplateChosen));
  UpdatePlacement(height, width);
  moves_window_ = false;
  WritePlacement(*file, placement_);
  box_.editing = false;
  Changed();
}

void VideoInput::CancelPlacement() {
  active_ = false;
  moves_window_ = false;
  box_.editing = false;
  box_.cancel = false;
  Changed();
}

}  // namespace zeb
