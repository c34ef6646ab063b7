// The workers the GSM link abandoned past their deadline: each still runs,
// stuck in the modem library, and holds the port; nothing else opens it
// until it has ended. Its modem is told to give up, so that is soon.
//
// REQUIRES: loop thread.
#pragma once

#include <memory>
#include <vector>

#include "common/loop/hand_over_worker.h"
#include "common/modem/modem.h"

namespace zeb {

class AbandonedWorkers {
 public:
  // Keeps an abandoned worker's end flag and aborts the wait of the modem
  // it worked on.
  void Keep(HandOverWorker::EndedFlag ended, std::weak_ptr<Modem> working_modem);
  // One of them still runs.
  bool running() const;
  // Forgets those that have ended; true when none holds the port.
  bool PortFree();

 private:
  std::vector<HandOverWorker::EndedFlag> abandoned_;
};

}  // namespace zeb
