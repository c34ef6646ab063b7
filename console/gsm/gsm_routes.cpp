/*
 * Offers the serial settings, the connection test, the SMS grids and the modem's status as JSON
 * over HTTP. RegisterGsmRoutes() binds each path to a small handler that reads the request, calls
 * the link, the setup or the test, and answers with the state after that call. The serial routes
 * share one JSON shape and the modem and PIN routes another, so a client can redraw from any of
 * these answers. Requests that cannot be carried out are raised as HttpError with a fitting status
 * code.
 */
#include "console/gsm/gsm_routes.h"

#include <nlohmann/json.hpp>

#include "common/files/file_io.h"
#include "common/text/date_format.h"

#include "console/gsm/sms_grid.h"
#include "console/server/body_fields.h"

namespace zeb {
namespace {

using nlohmann::json;

// Takes any list whose items convert explicitly to std::string. Starting from json::array() makes
// an empty list come out as [] and not as null.
template <typename List>
json ListJson(const List& list) {
  json out = json::array();
  for (const auto& value : list) out.push_back(std::string(value));
  return out;
}

SerialForm FormFrom(const Request& request) {
  if (!request.body.is_object()) throw HttpError(400, "send the serial settings as a JSON object");
  SerialForm form;
  form.port = Text(request, "port");
  form.speed = Text(request, "speed");
  form.data_bits = Text(request, "data_bits");
  form.parity = Text(request, "parity");
  form.stop_bits = Text(request, "stop_bits");
  form.number = Text(request, "number");
  // A request without this field keeps the default of SerialForm, so leaving it out is not the
  // same as sending false.
  if (BodyField(request, "pin_check")) form.pin_check = Flag(request, "pin_check");
  return form;
}

json FormJson(const SerialForm& form) {
  return {{"port", form.port},     {"speed", form.speed},   {"data_bits", form.data_bits},
          {"parity", form.parity}, {"stop_bits", form.stop_bits}, {"number", form.number},
          {"pin_check", form.pin_check}};
}

json TestJson(const GsmLink& link, const ConnectionTest& test) {
  const ConnectionFields& f = test.fields();
  // Both conditions are needed: the poll's own flag covers a running read, and modem_busy() covers
  // the link as a whole.
  json out = {{"enabled", link.test_connection_enabled() && !link.modem_busy()},
              {"running", test.running()},
              {"caption", test.caption()},
              {"fields",
               {{"manufacturer", f.manufacturer},
                {"model", f.model},
                {"smsc", f.smsc},
                {"imei", f.imei},
                {"send_delay", f.send_delay},
                {"timeout", f.timeout},
                {"send_retry", f.send_retry},
                {"signal_label", f.signal_label},
                {"signal_bar", f.signal_bar}}},
              {"outcome", nullptr}};
  // Outcome stays null until the test has one, so a client can tell "no result yet" from a result
  // whose success is false. The id lets it tell one result from the next.
  if (const auto& outcome = test.outcome()) {
    out["outcome"] = {{"id", outcome->id},
                      {"success", outcome->success},
                      {"message", outcome->message},
                      {"signal", outcome->signal}};
  }
  return out;
}

// "form" holds the values of the settings form and "in_use" those the link works with now. They
// are sent separately because the two can differ. "polling" is also true while a read runs with
// the timer stopped.
json SerialJson(const GsmLink& link, const SerialSetup& setup, const ConnectionTest& test) {
  const SerialSettings& record = link.serial();
  json port_list = json::array();
  for (const PortEntry& entry : setup.port_entries()) {
    port_list.push_back({{"name", entry.name}, {"present", entry.present}, {"device", entry.device}});
  }
  return {{"ports", setup.ports()},
          {"port_list", port_list},
          {"speeds", ListJson(kSpeedChoices)},
          {"data_bits_choices", ListJson(kDataBitsChoices)},
          {"parities", ListJson(kParityChoices)},
          {"stop_bits_choices", ListJson(kStopBitsChoices)},
          {"modem_framing",
           {{"data_bits", std::to_string(kModemDataBits)},
            {"parity", std::string(kModemParity)},
            {"stop_bits", std::string(kModemStopBits)}}},
          {"unused_framing", setup.unused_framing()},
          {"form", FormJson(setup.form())},
          {"in_use",
           {{"port", record.port},
            {"baud_rate", record.baud_rate},
            {"data_bits", record.data_bits},
            {"parity", record.parity},
            {"stop_bits", record.stop_bits}}},
          {"polling", link.poll_running() || link.polling_enabled()},
          {"test", TestJson(link, test)}};
}

// The operator's action on an SMS not sent: {"id"}.
std::uint64_t SmsId(const Request& request) {
  const std::int64_t id = WholeNumber(request, "id");
  // Checked while the value is still signed: cast to unsigned, -1 would become
  // 18446744073709551615 and pass for a real id.
  if (id <= 0) throw HttpError(400, "id must be a positive whole number");
  return static_cast<std::uint64_t>(id);
}

json GridJson(const SmsGrid& grid) {
  json rows = json::array();
  for (const SmsRow& row : grid.rows()) {
    json entry = {{"number", row.number}, {"text", row.text}};
    // The key is left out when there is no error, so clients must test for its presence.
    if (!row.error.empty()) entry["error"] = row.error;
    // With tries at 0 a row carries just its number, its text and any error. Without an id the
    // client cannot name it to the retry and remove routes.
    if (row.tries > 0) {
      // A row of the durable queue that failed: the operator's buttons
      // name it by id.
      entry["id"] = row.id;
      entry["tries"] = row.tries;
      entry["next_try"] = row.next_try;
      entry["given_up"] = row.given_up;
    }
    rows.push_back(std::move(entry));
  }
  return rows;
}

// What the PIN field shows; never the PIN.
json PinJson(const GsmLink& link) {
  // Only flags and a count about the PIN go out, here and in each answer built by ModemJson().
  const SimPin& pin = link.sim_pin();
  return {{"asked", link.modem_status().pin_asked()},
          {"pending", pin.pending()},
          {"kept", pin.kept()},
          {"refused", pin.last_refused()},
          {"refused_count", pin.refused_count()}};
}

json ModemJson(const GsmLink& link) {
  const ModemStatus& status = link.modem_status();
  // Without a port there is no moment to show, so "since" is sent as an empty string; the key
  // itself is always there.
  const bool has_since = status.state() != ModemState::NoPort;
  // Null means the SIM's store has not been reported, which differs from an empty store, sent with
  // "used" at 0.
  json sim = nullptr;
  if (status.sim()) sim = {{"used", status.sim()->used}, {"size", status.sim()->size}};
  return {{"state", std::string(ModemStateName(status.state()))},
          {"signal", status.signal()},
          {"since", has_since ? FormatLongTime(status.since()) : ""},
          {"port", link.serial().port},
          {"detail", status.detail()},
          {"sim", sim},
          {"lent_to", status.borrower()},
          {"pin", PinJson(link)}};
}

}  // namespace

// The handlers keep references to link, setup and test, so all three must live as long as the
// router can still call them.
void RegisterGsmRoutes(Router& router, GsmLink& link, SerialSetup& setup, ConnectionTest& test) {
  // Passed to every route below except the last: the modem status is added without these rules,
  // since each panel shows it.
  const RouteRules system = guarded_by("system");

  router.add(
      Method::Get, "/api/system/serial",
      [&](const Request&) {
        // A modem plugged in since start-up shows up without a restart.
        setup.FillPortList();
        return Response::json(SerialJson(link, setup, test));
      },
      system);

  router.add(
      Method::Post, "/api/system/serial/save",
      [&](const Request& request) {
        // Read outside the try block, so a malformed body keeps its 400. Only a FileError from
        // saving becomes a 500 with its reason.
        const SerialForm form = FormFrom(request);
        try {
          setup.SaveSettings(form);
        } catch (const FileError& e) {
          throw HttpError(500, std::string("The settings could not be saved: ") + e.what());
        }
        return Response::json(SerialJson(link, setup, test));
      },
      system);

  router.add(
      Method::Post, "/api/system/serial/test",
      [&](const Request& request) {
        const SerialForm form = FormFrom(request);
        test.Start(form);
        // 202 because the test may still be running when this answer goes out; the client reads
        // its result later from the serial route, under "test".
        return Response::json(SerialJson(link, setup, test), 202);
      },
      system);

  router.add(
      Method::Get, "/api/system/sms",
      [&](const Request&) {
        return Response::json({{"header", ListJson(SmsGrid::kHeader)},
                               {"queue", GridJson(link.SendMsgGrid())},
                               {"queue_count", link.queue_count()},
                               {"sent", GridJson(link.SMSSentGrid())},
                               {"failed", GridJson(link.SMSFailedGrid())}});
      },
      system);

  router.add(
      Method::Post, "/api/system/sms/retry",
      [&](const Request& request) {
        // SmsId() rejects a bad id with 400 before the link is asked. False from RetrySms() is
        // answered with 404.
        if (!link.RetrySms(SmsId(request))) throw HttpError(404, "That SMS is no longer waiting");
        return OkResponse();
      },
      system);

  router.add(
      Method::Post, "/api/system/sms/remove",
      [&](const Request& request) {
        // Unlike retry, a refusal here may also mean the SMS is being sent at this moment, hence
        // 409 and not 404.
        if (!link.RemoveSms(SmsId(request))) {
          throw HttpError(409, "That SMS is being sent or is no longer waiting");
        }
        return OkResponse();
      },
      system);

  // The operator's PIN for a SIM that asks for it; never sent back.
  router.add(
      Method::Post, "/api/gsm/pin",
      [&](const Request& request) {
        if (!request.body.is_object()) throw HttpError(400, "send the PIN as a JSON object");
        // The && stops at a missing "keep", so Flag() runs only on a field that is there and a PIN
        // is not kept unless the request asks for it.
        link.EnterPin(Text(request, "pin"), BodyField(request, "keep") && Flag(request, "keep"));
        // 202 and not 200: a poll gives the PIN to the SIM, so whether it was taken shows only in
        // a later status.
        return Response::json(ModemJson(link), 202);
      },
      system);

  router.add(
      Method::Post, "/api/gsm/pin/forget",
      [&](const Request&) {
        link.ForgetPin();
        return Response::json(ModemJson(link));
      },
      system);

  // The status line shows the modem's state on every panel.
  router.add(Method::Get, "/api/gsm/modem", [&](const Request&) { return Response::json(ModemJson(link)); });
}

}  // namespace zeb
