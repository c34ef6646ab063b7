/*
 * Turns the text printed by a monitor command into Monitor records. ListMonitors runs the command
 * as a child process, gathers its standard output through a pipe and hands it to ParseMonitorList,
 * which cuts it into lines and words and gives the third word to ParseGeometry. A failure on the
 * way, from an empty command to a list without a usable line, ends as nullopt, so a caller that
 * gets a vector can rely on it holding at least one monitor.
 */
#include "console/core/monitors.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>

#include "console/core/power_off.h"

extern char** environ;

namespace zeb {
namespace {

// The whole text must be one number that fits an int: "1920" passes, while "1920px", an empty text
// and "+5" fail, the last because from_chars takes no plus sign.
bool ParseInt(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// "1920/530x1080/300+0+0": width/mm x height/mm + x + y (offsets may be negative).
std::optional<Monitor> ParseGeometry(std::string_view geometry) {
  const auto cross = geometry.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto plus = geometry.find_first_of("+-", cross);
  if (plus == std::string_view::npos) return std::nullopt;
  // "+-800": a sign may follow the "+", so the next one is looked for after it.
  const auto second = geometry.find_first_of("+-", plus + 2);
  if (second == std::string_view::npos) return std::nullopt;
  // Without a slash, find gives npos and substr keeps the whole part, so a size without
  // millimetres, "1920x1080+0+0", parses too.
  auto before_slash = [](std::string_view part) { return part.substr(0, part.find('/')); };
  // Only the plus is removed, since ParseInt reads a minus itself: "+1920" gives 1920 and "+-800"
  // gives -800.
  auto offset = [](std::string_view part, int& out) {
    if (part.starts_with('+')) part.remove_prefix(1);
    return ParseInt(part, out);
  };
  // For "1280/340x1024/270+1920+0" cross is 8, plus 17 and second 22, which gives width 1280,
  // height 1024, x 1920 and y 0.
  Monitor m;
  if (!ParseInt(before_slash(geometry.substr(0, cross)), m.width) ||
      !ParseInt(before_slash(geometry.substr(cross + 1, plus - cross - 1)), m.height) ||
      !offset(geometry.substr(plus, second - plus), m.x) || !offset(geometry.substr(second), m.y))
    return std::nullopt;
  if (m.width <= 0 || m.height <= 0) return std::nullopt;
  return m;
}

// The words are views into line and are valid only as long as its text. Runs of blanks give no
// empty words, and counting "\r" as a blank drops the end of a CRLF line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const auto start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    const auto end = line.find_first_of(" \t\r", start);
    words.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

}  // namespace

std::optional<std::vector<Monitor>> ParseMonitorList(std::string_view text) {
  std::vector<Monitor> monitors;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const auto words = Words(line);
    // " 0: +*DP-1 1920/530x1080/300+0+0  DP-1"
    if (words.size() < 3 || !words[0].ends_with(':')) continue;
    // The index is parsed only to prove that this is a monitor line; its value is not kept.
    int index = 0;
    if (!ParseInt(words[0].substr(0, words[0].size() - 1), index)) continue;
    auto monitor = ParseGeometry(words[2]);
    if (!monitor) continue;
    // The fourth word is the plain output name and is preferred. When it is absent, the second
    // word serves without its leading marks: "+*DP-1" becomes "DP-1".
    std::string_view name = words[1];
    while (!name.empty() && (name.front() == '+' || name.front() == '*')) name.remove_prefix(1);
    monitor->name = std::string(words.size() > 3 ? words[3] : name);
    monitors.push_back(*std::move(monitor));
  }
  if (monitors.empty()) return std::nullopt;
  return monitors;
}

std::optional<std::vector<Monitor>> ListMonitors(const std::string& command_line) {
  const auto args = SplitCommandLine(command_line);
  if (args.empty()) return std::nullopt;
  int pipe_ends[2];
  // O_CLOEXEC keeps both original pipe ends out of the started program; the copy made by dup2 as
  // its standard output lacks the flag and stays open. The parent closes its own write end after
  // the spawn, because read reports the end of output only when no write end is left.
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  if (spawned != 0) {
    ::close(pipe_ends[0]);
    return std::nullopt;
  }
  // A display server that does not answer must not hold up start-up.
  std::string out;
  // One deadline covers the whole output: each poll gets only the time left, so a command that
  // prints slowly cannot stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  bool ended = false;
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{pipe_ends[0], POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (n <= 0) ended = true;
    else out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_ends[0]);
  // A command cut off at the deadline is killed before waitpid, which would otherwise wait for it
  // to finish by itself.
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Text from a command that was cut off or reported failure is not parsed, as the list could be
  // incomplete.
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ParseMonitorList(out);
}

}  // namespace zeb
