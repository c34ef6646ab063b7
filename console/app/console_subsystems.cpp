#include "console/app/console_subsystems.h"

#include "common/modem/gammu_modem.h"
#include "console/app/campaign_dispatch.h"
#include "console/app/chat_dispatch.h"
#include "console/app/vote_dispatch.h"

namespace zeb {

ConsoleSubsystems::ConsoleSubsystems(ConsoleContext& ctx, LifecycleHooks& hooks, StartupProgress& progress,
                                     CoreServices services) {
  // ==== core: start-up, close, timers, dialogs (console/core) ====
  main_window = std::make_unique<MainWindow>(ctx, hooks, progress, std::move(services));

  // ==== consolelocks: passwords, panels, install mode (console/consolelocks) ====
  locks = std::make_unique<ConsoleLocks>(ctx);
  hooks.On(LifecycleStep::kSettingsLoaded, "LoadMasterPassword", [this] { locks->LoadMasterPassword(); });

  // ==== intake (console/intake) ====
  intake = std::make_unique<Intake>(ctx);
  intake->Install();
  hooks.On(LifecycleStep::kLoadWordLists, "LoadFilterWords", [this] { intake->word_filter().LoadFilterWords(); });
  hooks.On(LifecycleStep::kLoadWordLists, "LoadSafeWords", [this] { intake->word_filter().LoadSafeWords(); });

  // ==== gsm (console/gsm) ====
  {
    const ModemFactory make_modem = gammu_modem_factory(ctx.home.root());
    gsm = std::make_unique<GsmLink>(
        ctx, make_modem, [this](const std::string& number, const std::string& text, const std::string& time_text) {
          intake->ProcessMessage(number, text, time_text);
        });
    ctx.with.sms = gsm.get();
    serial_setup = std::make_unique<SerialSetup>(ctx, *gsm);
    connection_test = std::make_unique<ConnectionTest>(ctx, *gsm, *serial_setup, make_modem);
    test_phone = std::make_unique<TestPhone>(ctx, *gsm, VirtualModemFolder::default_root(ctx.home.root()));
    port_release = std::make_unique<PortReleaseWatch>(
        ctx, *gsm, PortReleaseRequests(PortReleaseRequests::default_root(ctx.home.root())));
    hooks.On(LifecycleStep::kFillSerialPorts, "FillPortList", [this] { serial_setup->FillPortList(); });
    hooks.On(LifecycleStep::kSettingsLoaded, "LoadSerialSettings", [this] { serial_setup->LoadChoices(); });
    hooks.On(LifecycleStep::kStopPolling, "GetTxtTimer", [this] { gsm->StopPolling(); });
    hooks.On(LifecycleStep::kStartPolling, "ApplySerialSettings", [this, &ctx] {
      port_release->Start();
      try {
        serial_setup->ApplySerialSettings();
      } catch (const SerialSettingsError& e) {
        ctx.ui.ShowMessage(e.what(), "error");  // the operator sees why polling is off
      }
    });
    hooks.On(LifecycleStep::kTemplatesMissing, "GSM timers", [this] {
      gsm->StopPolling();
      gsm->SendSMSTimer().stop();
    });
    hooks.On(LifecycleStep::kStopTimers, "GSM timers", [this] {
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
  gsm->set_draw_hooks([this] { voting->draws.SmsSent(); }, {});

  // ==== SMS campaigns (console/campaigns) ====
  campaigns = std::make_unique<Campaigns>(ctx);
  RegisterCampaignDispatch(*intake, *campaigns);
  hooks.On(LifecycleStep::kLoadRiraZezaTags, "LoadActiveTags", [this] { campaigns->tags.LoadActiveTags(); });
  hooks.On(LifecycleStep::kCommitPendingEdits, "CommitPendingEdits", [this] { campaigns->CommitPendingEdits(); });

  // ==== private chat (console/chat) ====
  chat = std::make_unique<PrivateChatSystem>(ctx);
  RegisterChatDispatch(*intake, chat->chat, [this](bool active) { output->driver.set_chat_active(active); });

  // ==== user database administration (console/users) ====
  users = std::make_unique<UserDatabase>(ctx);
}

ConsoleSubsystems::~ConsoleSubsystems() = default;

}  // namespace zeb
