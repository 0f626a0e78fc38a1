#include "platform/qt/SoundPlayer.h"

#include "platform/qt/SoundOutput.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <dlfcn.h>

#include <string>

namespace platform {

namespace {

// The module beside the program, else the one the build made; null when neither loads.
std::unique_ptr<ISoundOutput> LoadSoundOutput() {
  const std::string beside =
      (QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdString() + kSoundModuleName;
  for (const std::string& path : {beside, std::string(JUBO_SOUND_MODULE)}) {
    // Never closed: the output's code lives in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) continue;
    if (auto create = reinterpret_cast<CreateSoundOutput>(::dlsym(module, kSoundModuleEntry))) {
      return std::unique_ptr<ISoundOutput>(create());
    }
  }
  return nullptr;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(std::string_view path) {
  if (path.empty()) return;
  if (!output_) output_ = LoadSoundOutput();
  if (!output_) return;
  output_->Play(QUrl::fromLocalFile(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))));
}

const QSoundEffect* SoundPlayer::Effect() const { return output_ ? output_->Effect() : nullptr; }

}  // namespace platform
