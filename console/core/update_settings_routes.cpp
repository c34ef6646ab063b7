/*
 * Serves the update server settings over GET and POST, both behind the "system" right. A POST
 * trims the fields it was given, checks them all, then writes each to the settings file and to the
 * settings in memory, and answers with the same JSON as GET. A refused field therefore leaves all
 * three settings as they were.
 */
#include "console/core/update_settings_routes.h"

#include <sodium.h>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "common/settings/settings.h"
#include "console/core/console_context.h"
#include "console/server/body_fields.h"
#include "console/server/router.h"

namespace zeb {
namespace {

using nlohmann::json;

// Text of nothing but white space is emptied by the first loop, and substr(0) then gives an empty
// string. The casts matter because isspace is undefined for negative char values.
std::string Trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

bool StartsWithHttps(const std::string& text) {
  constexpr std::string_view kScheme = "https://";
  if (text.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return false;
  return true;
}

bool IsPublicKey(const std::string& text) {
  // Three spare bytes let a slightly too long text decode and be refused by its length. A 32-byte
  // key takes 44 characters with padding; given an end pointer, the decoder does not fail on
  // trailing characters, so the end is compared below.
  unsigned char key[crypto_sign_PUBLICKEYBYTES + 3];
  std::size_t length = 0;
  const char* end = nullptr;
  return sodium_base642bin(key, sizeof key, text.data(), text.size(), nullptr, &length, &end,
                           sodium_base64_VARIANT_ORIGINAL) == 0 &&
         end == text.data() + text.size() && length == crypto_sign_PUBLICKEYBYTES;
}

json UpdateSettingsJson(const ConsoleContext& ctx) {
  const SetupSettings& s = ctx.settings.setup;
  return {{"server", s.UpdateServer}, {"ca_file", s.UpdateCAFile}, {"public_key", s.UpdatePublicKey}};
}

}  // namespace

void RegisterUpdateSettingsRoutes(Router& router, ConsoleContext& ctx) {
  const RouteRules system = guarded_by("system");
  router.add(Method::Get, "/api/system/updates", [&](const Request&) { return Response::json(UpdateSettingsJson(ctx)); },
             system);
  // Any of "server", "ca_file", "public_key"; all are checked before one is written.
  router.add(
      Method::Post, "/api/system/updates",
      [&](const Request& request) {
        // An absent field stays nullopt and keeps its setting, while an empty one skips the checks
        // below and clears it.
        auto field = [&](const char* name) {
          auto text = OptionalText(request, name);
          if (text) *text = Trimmed(*text);
          return text;
        };
        const auto server = field("server"), ca_file = field("ca_file"), public_key = field("public_key");
        if (server && !server->empty() && !StartsWithHttps(*server))
          return Response::error(400, "The update server's address must begin with https://");
        // With an error code the test gives false instead of throwing for a path that cannot be
        // examined.
        std::error_code ec;
        if (ca_file && !ca_file->empty() && !std::filesystem::is_regular_file(*ca_file, ec))
          return Response::error(400, "There is no file \"" + *ca_file + "\" for the update CA file");
        if (public_key && !public_key->empty() && !IsPublicKey(*public_key))
          return Response::error(400, "The update public key is the 44 characters zebupdatemanager --keygen printed");
        SetupSettings& setup = ctx.settings.setup;
        auto write = [&](const TextKey& key, const std::optional<std::string>& value, std::string& field) {
          if (!value) return;
          // The file comes first: if this throws, the value in memory stays the old one.
          WriteSetting(ctx.zebconf, key, *value);
          field = *value;
        };
        write(setting::UpdateServer, server, setup.UpdateServer);
        write(setting::UpdateCAFile, ca_file, setup.UpdateCAFile);
        write(setting::UpdatePublicKey, public_key, setup.UpdatePublicKey);
        return Response::json(UpdateSettingsJson(ctx));
      },
      system);
}

}  // namespace zeb
