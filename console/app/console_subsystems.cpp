/*
 * Builds the subsystems one after another and joins them by references, callbacks and lifecycle
 * hooks. An SMS goes from the modem link to the intake, whose dispatch table passes it to
 * moderation, voting, campaigns or chat; what is to be seen goes to the output driver. A block may
 * dereference only members built above it, while a callback looks its member up through this when
 * it runs and so may name a later one. The pointers put into ctx.with stay owned here, and neither
 * they nor the hooks may be used once this object is gone.
 */
#include "console/app/console_subsystems.h"

#include <cstdlib>
#include <string_view>

#include "common/modem/gammu_modem.h"
#include "console/app/campaign_dispatch.h"
#include "console/app/chat_dispatch.h"
#include "console/app/vote_dispatch.h"
#include "console/gsm/outgoing_queue.h"

namespace zeb {

ConsoleSubsystems::ConsoleSubsystems(ConsoleContext& ctx, LifecycleHooks& hooks, StartupProgress& progress,
                                     CoreServices services) {
  // ==== core: start-up, close, timers, dialogs (console/core) ====
  main_window = std::make_unique<MainWindow>(ctx, hooks, progress, std::move(services));

  // ==== consolelocks: passwords, panels, install mode (console/consolelocks) ====
  locks = std::make_unique<ConsoleLocks>(ctx);
  // The hook puts the password's loading off until the settings are there; at this point start-up
  // has not run yet.
  hooks.On(LifecycleStep::kSettingsLoaded, "LoadMasterPassword", [this] { locks->LoadMasterPassword(); });

  // ==== intake (console/intake) ====
  intake = std::make_unique<Intake>(ctx);
  intake->Install();
  hooks.On(LifecycleStep::kLoadWordLists, "LoadFilterWords", [this] { intake->word_filter().LoadFilterWords(); });
  hooks.On(LifecycleStep::kLoadWordLists, "LoadSafeWords", [this] { intake->word_filter().LoadSafeWords(); });

  // The crash tests switch one safeguard off to show what it prevents:
  // "identity" (SMS read again act again) or "queue" (SMS waiting to be sent
  // are forgotten at a start, as a queue in memory would be).
  const char* without = std::getenv("ZEB_CRASH_TEST_WITHOUT");
  // getenv gives null for an unset variable, and a string_view must not be made from null. Unset
  // or any other word leaves both safeguards on, and one run can switch off only one of them.
  const std::string_view safeguard_off = without ? without : "";
  if (safeguard_off == "identity") intake->set_identity_check(false);
  // Runs before GsmLink is built, so the link never sees the deleted rows; the rows already sent
  // stay.
  if (safeguard_off == "queue") ctx.db.execute("DELETE FROM OutgoingSms WHERE State <> 'sent'");

  // ==== gsm (console/gsm) ====
  {
    // The link and the connection test share this factory, so the test makes its modem just as the
    // link does.
    const ModemFactory make_modem = gammu_modem_factory(ctx.home.root());
    gsm = std::make_unique<GsmLink>(
        ctx, make_modem,
        [this](const std::string& number, const std::string& text, const std::string& time_text,
               const std::string& reference) { return intake->ProcessMessage(number, text, time_text, reference); });
    ctx.with.sms = gsm.get();
    // What a re-delivery no longer needs: identities whose SMS the modem no
    // longer holds, SMS sent long ago.
    gsm->set_on_inbox_read([this, &ctx](WallTime poll_started) {
      // The start of the poll is passed, not the present time, so that identities noted while the
      // poll ran can be told from older ones.
      intake->PruneHandled(poll_started);
      // A queue object made for this one call is enough, because the queue itself is the
      // OutgoingSms table.
      ctx.Guarded("PruneSent - ", [&] { OutgoingQueue(ctx.db).PruneSent(ctx.loop.wall_now()); });
    });
    serial_setup = std::make_unique<SerialSetup>(ctx, *gsm);
    connection_test = std::make_unique<ConnectionTest>(ctx, *gsm, *serial_setup, make_modem);
    test_phone = std::make_unique<TestPhone>(ctx, *gsm, VirtualModemFolder::default_root(ctx.home.root()));
    port_release = std::make_unique<PortReleaseWatch>(
        ctx, *gsm, PortReleaseRequests(PortReleaseRequests::default_root(ctx.home.root())));
    hooks.On(LifecycleStep::kFillSerialPorts, "FillPortList", [this] { serial_setup->FillPortList(); });
    hooks.On(LifecycleStep::kSettingsLoaded, "LoadSerialSettings", [this] { serial_setup->LoadChoices(); });
    hooks.On(LifecycleStep::kStopPolling, "GetTxtTimer", [this] { gsm->StopPolling(); });
    hooks.On(LifecycleStep::kStartPolling, "ApplySerialSettings", [this, &ctx] {
      // Started before the settings are applied, so the watch also runs when they are refused
      // below.
      port_release->Start();
      try {
        serial_setup->ApplySerialSettings();
      } catch (const Refusal& e) {
        ctx.ui.ShowMessage(e.what(), "error");  // the operator sees why polling is off
      }
    });
    // Without templates both directions halt, reading and sending, but the link is not closed as
    // it is at kStopTimers.
    hooks.On(LifecycleStep::kTemplatesMissing, "GSM timers", [this] {
      gsm->StopPolling();
      gsm->SendSMSTimer().stop();
    });
    hooks.On(LifecycleStep::kStopTimers, "GSM timers", [this] {
      // The watch holds a reference to the link, so it is stopped before the link closes.
      port_release->Stop();
      gsm->Close();
    });
  }

  // ==== moderation (console/moderation) ====
  moderation = std::make_unique<Moderation>(ctx);
  moderation->Install();
  moderation->HookLifecycle(hooks);
  moderation->RegisterDispatch(intake->dispatch());

  // ==== output (console/output) ====
  output = std::make_unique<Output>(ctx);
  output->Install();
  output->WatchOutputTicks(moderation->rotation);
  output->HookLifecycle(hooks);

  // ==== voting and prize draws (console/voting) ====
  voting = std::make_unique<VotingAndDraws>(ctx);
  RegisterVoteDispatch(intake->dispatch(), voting->voting);
  output->driver.set_vote_source(&voting->voting);
  output->driver.add_render_listener([this] { gsm->NoteScreenRendered(); });
  // The second hook is left empty; the draws need only hear of SMS sent.
  gsm->set_draw_hooks([this] { voting->draws.SmsSent(); }, {});

  // ==== SMS campaigns (console/campaigns) ====
  campaigns = std::make_unique<Campaigns>(ctx);
  RegisterCampaignDispatch(*intake, *campaigns);
  hooks.On(LifecycleStep::kLoadRiraZezaTags, "LoadActiveTags", [this] { campaigns->tags.LoadActiveTags(); });
  // Other subsystems reach the open editors through this pointer; the hook below makes the same
  // commit at its own lifecycle step.
  ctx.with.edits = campaigns.get();
  hooks.On(LifecycleStep::kCommitPendingEdits, "CommitPendingEdits", [this] { campaigns->CommitPendingEdits(); });

  // ==== private chat (console/chat) ====
  chat = std::make_unique<PrivateChatSystem>(ctx);
  RegisterChatDispatch(*intake, chat->chat, [this](bool active) { output->driver.set_chat_active(active); });
  // Works as a pair with the next hook: a regular close forgets the chat switch, so what is
  // resumed here was left by a run that never reached kStopTimers.
  hooks.On(LifecycleStep::kSettingsLoaded, "ResumeChat", [this] { chat->chat.ResumeAfterUnclosedRun(); });
  hooks.On(LifecycleStep::kStopTimers, "ChatActive", [this] { chat->chat.ForgetSwitchAtClose(); });

  // ==== user database administration (console/users) ====
  users = std::make_unique<UserDatabase>(ctx);

  // ==== picture intake and library (console/pictures) ====
  picture_screen = std::make_unique<OutputPictureScreen>(output->driver);
  // Pictures keeps to the screen made just above, which is declared before it in the header and so
  // is destroyed after it.
  pictures = std::make_unique<Pictures>(ctx, *picture_screen);
  pictures->HookLifecycle(hooks);
  moderation->rotation.AddOutputTickListener([this] { pictures->display.OutputTick(); });

  // ==== slideshows and the weekly scheduler (console/slideshows) ====
  slide_screen = std::make_unique<OutputSlideScreen>(output->driver);
  slideshows = std::make_unique<Slideshows>(ctx, *slide_screen);
  slideshows->HookLifecycle(hooks);
  output->quick_images.set_slideshow_pause([this] { slideshows->player.Pause(); });
  output->bluff.set_on_show_ended([this] { slideshows->player.ShowEnded(); });
  moderation->rotation.AddOutputTickListener([this] { slideshows->player.OnOutputTick(); });
  locks->on_slide_show_lock = [this](bool locked) { slideshows->scheduler.LockChanged(locked); };
  // Code that takes the rotation from ctx gets this wrapper, which can pause the slideshow. The
  // tick listeners are hung on moderation->rotation itself and pass the wrapper by.
  pausing_rotation = std::make_unique<SlideshowPausingRotation>(moderation->rotation,
                                                                [this] { slideshows->player.Pause(); });
  ctx.with.rotation = pausing_rotation.get();

  // ==== video input (console/video) ====
  video = std::make_unique<VideoInput>(ctx);
  output->driver.set_video(video.get());
  hooks.On(LifecycleStep::kSettingsLoaded, "LoadVideoSettings", [this] { video->LoadSettings(); });
  hooks.On(LifecycleStep::kStartVideo, "ApplyVideoTemplate", [this] { video->StartUp(); });
  hooks.On(LifecycleStep::kButtonsEnabled, "ActivateVideoBtn", [this] { video->ButtonsEnabled(); });
  hooks.On(LifecycleStep::kStopTimers, "VideoInput", [this] { video->Close(); });

  // ==== the rehearsal crowd (console/crowd) ====
  crowd_random = std::make_unique<SodiumRandomSource>();
  // The crowd's texts enter through the test phone, so they take the same way in as its other SMS.
  // Topics are asked for afresh through the callback, not fixed here.
  crowd = std::make_unique<Crowd>(
      ctx, *crowd_random,
      CrowdHooks{.available = [this] { return test_phone->available(); },
                 .send_sms = [this](const std::string& number, const std::string& text) {
                   test_phone->ReceiveSms(number, text);
                 },
                 .topics = [this, &ctx] { return CrowdTopicsNow(ctx); }},
      ctx.home.conf() / "crowd.txt");
  hooks.On(LifecycleStep::kStopTimers, "Crowd", [this] { crowd->Stop(); });

  // A picture on screen holds the slideshow, and the slideshow returns to it.
  pictures->display.set_slideshow_pause([this] { slideshows->player.Pause(); });
  // Until this is set, PictureState() returns a default state. The callback reads the display at
  // each call, so the player sees the present state and not a copy from start-up.
  slide_screen->set_picture_state([this] {
    return PictureScreenState{.showing = pictures->display.picture_showing(),
                              .permanent = pictures->display.permanent(),
                              .auto_slideshow = pictures->display.auto_slideshow_on()};
  });
}

// Members go in reverse order of declaration, so the crowd goes before the test phone, and the
// link before the intake it calls.
ConsoleSubsystems::~ConsoleSubsystems() = default;

CrowdTopics ConsoleSubsystems::CrowdTopicsNow(const ConsoleContext& ctx) {
  CrowdTopics topics{.tags = campaigns->tags.ActiveTags(), .join_keyword = ctx.settings.setup.JoinGroup};
  const auto& labels = voting->voting.display().AnswerLabels;
  // The letter comes from the position, and an empty label is skipped without moving the later
  // ones up: "Yes", "", "No" gives A and C.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].empty()) topics.vote_letters.push_back(static_cast<char>('A' + i));
  }
  for (const auto& group : campaigns->groups.List()) topics.groups.push_back(group.name);
  return topics;
}

}  // namespace zeb
