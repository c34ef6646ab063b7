// The small interfaces through which the console's subsystems call each
// other. Each is implemented by one subsystem and handed to the others by the
// composition root (console_app), so a subsystem can be built and tested with
// fakes for the rest.
//
// REQUIRES: every call on the loop thread.
#pragma once

#include <string>

#include "common/loop/event_loop.h"

namespace zeb {

// The outgoing SMS queue (gsm/). The one way to send an SMS.
class SmsOutbox {
 public:
  virtual ~SmsOutbox() = default;
  // recipient: "+" followed by the decoded stored number.
  virtual void QueueSMS(const std::string& recipient, const std::string& text) = 0;
};

// The single refresh of the queue views, tab captions and session
// statistics (moderation/).
class CountsRefresher {
 public:
  virtual ~CountsRefresher() = default;
  virtual void RefreshCounts() = 0;
};

// The display rotation's control surface (moderation/).
class RotationControl {
 public:
  virtual ~RotationControl() = default;
  // Starts the rotation timer when it is stopped (a message arrived).
  virtual void StartRotationIfStopped() = 0;
  // The timed-screen protocol shared by vote screens, pictures and quick
  // images: stop the rotation, hold the output timer for display_time,
  // render stored_template once, then return CurrentTemplate to the message
  // template and ask for a render at the next output tick.
  virtual void ShowTimedScreen(const std::string& stored_template, Millis display_time) = 0;
  // The operator's display time for quick images and voting screens.
  virtual Millis QuickDisplayTime() const = 0;
  // Asks the output timer to render at its next tick (UpDateHTMLNow).
  virtual void RequestRender() = 0;
};

// The output driver (output/): renders the current template to the screen
// and the files for outside players.
class ScreenOutput {
 public:
  virtual ~ScreenOutput() = default;
  // Renders CurrentTemplate.
  virtual void UpdateHTML() = 0;
  // stored_name: relative to the Templates folder, as the settings keep it.
  virtual void SetCurrentTemplate(const std::string& stored_name) = 0;
  virtual const std::string& CurrentTemplate() const = 0;
};

// The video input's part in a render (video/).
class VideoOutput {
 public:
  virtual ~VideoOutput() = default;
  // Places the video for the template (its placement file); without one the
  // video is not shown over that template.
  virtual void ApplyVideoTemplate(const std::string& stored_template) = 0;
  virtual bool VideoShown() const = 0;
  // Switches the video window on the output screen off (full-screen pages).
  virtual void SecondDisplayOff() = 0;
};

// The message store (intake/): the one way a screen message enters Messages.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // sender: a stored number, "DJ" or "ChatSys".
  virtual void AddMsg(const std::string& sender, const std::string& text, const std::string& time_text) = 0;
};

// Sender labels (intake/): any stored number, "DJ" or "ChatSys".
class UserDirectory {
 public:
  virtual ~UserDirectory() = default;
  virtual std::string Get_UserName(const std::string& sender) = 0;
  virtual std::string Get_Gender(const std::string& sender) = 0;
};

// The one-row editors that keep an open edit on the console (campaigns/:
// the riraZEZA editor, the automatic reply box). An operator action that
// depends on what they hold saves them first.
class PendingEdits {
 public:
  virtual ~PendingEdits() = default;
  // Saves every open edit; a failure throws.
  virtual void CommitPendingEdits() = 0;
};

// The word filter's operator edits (intake/), also reached from the
// moderation screen's quick fields.
class WordFilterEditor {
 public:
  virtual ~WordFilterEditor() = default;
  // A blank word does nothing; a word the list file cannot hold throws
  // std::invalid_argument whose text is for the operator.
  virtual void AddFilteredWord(const std::string& word) = 0;
  virtual void AddSafeWord(const std::string& word) = 0;
};

}  // namespace zeb
