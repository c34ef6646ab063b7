// The admin panel's SMS grids: the outgoing queue `SendMsgGrid` (one row
// per waiting SMS, oldest first), the sent list `SMSSentGrid` and the list
// of SMS that were handed to a sender but did not go (with the error).
// Row 0 is the header row "User Number" / "MSG", so a grid of n SMS has
// n + 1 rows.
//
// REQUIRES: loop thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/gsm/gsm_texts.h"

namespace zeb {

struct SmsRow {
  std::string number;  // "+" and the decoded stored number
  std::string text;
  std::uint64_t id = 0;  // unique within the grid's run
  std::string error;     // why it was not sent; empty otherwise
  // Rows of the durable queue: tries so far, when the next is due ("" = at
  // once) and whether the queue gave up on it.
  int tries = 0;
  std::string next_try;
  bool given_up = false;
};

class SmsGrid {
 public:
  // Adds a row at the end; returns its id.
  std::uint64_t Append(std::string number, std::string text, std::string error = {}) {
    rows_.push_back({std::move(number), std::move(text), next_id_, std::move(error)});
    return next_id_++;
  }
  // Adds a row that carries its own id (a row of the durable queue).
  void AppendRow(SmsRow row) { rows_.push_back(std::move(row)); }
  // Removes the row with this id; false when it is not there.
  bool Remove(std::uint64_t id) {
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
      if (it->id == id) {
        rows_.erase(it);
        return true;
      }
    }
    return false;
  }

  // The SMS rows without the header, oldest first.
  const std::vector<SmsRow>& rows() const { return rows_; }
  std::size_t count() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // The newest row. REQUIRES: !empty().
  const SmsRow& newest() const { return rows_.back(); }
  // The grid's row count, the header row included.
  std::size_t RowCount() const { return rows_.size() + 1; }

  static constexpr std::string_view kHeader[2] = {gsm_text::kNumberHeader, gsm_text::kMessageHeader};

 private:
  std::vector<SmsRow> rows_;
  std::uint64_t next_id_ = 1;
};

}  // namespace zeb
