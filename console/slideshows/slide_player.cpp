#include "console/slideshows/slide_player.h"

#include "common/ini/ini_file.h"
#include "console/slideshows/slide_times.h"

namespace zeb {

SlidePlayer::SlidePlayer(ConsoleContext& ctx, const SlideShowFiles& files, SlideScreen& screen)
    : ctx_(ctx),
      files_(files),
      screen_(screen),
      interval_timer_(ctx.loop, Millis(1), [this] { IntervalTimerTimer(); }),
      display_timer_(ctx.loop, SlideTimeAt(kDefaultSlideTimeIndex), [this] { PlayListTimerTimer(); }),
      slideshow_template_(ctx.settings.style.PhotoShowTemplate) {}

std::string SlidePlayer::TemplateFileOf(const std::string& template_name) const {
  if (template_name.empty()) return "";
  return IniFile(ctx_.home.templates_ini()).read_string(template_name, "file", "");
}

LoadedSlideShow SlidePlayer::LoadSlideShow(const std::string& name) const {
  LoadedSlideShow out;
  out.name = name;
  auto settings = files_.Read(name);
  if (!settings) return out;
  out.found = true;
  out.settings = *std::move(settings);
  out.image_count = static_cast<int>(out.settings.images.size());
  // A slide whose file has left the library is skipped; the rest keep their order.
  for (const auto& image : out.settings.images)
    if (files_.LibraryHas(image)) out.slides.push_back(image);
  return out;
}

void SlidePlayer::Take(const LoadedSlideShow& slideshow) {
  slides_ = slideshow.slides;
  image_count_ = slideshow.image_count;
  position_ = 0;
  if (!slideshow.found) return;
  display_index_ = ClampSlideTimeIndex(slideshow.settings.display);
  interval_index_ = ClampSlideTimeIndex(slideshow.settings.interval);
  complete_bluff_show_ = slideshow.settings.complete_bluff_show;
  // Without a "Template" the slideshow keeps the template in force.
  if (!slideshow.settings.template_name.empty()) {
    slideshow_template_ = TemplateFileOf(slideshow.settings.template_name);
    ctx_.settings.style.PhotoShowTemplate = slideshow_template_;
  }
}

void SlidePlayer::Start() {
  playing_ = true;
  bluff_show_running_ = false;
  display_timer_.stop();
  interval_timer_.set_interval(Millis(1));
  interval_timer_.start();
}

void SlidePlayer::Stop() {
  interval_timer_.stop();
  display_timer_.stop();
  playing_ = false;
  bluff_show_running_ = false;
  if (!ctx_.with.output) return;
  ctx_.with.output->SetCurrentTemplate(ReturnTemplate(/*stopping=*/true));
  ctx_.with.output->UpdateHTML();
}

void SlidePlayer::Pause() {
  interval_timer_.stop();
  display_timer_.stop();
}

void SlidePlayer::OnOutputTick() {
  if (!playing_) return;
  if (bluff_show_running_) {
    if (ctx_.loop.steady_now() - show_hold_since_ < kLongestShowHold) return;
    bluff_show_running_ = false;
  }
  // A running interval timer means the cycle is intact: restarting it would
  // push the next slide back at every tick.
  if (!interval_timer_.enabled()) StartBoth();
}

void SlidePlayer::ShowEnded() {
  if (!complete_bluff_show_ || !playing_) return;
  bluff_show_running_ = false;
  ctx_.Guarded("PlayListTimerTimer - ", [this] { EndOfSlide(); });
  interval_timer_.start();
}

void SlidePlayer::StartBoth() {
  // With an interval equal to the display time both fall due together: the
  // display timer goes first, so the message screen is rendered and at once
  // replaced by the next slide.
  display_timer_.start();
  interval_timer_.start();
}

std::string SlidePlayer::ReturnTemplate(bool stopping) const {
  const PictureScreenState picture = screen_.PictureState();
  const bool held = picture.showing || (stopping ? picture.auto_slideshow : picture.permanent);
  return held ? ctx_.settings.style.PhotoTemplate : ctx_.settings.style.MessageTemplate;
}

void SlidePlayer::IntervalTimerTimer() {
  ctx_.logs.WriteEventLog("IntervalTimerTimer");
  interval_timer_.stop();
  display_timer_.stop();
  display_timer_.set_interval(SlideTimeAt(display_index_));
  interval_timer_.set_interval(SlideTimeAt(interval_index_));
  if (slides_.empty()) {
    // Nothing of this slideshow is in the library: the messages stay on the
    // screen, and a slideshow switched in later still gets its turn.
    interval_timer_.start();
    return;
  }
  if (position_ >= slides_.size()) position_ = 0;
  const std::string name = slides_[position_++];
  const std::string file = files_.LibraryFile(name).generic_string();
  const bool show = LowerExtension(name) == ".bt";
  const bool hold = show && complete_bluff_show_;
  on_air_ = name;
  ctx_.Guarded("IntervalTimerTimer - ", [&] {
    screen_.ShowSlideFile(file);
    if (show) {
      if (hold) {
        bluff_show_running_ = true;
        show_hold_since_ = ctx_.loop.steady_now();
      }
      screen_.PlayShowFile(file);
    }
    if (ctx_.with.output) {
      ctx_.with.output->SetCurrentTemplate(slideshow_template_);
      if (!show) ctx_.with.output->UpdateHTML();
    }
  });
  ctx_.notifier.Changed("slideshows");
  if (!hold) StartBoth();
}

void SlidePlayer::PlayListTimerTimer() {
  ctx_.logs.WriteEventLog("PlayListTimerTimer");
  ctx_.Guarded("PlayListTimerTimer - ", [this] { EndOfSlide(); });
  display_timer_.stop();
}

void SlidePlayer::EndOfSlide() {
  if (!ctx_.with.output) return;
  ctx_.with.output->SetCurrentTemplate(ReturnTemplate(/*stopping=*/false));
  ctx_.with.output->UpdateHTML();
}

}  // namespace zeb
