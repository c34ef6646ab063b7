// Every subsystem of ZebConsole built on one context and wired as the
// program runs them: through ctx.with, the lifecycle hooks and the intake's
// dispatch table. ConsoleApp adds the HTTP server, the routes and the kiosk
// output around it; a benchmark builds the same console on a virtual loop.
//
// To wire a subsystem in: add its member below and one marked block in the
// constructor (construct, set its collaborator, hang its start-up and close
// work on the hooks); its routes go in ConsoleApp::RegisterRoutes().
//
// REQUIRES: loop thread; ctx, hooks and progress outlive it.
#pragma once

#include <memory>

#include "console/app/output_slide_screen.h"
#include "console/app/slideshow_pausing_rotation.h"
#include "console/campaigns/campaigns.h"
#include "console/chat/private_chat_system.h"
#include "console/consolelocks/console_locks.h"
#include "console/app/picture_screen.h"
#include "console/core/console_context.h"
#include "console/core/lifecycle_hooks.h"
#include "console/core/main_window.h"
#include "console/core/startup_progress.h"
#include "console/crowd/crowd.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/serial_setup.h"
#include "console/gsm/test_connection.h"
#include "console/gsm/port_release_watch.h"
#include "console/gsm/test_phone.h"
#include "console/intake/intake.h"
#include "console/moderation/moderation.h"
#include "console/output/output.h"
#include "console/pictures/pictures.h"
#include "console/slideshows/slideshows.h"
#include "console/users/user_database.h"
#include "console/video/video_input.h"
#include "console/voting/voting_and_draws.h"

namespace zeb {

struct ConsoleSubsystems {
  ConsoleSubsystems(ConsoleContext& ctx, LifecycleHooks& hooks, StartupProgress& progress, CoreServices services);
  ~ConsoleSubsystems();
  ConsoleSubsystems(const ConsoleSubsystems&) = delete;
  ConsoleSubsystems& operator=(const ConsoleSubsystems&) = delete;

  // What the crowd's texts are filled from: the vote on the panel, the
  // active tags, the groups. Throws DatabaseError.
  CrowdTopics CrowdTopicsNow(const ConsoleContext& ctx);

  // ---- Core (console/core, console/consolelocks) ----
  std::unique_ptr<MainWindow> main_window;
  std::unique_ptr<ConsoleLocks> locks;

  // ---- Subsystems: one member (or a few) per subsystem, in build order ----
  // intake:
  std::unique_ptr<Intake> intake;
  // gsm:
  std::unique_ptr<GsmLink> gsm;
  std::unique_ptr<SerialSetup> serial_setup;
  std::unique_ptr<ConnectionTest> connection_test;
  std::unique_ptr<TestPhone> test_phone;
  std::unique_ptr<PortReleaseWatch> port_release;
  // moderation:
  std::unique_ptr<Moderation> moderation;
  // output:
  std::unique_ptr<Output> output;
  // voting and prize draws:
  std::unique_ptr<VotingAndDraws> voting;
  // SMS campaigns:
  std::unique_ptr<Campaigns> campaigns;
  // private chat:
  std::unique_ptr<PrivateChatSystem> chat;
  // user database administration:
  std::unique_ptr<UserDatabase> users;
  // picture intake and library:
  std::unique_ptr<OutputPictureScreen> picture_screen;
  std::unique_ptr<Pictures> pictures;
  // slideshows and their scheduler:
  std::unique_ptr<OutputSlideScreen> slide_screen;
  std::unique_ptr<Slideshows> slideshows;
  std::unique_ptr<SlideshowPausingRotation> pausing_rotation;
  // video input:
  std::unique_ptr<VideoInput> video;
  // the rehearsal crowd, texting through the test phone:
  std::unique_ptr<RandomSource> crowd_random;
  std::unique_ptr<Crowd> crowd;
};

}  // namespace zeb
