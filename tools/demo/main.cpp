// jubo-demo-home: prepares a program folder for the demo (scripts/run): the settings file
// with the stand-in's demo account, short check and visitor cycles and every kind of new item
// alerted and listed, and an alert sound.
//   jubo-demo-home FOLDER EMAIL
// The password comes from JUBO_STANDIN_PASSWORD (the process list shows every argument); it
// is stored enciphered, as the program's settings store writes it.
#include "platform/IniFile.h"
#include "state/StoredAccount.h"
#include "tools/demo/WaveFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A short two-note chime: 16-bit mono PCM at 22050 Hz.
std::string ChimeWave() {
  constexpr int kRate = 22050;
  std::vector<std::int16_t> samples;
  for (const double frequency : {880.0, 1320.0}) {
    const int count = kRate / 5;
    for (int i = 0; i < count; ++i) {
      const double fade = 1.0 - static_cast<double>(i) / count;
      const double value = std::sin(2 * std::numbers::pi * frequency * i / kRate) * fade * 0.4;
      samples.push_back(static_cast<std::int16_t>(value * 32767));
    }
  }
  return demo::MonoWave(samples, kRate);
}

}  // namespace

int main(int argc, char** argv) {
  const char* password = std::getenv("JUBO_STANDIN_PASSWORD");
  if (argc != 3 || !password || !*password) {
    std::fprintf(stderr, "usage: JUBO_STANDIN_PASSWORD=... jubo-demo-home FOLDER EMAIL\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path sound = folder / "alert.wav";
    std::ofstream(sound, std::ios::binary) << ChimeWave();

    platform::TIniFile ini(folder / "JuboAlert.ini");
    WriteStoredAccount(ini, argv[2], password);
    ini.WriteInteger("Config", "Cycle", 60000);  // the shortest the program takes
    // New messages alert in the popup, with the sound.
    ini.WriteBool("Config", "EnablePopupReceiveMessage", false);
    ini.WriteString("Config", "AlertSoundFileName", sound.string());
    ini.WriteBool("Config", "EnableAlertSound", true);
    // Community posts and visitors alert and are listed in the instant window too; the
    // visitor page is read every minute.
    for (const char* key :
         {"EnableAlertCommunity", "EnableListCommunity", "EnableAlertFootprint", "EnableListFootprint"}) {
      ini.WriteBool("Config", key, true);
    }
    ini.WriteInteger("Config", "FootprintLogCycle", 1);
    ini.UpdateFile();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "jubo-demo-home: %s\n", error.what());
    return 1;
  }
  return 0;
}
