#pragma once
// A sound server of the test's own: PulseAudio with one null sink, run from a temporary folder
// (its own runtime folder, home and configuration, so that no user's server or settings take
// part) and reached through PULSE_SERVER while it lives. A SinkRecording captures what the sink
// plays, from its monitor, as the sounds it heard. Available() is false where PulseAudio is not
// installed or did not start.
#include "tests/HelperProcess.h"
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"
#include "tests/UserFolders.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

namespace sound_server {

// Starts a program (looked up on the PATH) with its arguments and no other environment than the
// one given, its output to log; the pid, or -1.
inline pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::filesystem::path& log) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  ::posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline bool Running(pid_t pid) { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

inline void Stop(pid_t pid) {
  if (!Running(pid)) return;  // one that has ended is reaped already
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

inline void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

}  // namespace sound_server

class SoundServer {
 public:
  static constexpr int kRate = 44100;  // the sink's and the recording's: mono, 16 bits
  static constexpr const char* kSink = "jubo_test";

  SoundServer() {
    // No user's client settings, no autospawn, and the client's cookie here: it is made where
    // missing, and a test process keeps the home of whoever runs it.
    std::ofstream(folder_ / "client.conf") << "cookie-file = " << (folder_ / "cookie").string() << "\n";
    const char* path = std::getenv("PATH");
    std::vector<std::string> environment{"PATH=" + std::string(path ? path : "/usr/bin:/bin")};
    for (const auto& [name, value] : UserFolders(folder_ / "home")) environment.push_back(name + "=" + *value);
    // No rewinds: the monitor then carries exactly what the sink played, from the first sample.
    pid_ = sound_server::Spawn(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
         std::string("module-null-sink sink_name=") + kSink + " norewinds=1 rate=44100 channels=1 format=s16le", "-L",
         "module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string()},
        environment, folder_ / "pulseaudio.log");
    for (int waited = 0; waited < 3000 && sound_server::Running(pid_); ++waited) {  // a minute at most
      if (std::filesystem::exists(socket_)) {
        available_ = true;
        break;
      }
      sound_server::Pause();
    }
  }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;
  ~SoundServer() { sound_server::Stop(pid_); }

  bool Available() const { return available_; }
  std::string Address() const { return "unix:" + socket_.string(); }
  std::string Log() const {
    std::ifstream in(folder_ / "pulseaudio.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const TemporaryFolder& Folder() const { return folder_; }

 private:
  TemporaryFolder folder_;
  std::filesystem::path socket_ = folder_ / "native";
  pid_t pid_ = -1;
  bool available_ = false;
  ScopedVariable server_{"PULSE_SERVER", ("unix:" + socket_.string()).c_str()};
  ScopedVariable clientConfig_{"PULSE_CLIENTCONFIG", (folder_ / "client.conf").c_str()};
};

// What the sink plays, recorded from its monitor while the recording lives.
class SinkRecording {
 public:
  explicit SinkRecording(const SoundServer& server)
      : file_(server.Folder() / "sink.raw"),
        parec_({"parec", "--server=" + server.Address(), "--device=" + std::string(SoundServer::kSink) + ".monitor",
                "--raw", "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=20", file_.string()},
               {.output = server.Folder() / "parec.log"}) {}

  // Waits until the recording has begun (a tenth of a second of samples); false if it never does.
  bool WaitUntilRecording() {
    for (int waited = 0; waited < 3000 && parec_.Running(); ++waited) {
      if (Samples().size() >= SoundServer::kRate / 10) return true;
      sound_server::Pause();
    }
    return false;
  }

  // Waits until the recording holds count sounds, each followed by half a second of silence (at
  // most a minute), and gives the length of each sound heard so far in seconds.
  std::vector<double> WaitForSounds(size_t count) {
    std::vector<double> heard;
    for (int waited = 0; waited < 3000 && parec_.Running(); ++waited) {
      heard = Sounds(Samples());
      if (heard.size() >= count) break;
      sound_server::Pause();
    }
    return heard;
  }

 private:
  std::vector<int16_t> Samples() const {
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
  }

  // A sound: from a sample louder than 1% of full scale to the last such sample before half a
  // second of quiet.
  static std::vector<double> Sounds(const std::vector<int16_t>& samples) {
    constexpr int kLoud = 328;
    constexpr size_t kQuiet = SoundServer::kRate / 2;
    std::vector<double> sounds;
    size_t start = 0, last = 0;
    bool inSound = false;
    for (size_t i = 0; i < samples.size(); ++i) {
      const bool loud = samples[i] > kLoud || samples[i] < -kLoud;
      if (loud) {
        if (!inSound) start = i;
        inSound = true;
        last = i;
      } else if (inSound && i - last >= kQuiet) {
        sounds.push_back(static_cast<double>(last + 1 - start) / SoundServer::kRate);
        inSound = false;
      }
    }
    return sounds;
  }

  std::filesystem::path file_;
  HelperProcess parec_;
};

}  // namespace testing_support
