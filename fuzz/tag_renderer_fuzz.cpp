// A template (an operator's or a downloaded one) expanded with guests' texts
// on screen: any template must expand, and a guest's text never reaches the
// page as markup (no "<" it typed survives the message and name tags).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "console/output/tag_renderer.h"

namespace {

// The guests' tags of every screen entry used below, HTML and XML.
constexpr std::string_view kGuestTags = "<#user1><#msg1><#xmluser1><#xmlmsg1><#user2><#msg2><#gender2>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  zeb::DisplayedMessages messages;
  for (int k = 1; k <= 2; ++k) {
    zeb::TMessages& m = messages.entry(k);
    m.id = std::to_string(k);
    m.Number = "1234";
    m.User = input.ConsumeRandomLengthString(24);
    m.Msg = input.ConsumeRandomLengthString(160);
    m.Gender = input.ConsumeBool() ? "Female" : "Male";
    m.BubbleTracker = k - 1;
    m.ActiveChatUser = input.ConsumeBool();
  }
  zeb::HtmlTags wrappers;
  wrappers.SpeechWrapperTop1 = "<div class=\"b1\">";
  wrappers.SpeechWrapperBottom1 = "</div>";
  wrappers.SpeechWrapperTop2 = "<div class=\"b2\">";
  wrappers.SpeechWrapperBottom2 = "</div>";
  zeb::TagInputs inputs;
  inputs.messages = &messages;
  inputs.display_count = input.ConsumeIntegralInRange(0, 2);
  inputs.wrappers = &wrappers;
  inputs.emoticons_folder = "/E/";
  inputs.chat_active = input.ConsumeBool();
  inputs.variable_values = input.ConsumeBool();
  const std::string template_text = input.ConsumeRemainingBytesAsString();

  (void)zeb::TagRenderer(inputs).MSGProducer(template_text);

  // The renderer's own markup is images, bubbles and line breaks; anything
  // else opening with "<" came from a guest and was not escaped.
  inputs.display_count = 2;
  const std::string page = zeb::TagRenderer(inputs).MSGProducer(kGuestTags);
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const std::string_view rest = std::string_view(page).substr(at);
    if (!rest.starts_with("<img ") && !rest.starts_with("<div ") && !rest.starts_with("</div>") &&
        !rest.starts_with("<br")) {
      std::abort();
    }
  }
  return 0;
}
