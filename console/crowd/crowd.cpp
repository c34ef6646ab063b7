/*
 * Sends simulated guests' SMS on a repeating timer. Start checks its numbers and the modem,
 * reloads the texts and sets the timer's interval; each Tick then fetches the night's topics,
 * draws a text that can be filled from them, and hands it to send_sms with a random guest's
 * number. Changes go out through Changed, which tells pages whether the crowd runs and how many
 * SMS it has sent.
 */
#include "console/crowd/crowd.h"


namespace zeb {
namespace {

// A placeholder and whether the night has something to fill it with.
struct Placeholder {
  std::string_view name;
  bool (*fillable)(const CrowdTopics&, const CrowdTexts&);
};

// {join} also needs a group to exist, although only the keyword is put in its place.
constexpr Placeholder kPlaceholders[] = {
    {"{letter}", [](const CrowdTopics& t, const CrowdTexts&) { return !t.vote_letters.empty(); }},
    {"{tag}", [](const CrowdTopics& t, const CrowdTexts&) { return !t.tags.empty(); }},
    {"{join}", [](const CrowdTopics& t, const CrowdTexts&) { return !t.join_keyword.empty() && !t.groups.empty(); }},
    {"{group}", [](const CrowdTopics& t, const CrowdTexts&) { return !t.groups.empty(); }},
    {"{name}", [](const CrowdTopics&, const CrowdTexts& x) { return !x.names.empty(); }},
};

bool Fillable(const std::string& text, const CrowdTopics& topics, const CrowdTexts& texts) {
  for (const auto& p : kPlaceholders) {
    if (text.find(p.name) != std::string::npos && !p.fillable(topics, texts)) return false;
  }
  return true;
}

void ReplaceAll(std::string& text, std::string_view find, const std::function<std::string()>& value) {
  for (auto at = text.find(find); at != std::string::npos; at = text.find(find, at)) {
    const std::string with = value();
    text.replace(at, find.size(), with);
    // Moving past the inserted text keeps a value that contains the placeholder itself from being
    // replaced without end. value() runs for each occurrence, so two {name} in one text can
    // differ.
    at += with.size();
  }
}

}  // namespace

Crowd::Crowd(ConsoleContext& ctx, RandomSource& random, CrowdHooks hooks, std::filesystem::path texts_file)
    : ctx_(ctx),
      random_(random),
      hooks_(std::move(hooks)),
      texts_file_(std::move(texts_file)),
      timer_(ctx.loop, Millis(0), [this] { Tick(); }) {}

// Guest 0 gets +447700900100 and guest 899 gets +447700900999, so the kMaxGuests limit of 900
// keeps the suffix at three digits.
std::string Crowd::GuestNumber(int i) { return "+447700900" + std::to_string(100 + i); }

void Crowd::Start(int guests, int per_minute) {
  if (guests < 1 || guests > kMaxGuests)
    throw CrowdError(400, "Choose from 1 to " + std::to_string(kMaxGuests) + " guests");
  if (per_minute < 1 || per_minute > kMaxPerMinute)
    throw CrowdError(400, "Choose from 1 to " + std::to_string(kMaxPerMinute) + " SMS a minute");
  if (!hooks_.available()) {
    throw CrowdError(409, "The crowd texts through the test phone, which works only while the serial port "
                          "\"virtual\" is in use");
  }
  try {
    texts_ = LoadCrowdTexts(texts_file_);
  } catch (const std::exception& e) {
    throw CrowdError(400, std::string("The crowd's texts could not be read: ") + e.what());
  }
  if (texts_.texts.empty())
    throw CrowdError(400, "The crowd has no texts: write some into \"Conf/crowd.txt\" of the data home");
  // A Start while running takes the new numbers but goes on counting.
  if (!running()) sent_ = 0;
  guests_ = guests;
  per_minute_ = per_minute;
  stopped_because_.clear();
  // Whole division: 30 a minute gives 2000 ms, 7 gives 8571 ms. The range check above rules out a
  // zero divisor.
  timer_.set_interval(Millis(60000 / per_minute));
  timer_.start();
  ctx_.logs.WriteEventLog("Crowd started: " + std::to_string(guests) + " guests, " + std::to_string(per_minute) +
                          " SMS a minute");
  Changed();
}

void Crowd::Stop() {
  if (!running()) return;
  timer_.stop();
  ctx_.logs.WriteEventLog("Crowd stopped after " + std::to_string(sent_) + " SMS");
  Changed();
}

std::string Crowd::DrawText(const CrowdTopics& topics) {
  std::vector<const CrowdText*> candidates;
  for (const auto& text : texts_.texts) {
    // Texts whose lists are empty are left out here, since pick needs at least one element to
    // choose from.
    if (Fillable(text.text, topics, texts_)) candidates.push_back(&text);
  }
  if (candidates.empty()) return "";
  auto pick = [this](const auto& list) -> const auto& {
    return list[random_.Uniform(static_cast<std::uint32_t>(list.size()))];
  };
  std::string text = pick(candidates)->text;
  ReplaceAll(text, "{letter}", [&] { return std::string(1, pick(topics.vote_letters)); });
  ReplaceAll(text, "{tag}", [&] { return pick(topics.tags); });
  ReplaceAll(text, "{join}", [&] { return topics.join_keyword; });
  ReplaceAll(text, "{group}", [&] { return pick(topics.groups); });
  ReplaceAll(text, "{name}", [&] { return pick(texts_.names); });
  return text;
}

void Crowd::Tick() {
  if (!hooks_.available()) {
    // Stopped before Changed, so that the notice says the crowd is not running.
    timer_.stop();
    stopped_because_ = "The crowd stopped: the virtual modem is no longer in use";
    ctx_.logs.WriteEventLog(stopped_because_);
    Changed();
    return;
  }
  ctx_.Guarded("Crowd - ", [&] {
    const std::string text = DrawText(hooks_.topics());
    if (text.empty()) return;
    hooks_.send_sms(GuestNumber(static_cast<int>(random_.Uniform(static_cast<std::uint32_t>(guests_)))), text);
    // Counted after the send, so an SMS whose send throws is not counted.
    ++sent_;
  });
  Changed();
}

void Crowd::Changed() {
  ctx_.notifier.Changed("crowd", {{"running", running()}, {"sent", sent_}});
}

}  // namespace zeb
