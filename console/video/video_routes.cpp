/*
 * Connects the HTTP routes under /api/video to VideoInput for the output page's browser and the
 * console pages. The helpers turn request fields into typed values and answer malformed ones with
 * an HttpError before the video is touched. Operator actions and browser reports run through Act,
 * which answers with the whole state, also when the action was refused. The two pictures are
 * served as JPEG bytes.
 */
#include "console/video/video_routes.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "common/files/file_io.h"

#include "console/core/screen_id.h"
#include "console/server/body_fields.h"
#include "console/video/video_texts.h"

namespace zeb {
namespace {

using nlohmann::json;

// A frame from the output page is at most a few megabytes.
constexpr std::size_t kMaxFrameBytes = 8 * 1024 * 1024;

// The range is checked on the 64-bit value, before the cast, so 2147483648 is answered with 400
// instead of turning into another number.
int Int(const Request& request, const char* name) {
  const std::int64_t value = WholeNumber(request, name);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw HttpError(400, std::string(name) + " is out of range");
  return static_cast<int>(value);
}

// Accepts whole and fractional numbers alike; a missing field is an error, since a range with a
// gap cannot be used.
double Number(const json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number()) throw HttpError(400, std::string("quality ") + name + " must be a number");
  return it->get<double>();
}

// An absent field gives an empty list, which for the devices means that no camera was found. One
// item that is not a text refuses the whole list.
std::vector<std::string> Texts(const Request& request, const char* name) {
  const json* list = BodyField(request, name);
  std::vector<std::string> texts;
  if (!list) return texts;
  if (!list->is_array()) throw HttpError(400, std::string(name) + " must be a list of texts");
  for (const json& item : *list) {
    if (!item.is_string()) throw HttpError(400, std::string(name) + " must be a list of texts");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// Fields that are left out keep the defaults of VideoDevices: size -1 for none, width 0 and
// unsupported quality settings. A negative width is raised to 0.
VideoDevices DevicesFrom(const Request& request) {
  VideoDevices devices;
  devices.names = Texts(request, "devices");
  devices.sizes = Texts(request, "sizes");
  if (BodyField(request, "size")) devices.size = Int(request, "size");
  if (BodyField(request, "video_width")) devices.video_width = std::max(0, Int(request, "video_width"));
  if (const json* quality = BodyField(request, "quality")) {
    // A list shorter than four is accepted, and the settings beyond its end stay unsupported. A
    // longer one would write past the array.
    if (!quality->is_array() || quality->size() > devices.quality.size())
      throw HttpError(400, "quality must be a list of at most four settings");
    for (std::size_t i = 0; i < quality->size(); ++i) {
      const json& item = (*quality)[i];
      // A null holds the place of an unsupported setting, so the index keeps its meaning: in
      // [null, {...}] the object is contrast, not brightness.
      if (item.is_null()) continue;
      if (!item.is_object()) throw HttpError(400, "quality must be a list of settings");
      QualityRange& range = devices.quality[i];
      range.min = Number(item, "min");
      range.max = Number(item, "max");
      range.step = Number(item, "step");
      range.fallback = Number(item, "default");
      range.current = Number(item, "current");
      // Equal bounds are accepted. Written as a negation, the test would also refuse a bound that
      // is not a number.
      if (!(range.min <= range.max)) throw HttpError(400, "quality min must not be above max");
      range.supported = true;
    }
  }
  return devices;
}

// Runs an operator action; a refusal is the operator's message, answered
// with the state it left so the panel shows both.
Response Act(VideoInput& video, const std::function<void()>& action) {
  try {
    action();
  } catch (const HttpError&) {
    throw;  // about the request itself, answered as every route's is
  } catch (const Refusal& refusal) {
    // The state is read after the action has thrown, because a refused action can still change it:
    // with a single monitor "Activate video output" stays ticked.
    return Response::json({{"error", refusal.what()}, {"state", video.ToJson()}}, refusal.status());
  } catch (const FileError& error) {
    return Response::json({{"error", error.what()}, {"state", video.ToJson()}}, 500);
  }
  return Response::json(video.ToJson());
}

std::string Picture(const Request& request) {
  // The frame is the raw request body, not JSON. Exactly 8 MiB still passes, one byte more is
  // answered with 413.
  if (request.raw_body.size() > kMaxFrameBytes) throw HttpError(413, "the picture is too large");
  return request.raw_body;
}

Response Jpeg(const std::string& bytes) {
  // An empty text stands for no picture yet, or for a snapshot already saved.
  if (bytes.empty()) return Response::error(404, "no picture");
  // The address stays the same while the picture changes, so the browser must not keep a copy.
  return Response::text(bytes, 200, "image/jpeg").with_header("Cache-Control", "no-store");
}

}  // namespace

// The handlers keep a plain pointer to the video, so it must outlive the router's use of them.
void RegisterVideoRoutes(Router& router, VideoInput& video) {
  VideoInput* v = &video;
  auto post = [&router, v](const char* path, std::function<void(const Request&)> action) {
    // The action is moved into the handler, which needs its own copy because it runs long after
    // this function has returned.
    router.add(Method::Post, path, [v, action = std::move(action)](const Request& request) {
      return Act(*v, [&] { action(request); });
    });
  };

  router.add(Method::Get, "/api/video", [v](const Request&) { return Response::json(v->ToJson()); });

  // ---- the output page's browser ----
  post("/api/video/devices", [v](const Request& r) {
    const std::string screen = RequiredText(r, "screen");
    if (!IsScreenId(screen)) throw HttpError(400, "screen must be the id of an output screen");
    // The device list is fully checked before the call, so a malformed report changes nothing.
    v->ScreenReported(screen, DevicesFrom(r));
  });
  post("/api/video/moved", [v](const Request& r) { v->WindowMoved(Int(r, "left"), Int(r, "top")); });
  router.add(Method::Post, "/api/video/preview", [v](const Request& r) {
    return Act(*v, [&] { v->PreviewFrame(Picture(r)); });
  });
  router.add(Method::Get, "/api/video/preview", [v](const Request&) { return Jpeg(v->preview()); });
  post("/api/video/snapshot/frame", [v](const Request& r) { v->FrameCaptured(Picture(r)); });

  // ---- "Video Source Setup" ----
  post("/api/video/capture-screen", [v](const Request& r) {
    const std::string screen = Text(r, "screen");
    // An empty screen is let through to ChooseCaptureScreen, unlike in the device report, where a
    // screen is required.
    if (!screen.empty() && !IsScreenId(screen)) throw HttpError(400, "screen must be the id of an output screen");
    v->ChooseCaptureScreen(screen);
  });
  post("/api/video/device", [v](const Request& r) { v->ChooseDevice(Int(r, "index")); });
  post("/api/video/size", [v](const Request& r) { v->ChooseSize(Int(r, "index")); });
  post("/api/video/standard", [v](const Request& r) { v->ChooseStandard(Int(r, "index")); });
  post("/api/video/enable", [v](const Request& r) { v->SetEnabled(Flag(r, "on")); });
  post("/api/video/activate", [v](const Request& r) { v->SetVideoInput(Flag(r, "on")); });
  post("/api/video/show", [v](const Request&) { v->ShowVideoButton(); });
  post("/api/video/quality", [v](const Request& r) {
    const int which = Int(r, "which");
    // MoveQualityBar throws std::out_of_range for a bad index, which Act does not turn into an
    // answer, so the index is checked here and gets a 400.
    if (which < 0 || which > 3) throw HttpError(400, "which must be 0 to 3");
    v->MoveQualityBar(which, Int(r, "position"));
  });
  post("/api/video/auto", [v](const Request& r) { v->SetAuto(Flag(r, "on")); });
  post("/api/video/default", [v](const Request&) { v->QualityDefault(); });
  post("/api/video/overlay", [v](const Request& r) {
    // The four options are replaced together, so a page that changes one has to send the others
    // along.
    v->SetOverlayOptions({.keep_aspect = Flag(r, "keep_aspect"),
                          .use_overlay = Flag(r, "use_overlay"),
                          .transparent = Flag(r, "transparent"),
                          .font_size = Int(r, "font_size")});
  });
  post("/api/video/overlay-width", [v](const Request& r) { v->SetOverlayWidth(Text(r, "text")); });
  post("/api/video/colour", [v](const Request& r) {
    const std::string which = RequiredText(r, "which");
    const std::string colour = RequiredText(r, "colour");
    if (which == "text") v->SetTextColour(colour);
    else if (which == "background") v->SetBackgroundColour(colour);
    else throw HttpError(400, "which must be text or background");
  });
  post("/api/video/align", [v](const Request& r) { v->SetAlign(RequiredText(r, "align")); });
  post("/api/video/save", [v](const Request&) { v->SaveSettings(); });

  // ---- the video template box ----
  post("/api/video/template", [v](const Request& r) { v->ChooseVideoTemplate(Text(r, "description")); });
  // The edits travel as texts, so that VideoInput can refuse "2x0" with its own message for the
  // operator.
  post("/api/video/template/update", [v](const Request& r) { v->UpdatePlacement(Text(r, "height"), Text(r, "width")); });
  post("/api/video/template/save", [v](const Request& r) { v->SavePlacement(Text(r, "height"), Text(r, "width")); });
  post("/api/video/template/cancel", [v](const Request&) { v->CancelPlacement(); });

  // ---- snapshots ----
  post("/api/video/snapshot", [v](const Request&) { v->SnapShot(); });
  router.add(Method::Get, "/api/video/snapshot", [v](const Request&) { return Jpeg(v->snapshot()); });
  // Registered without the post helper because its answer also carries the file name and a
  // message.
  router.add(Method::Post, "/api/video/snapshot/save", [v](const Request&) {
    std::string file;
    Response answer = Act(*v, [&] { file = v->SaveSnapshot(); });
    // Act reports failure through the status alone. Any other status than 200 means the file name
    // was not set, so the refusal goes out as it is.
    if (answer.status != 200) return answer;
    return Response::json({{"message", video_texts::kSnapshotSaved}, {"file", file}, {"state", v->ToJson()}});
  });
  post("/api/video/snapshot/cancel", [v](const Request&) { v->CancelSnapshot(); });
}

}  // namespace zeb
