/*
 * Records votes in the Votes table, keeps the figures in results_ and the question and answer
 * texts in display_, and puts the vote screens on the output. SetVote() comes before the two Show
 * calls, since it fills the texts they insist on; DoVote() does not check for it and records votes
 * at any time. Database errors while a vote is taken or results are read are caught by Guarded(),
 * while the panel's other calls let theirs through.
 */
#include "console/voting/voting.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "common/encoder/stored_text.h"
#include "common/settings/settings.h"
#include "console/voting/vote_answer.h"
#include "console/voting/vote_labels.h"
#include "console/voting/vote_pictures.h"
#include "console/voting/voting_texts.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

// The letter only chooses the column; the number is bound.
std::string HasVotedQuery(char letter) {
  // A column name cannot be bound as a parameter, so the letter goes into the text and must
  // already be one of A to Z, as ReadVoteAnswer() ensures.
  return std::string("SELECT 1 FROM Votes WHERE UserNumber = ? AND ") + letter + " = 1 LIMIT 1";
}
std::string InsertVoteStatement(char letter) {
  return std::string("INSERT INTO Votes (UserNumber, ") + letter + ") VALUES (?, 1)";
}

// Template names as the registry and the settings keep them, compared
// without regard to case or the kind of slash.
std::string Normalised(std::string_view name) {
  std::string out(name);
  // "Votes\Main.HTML" becomes "votes/main.html". The cast is needed because tolower is undefined
  // for negative char values.
  for (char& c : out) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Nine different numbers, so none repeats another. On an empty table they give A 4, C 2 and D 3
// votes: 44.4%, 22.2% and 33.3%.
const std::array<TestVote, 9> kTestVotes = {{
    {"+447700900001", "A"},
    {"+447700900002", "D"},
    {"+447700900003", "c"},
    {"+447700900004", "d"},
    {"+447700900005", "a"},
    {"+447700900006", "d"},
    {"+447700900007", "c"},
    {"+447700900008", "A"},
    {"+447700900009", "a"},
}};

Voting::Voting(ConsoleContext& ctx) : ctx_(ctx) {}

void Voting::Changed() { ctx_.notifier.Changed("votes"); }

Voting::VoteOutcome Voting::DoVote(const std::string& stored_number, const std::string& text) {
  const VoteAnswer answer = ReadVoteAnswer(text);
  if (answer.kind == VoteAnswer::Kind::kNone) return VoteOutcome::kNotAVote;
  if (answer.kind == VoteAnswer::Kind::kRejected) {
    // The caller gets the same outcome as for a text that is no vote; only the log tells them
    // apart.
    ctx_.LogError(std::string(kDoVoteLog) + answer.reason);
    return VoteOutcome::kNotAVote;
  }
  bool recorded = false;
  if (!ctx_.Guarded(kDoVoteLog, [&] { recorded = RecordVote(stored_number, answer.letter); })) {
    return VoteOutcome::kFailed;
  }
  if (!recorded) return VoteOutcome::kRepeat;
  ++ctx_.counters.SessionVoteCount;
  // The vote is stored by now, so a failure to refresh the figures is only logged and the outcome
  // stays kRecorded. If a load failed, the next recorded vote loads the counts again.
  ctx_.Guarded(kGetVoteResultsLog, [&] { results_.Add(ctx_.db, answer.letter); });
  Changed();
  return VoteOutcome::kRecorded;
}

// One number counts once per letter, not once in all: after a vote for A, a second A returns
// false, but a B is recorded as a row of its own. The number must be in its stored form, or an
// earlier vote is not found.
bool Voting::RecordVote(const std::string& stored_number, char letter) {
  if (ctx_.db.query_one(HasVotedQuery(letter), stored_number)) return false;
  ctx_.db.execute(InsertVoteStatement(letter), stored_number);
  return true;
}

void Voting::GetVoteResults() {
  ctx_.Guarded(kGetVoteResultsLog, [&] { results_.Load(ctx_.db); });
  // Announced even after a failed load, because Load() has set the scores to 0 by then.
  Changed();
}

VoteSetupRow Voting::Setup() const { return LoadVoteSetup(ctx_.db); }

void Voting::SaveSetup(const VoteSetupRow& row) {
  SaveVoteSetup(ctx_.db, row);
  Changed();
}

void Voting::SetVote(const std::string& template_description) {
  if (template_description.empty()) throw VotingRefusal(std::string(kSelectTemplate));
  const std::string file = IniFile(ctx_.home.templates_ini()).read_string(template_description, "file", "");
  const auto template_file = ctx_.home.resolve_template(file);
  std::error_code error;
  // The error_code form does not throw, so a path that cannot be checked ends in the same refusal
  // as a missing file.
  if (!template_file || !fs::is_regular_file(*template_file, error)) {
    ctx_.settings.style.VoteTemplate.clear();
    throw VotingRefusal(std::string(kVoteTemplateNotFound));
  }
  ctx_.settings.style.VoteTemplate = file;
  WriteSetting(ctx_.zebconf, setting::VoteTemplate, file);

  const VoteSetupRow row = LoadVoteSetup(ctx_.db);
  // The template is already stored here, so this refusal keeps the new template but leaves the
  // texts and figures of the previous vote. It also rules out a null question, which is
  // dereferenced below.
  if (IsBlankField(row.question)) throw VotingRefusal(std::string(kNoVotingQuestion));
  ctx_.CommitPendingEdits();

  // Only the session count and the shown figures start again. The Votes table and the counts in
  // results_ stay, so the next recorded vote publishes shares that include earlier votes.
  ctx_.counters.SessionVoteCount = 0;
  results_.ClearScores();
  results_.ResetLabels();
  display_.VoteQuestion = *row.question;
  for (int i = 0; i < 26; ++i) display_.AnswerLabels[i] = AnswerLabel(static_cast<char>('A' + i), row.answers[i]);
  display_.AnswerArray = AnswerArray(row.answers);
  WriteVotePictures(ctx_.zebconf, ctx_.settings.votes);
  display_.VoteResultsShown = false;
  // Must follow the resets above: the test votes go through DoVote(), which fills the session
  // count, scores and labels again.
  if (ctx_.settings.setup.AM) CastTestVotes();
  ctx_.RefreshCounts();
  Changed();
}

void Voting::CastTestVotes() {
  // DoVote() looks numbers up in their stored form, hence the encoding. Cast again while the rows
  // are still there, each one is a repeat and adds nothing.
  for (const TestVote& vote : kTestVotes) DoVote(EncodeStoredText(vote.number), vote.text);
}

void Voting::OpenPanel() {
  ctx_.CommitPendingEdits();
  GetVoteResults();
}

void Voting::ResetAll() {
  ctx_.CommitPendingEdits();
  DeleteVoteSetup(ctx_.db);
  ctx_.db.execute("DELETE FROM Votes");
  ctx_.counters.SessionVoteCount = 0;
  // Follows the delete, so if that throws, the counts still match the table.
  results_.CountsCleared();
  results_.ClearScores();
  results_.ResetLabels();
  // The empty question makes both Show calls refuse until SetVote() has run again.
  display_.VoteQuestion.clear();
  display_.AnswerLabels.fill("");
  ctx_.RefreshCounts();
  Changed();
}

// Smaller than ResetAll(): the setup row, the question, the answer labels and the session count
// stay. The scores stay too, until the next load, recorded vote or ShowVoting().
void Voting::ResetResults() {
  ctx_.CommitPendingEdits();
  ctx_.db.execute("DELETE FROM Votes");
  results_.CountsCleared();
  results_.ResetLabels();
  Changed();
}

// A refused path throws before the assignment, so the old picture stays. The choice changes only
// the settings in memory; SetVote() writes the pictures to the configuration.
void Voting::ChangePicture(int picture, std::string_view relative) {
  if (picture < 0 || picture > 3) throw std::invalid_argument("picture must be A, B, C or D");
  std::string* slots[] = {&ctx_.settings.votes.PicA, &ctx_.settings.votes.PicB, &ctx_.settings.votes.PicC,
                          &ctx_.settings.votes.PicD};
  *slots[picture] = ResolveVotePicture(ctx_.home, relative).generic_string();
  Changed();
}

void Voting::ShowVoting() {
  ctx_.CommitPendingEdits();
  if (display_.VoteQuestion.empty() || display_.AnswerArray.empty())
    throw VotingRefusal(std::string(kVotingNotSetUp));
  // The screen that invites votes starts with empty scores; the counts are untouched and return
  // with the next vote or load.
  results_.ClearScores();
  display_.VoteResultsShown = false;
  ShowVoteScreen(kShowVotingLog);
}

void Voting::ShowVotingResults() {
  ctx_.CommitPendingEdits();
  // Results need labels for both A and B, whereas ShowVoting() accepts any one answer. A vote with
  // only C and D filled can be shown but its results cannot.
  if (display_.VoteQuestion.empty() || display_.AnswerLabels[0].empty() || display_.AnswerLabels[1].empty())
    throw VotingRefusal(std::string(kVotingNotSetUp));
  // Read before the screen is shown, because CurrentVoteValues() takes the scores and total from
  // results_.
  GetVoteResults();
  display_.VoteResultsShown = true;
  ShowVoteScreen(kShowVotingResultsLog);
}

void Voting::ShowVoteScreen(std::string_view log_line) {
  const std::string vote_template = ctx_.settings.style.VoteTemplate;
  if (RotationControl* rotation = ctx_.with.rotation) {
    rotation->ShowTimedScreen(vote_template, rotation->QuickDisplayTime());
  } else if (ScreenOutput* output = ctx_.with.output) {
    output->SetCurrentTemplate(vote_template);
    output->UpdateHTML();
    // The vote template is current only for this one update; the message template is put back
    // afterwards. With rotation present, the timed screen is left to it instead.
    output->SetCurrentTemplate(ctx_.settings.style.MessageTemplate);
  }
  ctx_.logs.WriteEventLog(log_line);
  Changed();
}

void Voting::SetVoteText(const std::string& text) {
  // Written first, so if the write throws, the text in memory is unchanged.
  WriteSetting(ctx_.zebconf, setting::VoteText, text);
  ctx_.settings.setup.VoteText = text;
}

// The texts are those of the last SetVote(), but which answers are in use is read from the setup
// row on each call, so an edit saved since then shows there first.
VoteTagValues Voting::CurrentVoteValues() {
  VoteTagValues values{.VoteQuestion = display_.VoteQuestion,
                       .AnswerLabels = display_.AnswerLabels,
                       .AnswerArray = display_.AnswerArray,
                       .VoteTotalText = results_.total_text(),
                       .VoteScores = results_.scores(),
                       .VoteResultsShown = display_.VoteResultsShown};
  // A render must not fail for the row: without it no answer is in use.
  ctx_.Guarded("VoteSetup - ", [&] {
    const VoteSetupRow row = LoadVoteSetup(ctx_.db);
    for (int i = 0; i < 26; ++i) values.AnswerInUse[i] = !IsBlankField(row.answers[i]);
  });
  return values;
}

std::string Voting::VoteTemplateDescription() const {
  const std::string wanted = Normalised(ctx_.settings.style.VoteTemplate);
  // Without this check, a "votes" section with no file entry would match an unset template.
  if (wanted.empty()) return {};
  const IniFile registry(ctx_.home.templates_ini());
  for (const std::string& description : registry.sections()) {
    if (registry.read_string(description, "type", "") == "votes" &&
        Normalised(registry.read_string(description, "file", "")) == wanted)
      return description;
  }
  return {};
}

std::array<std::string, 4> Voting::VotePictures() const {
  const VoteSettings& v = ctx_.settings.votes;
  return {v.PicA, v.PicB, v.PicC, v.PicD};
}

}  // namespace zeb
