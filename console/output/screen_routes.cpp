/*
 * Answers the web requests about output screens: it checks the fields of a request, hands them to
 * the registry, the screen settings or the output driver, and turns their exceptions into HTTP
 * errors. Output pages use the two public routes, for the clock and for reports; listing and
 * naming screens and setting the fit option are guarded by "system". The handlers keep references
 * into the Output, which must outlive their use.
 */
#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "common/files/file_io.h"
#include "console/output/output.h"
#include "console/output/output_routes.h"
#include "console/server/body_fields.h"
#include "console/server/browser_session.h"
#include "console/server/router.h"

namespace zeb {
namespace {

ScreenShows ShowsOf(const Request& request) {
  const std::string kind = RequiredText(request, "shows");
  if (kind == "page") {
    const std::string url = RequiredText(request, "url");
    if (url.size() > 2048) throw HttpError(400, "url is too long");
    return {ScreenShows::Kind::kPage, url};
  }
  if (kind == "splash") return {ScreenShows::Kind::kSplash, {}};
  if (kind == "start") return {ScreenShows::Kind::kStart, {}};
  if (kind == "dark") return {ScreenShows::Kind::kDark, {}};
  throw HttpError(400, "shows must be \"page\", \"splash\", \"start\" or \"dark\"");
}

// A time the screen measured, when it sends one.
std::optional<Millis> MillisOf(const Request& request, const char* name) {
  const nlohmann::json* time = BodyField(request, name);
  if (!time) return std::nullopt;
  if (!time->is_number() || time->get<double>() < 0)
    throw HttpError(400, std::string(name) + " must be a number of ms");
  // Limited before the cast, because converting a double too large for the integer type is
  // undefined. Fractions are dropped: 12.7 becomes 12.
  return Millis(static_cast<std::int64_t>(std::min(time->get<double>(), 1e9)));
}

// The output page names itself by the Referer its browser sends with the report.
ScreenReporter ReporterOf(const Request& request) {
  std::string page = request.header("Referer").value_or("");
  if (const auto scheme = page.find("://"); scheme != std::string::npos) {
    const auto path = page.find('/', scheme + 3);
    page = path == std::string::npos ? "/" : page.substr(path);
  }
  if (page.size() > 256) page.resize(256);
  return {request.remote_address, page, request.from_this_pc || request.browser_session().logged_in()};
}

}  // namespace

void RegisterScreenRoutes(Router& router, Output& output) {
  ScreenRegistry& screens = output.screens;
  const RouteRules system = guarded_by("system");

  // The screens' clock: each estimates its offset from the server's time.
  router.add(
      Method::Get, "/api/output/clock",
      [&output](const Request&) {
        // Sent with no-store, since a cached answer would give a screen an old time to reckon its
        // offset from.
        const auto now = std::chrono::duration_cast<Millis>(output.ctx.loop.wall_now().time_since_epoch()).count();
        return Response::json({{"now", now}}).with_header("Cache-Control", "no-store");
      },
      public_route());

  router.add(
      Method::Post, "/api/output/screens/report",
      [&output, &screens](const Request& request) {
        const std::string id = RequiredText(request, "id");
        if (!IsScreenId(id)) throw HttpError(400, "id must be 8 to 64 letters, digits, \"-\" or \"_\"");
        // The arguments are built first, so a bad field throws before the list changes. A time
        // left out arrives unset and the registry keeps its last value.
        screens.Report(id, ReporterOf(request), ShowsOf(request),
                       {MillisOf(request, "round_trip"), MillisOf(request, "page_load")});
        return Response::json({{"name", output.screen_settings.NameOf(id)}});
      },
      public_route());

  router.add(
      Method::Get, "/api/output/screens", [&screens](const Request&) { return Response::json(screens.ToJson()); },
      system);
  router.add(
      Method::Post, "/api/output/screens/name",
      [&screens](const Request& request) {
        try {
          screens.Rename(RequiredText(request, "id"), Text(request, "name"));
        } catch (const std::out_of_range& error) {
          throw HttpError(404, error.what());
        } catch (const std::invalid_argument& error) {
          throw HttpError(422, error.what());
        } catch (const FileError& error) {
          throw HttpError(500, error.what());
        }
        return OkResponse();
      },
      system);

  // "Fit template to screen" on the "Setup and Options" tab.
  router.add(Method::Get, "/api/output/fit", [&output](const Request&) {
    return Response::json({{"FitTemplate", output.screen_settings.fit_template()}});
  });
  router.add(
      Method::Post, "/api/output/fit",
      [&output](const Request& request) {
        const nlohmann::json* value = BodyField(request, "value");
        if (!value || !value->is_boolean()) throw HttpError(400, "value must be true or false");
        try {
          output.screen_settings.SetFitTemplate(value->get<bool>());
        } catch (const FileError& error) {
          throw HttpError(500, error.what());
        }
        // Reached only once the file is written; after a FileError the driver keeps the option it
        // had.
        output.driver.SetFitTemplate(output.screen_settings.fit_template());
        return OkResponse();
      },
      system);
}

}  // namespace zeb
