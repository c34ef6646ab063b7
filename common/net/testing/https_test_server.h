// A real HTTPS server for tests: a certificate authority and a server
// certificate for 127.0.0.1 made with openssl at start, and python3's
// http.server with ssl serving a folder. Besides plain files it answers
//   .../cut-NAME    (any file whose name begins with "cut-") the headers with
//                   its full length, then half of the body, then the
//                   connection closes;
//   /to-http/NAME   a redirect to NAME over plain http.
// Start() waits for the server's port for a bounded time. Test code only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/db/testing/temp_folder.h"

// POSIX leaves the declaration of this variable to the program; posix_spawnp needs it to hand our
// environment to python3.
extern char** environ;

namespace zeb::testing {

// Called with the certificate, the key and the folder, in that order. Binding to port 0 lets the
// system pick a free port, so tests can run side by side. The socket already listens when "PORT n"
// is printed, so a client may connect as soon as Start has read it. The flush is needed because
// python3 buffers output that goes to a pipe.
inline constexpr const char* kHttpsTestServerScript = R"PY(
import http.server, os, socket, ssl, sys, threading

cert, key, root = sys.argv[1], sys.argv[2], sys.argv[3]

class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if os.path.basename(self.path).startswith('cut-'):
            path = os.path.join(root, self.path.lstrip('/'))
            with open(path, 'rb') as f:
                data = f.read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if self.path.startswith('/to-http/'):
            self.send_response(302)
            self.send_header('Location', 'http://127.0.0.1:%d/%s' % (port, self.path[len('/to-http/'):]))
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        super().do_GET()

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
port = server.server_address[1]
print('PORT %d' % port, flush=True)
server.serve_forever()
)PY";

// Owns one python3 process. Start makes the certificates, launches the script and learns the port;
// url, port and ca_file are of use only after it has returned. Stop ends the process and may be
// called again without effect, so the destructor calls it in any case. Copying is barred because
// two objects would then stop the same process.
class HttpsTestServer {
 public:
  // Serves the files under root.
  explicit HttpsTestServer(std::filesystem::path root) : root_(std::move(root)) {}
  ~HttpsTestServer() { Stop(); }
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  // Throws std::runtime_error when openssl or python3 fail, or the port does
  // not come within ten seconds.
  void Start() {
    const auto dir = certs_.path();
    {
      std::ofstream(dir / "ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                        "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
      std::ofstream(dir / "server.py") << kHttpsTestServerScript;
    }
    // Holds an opening quote and the folder; each use below adds a file name and the closing
    // quote, as in '/tmp/x/ca.key'. The folder's path must therefore contain no single quote.
    const std::string d = "'" + dir.string() + "/";
    // The three commands build on each other: first the CA's key and self-signed certificate, then
    // the server's key and signing request, then the server certificate signed by the CA. Clients
    // need only ca.pem.
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=Zeb Test CA'"
        " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
        " -keyout " + d + "ca.key' -out " + d + "ca.pem'");
    Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost -keyout " + d +
        "server.key' -out " + d + "server.csr'");
    Run("openssl x509 -req -days 2 -in " + d + "server.csr' -CA " + d + "ca.pem' -CAkey " + d +
        "ca.key' -CAcreateserial -extfile " + d + "ext.cnf' -out " + d + "server.pem'");

    int out[2];
    // Close-on-exec keeps both pipe ends out of the child, except for the copy that the dup2
    // action makes as its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // These strings must outlive the spawn call, as argv only points into them.
    const std::string script = (dir / "server.py").string(), cert = (dir / "server.pem").string(),
                      key = (dir / "server.key").string(), root = root_.string();
    const char* argv[] = {"python3", script.c_str(), cert.c_str(), key.c_str(), root.c_str(), nullptr};
    // Returns the error number itself instead of setting errno.
    const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      // After a failed spawn the pid has no defined value, and Stop must not signal it.
      pid_ = -1;
      throw std::runtime_error("python3 could not be started");
    }
    std::string line;
    pollfd p{.fd = out[0], .events = POLLIN};
    // Reads until a whole line is there, since the text may come in pieces. A time-out ends the
    // loop, and so does the end of the pipe when python3 dies early; that end is seen only because
    // our copy of the write end is closed.
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
      char buffer[64];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (line.rfind("PORT ", 0) != 0) {
      Stop();
      throw std::runtime_error("the HTTPS test server did not start");
    }
    // Skips the five characters of "PORT "; stoi stops at the line end, so "PORT 43123\n" gives
    // 43123.
    port_ = std::stoi(line.substr(5));
  }

  void Stop() {
    // Also guards the kill below: a pid of -1 would signal every process we may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // "https://127.0.0.1:PORT/" + path.
  std::string url(const std::string& path = "") const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
  std::string ca_file() const { return (certs_.path() / "ca.pem").string(); }
  int port() const { return port_; }

 private:
  // The command goes through the shell, so paths in it must be quoted. Its output is dropped; only
  // the exit status counts.
  static void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
      throw std::runtime_error("failed: " + command);
  }

  std::filesystem::path root_;
  // Members are destroyed after the destructor's body, so the process has ended before this folder
  // goes.
  TempFolder certs_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace zeb::testing
