// jubo-standin: the stand-in Jubo site as a program, for trying the client by hand.
//   jubo-standin --email ADDRESS --password PASSWORD [--port N] [--lf]
// Serves on 127.0.0.1 until interrupted; point the client at it with
// JUBO_SERVICE_HOST=127.0.0.1:PORT.
#include "tools/standin/Site.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: jubo-standin --email ADDRESS --password PASSWORD [--port N] [--lf]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string email;
  std::string password;
  long port = 0;
  bool lf = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--email" && hasValue) {
      email = argv[++i];
    } else if (option == "--password" && hasValue) {
      password = argv[++i];
    } else if (option == "--port" && hasValue) {
      char* rest = nullptr;
      port = std::strtol(argv[++i], &rest, 10);
      if (*rest != '\0' || port < 0 || port > 65535) return Usage();
    } else if (option == "--lf") {
      lf = true;
    } else {
      return Usage();
    }
  }
  if (email.empty() || password.empty()) return Usage();

  // Wait for the end signal on this thread; the site's threads must not take it.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  try {
    standin::Site site;
    site.WithModel([&](standin::Model& model) {
      model.email = email;
      model.password = password;
    });
    if (lf) site.SetLineEnd(standin::LineEnd::Lf);
    const auto used = site.Start(static_cast<std::uint16_t>(port));
    std::printf("jubo-standin: serving on 127.0.0.1:%u\n", static_cast<unsigned>(used));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&ending, &signal);
    site.Stop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "jubo-standin: %s\n", error.what());
    return 1;
  }
  return 0;
}
