/*
 * Implements the interface's non-abstract helpers on top of its virtual methods, so drivers
 * inherit them.
 */
#include "common/modem/modem.h"

namespace zeb {

void Modem::set_serial_settings(const SerialSettings& settings) {
  set_port(settings.port);
  set_baud_rate(settings.baud_rate);
  set_data_bits(settings.data_bits);
  set_parity(settings.parity);
  set_stop_bits(settings.stop_bits);
}

bool Modem::read_inbox_each(const std::function<void(const InboxItem&)>& each) {
  if (!read_inbox()) return false;
  // Positions start at 1; an exception from each stops the loop.
  for (int position = 1; position <= inbox_count(); ++position) each(inbox_item(position));
  return true;
}

}  // namespace zeb
