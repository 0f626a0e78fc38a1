#include "platform/qt/SoundPlayer.h"

#include <QSoundEffect>
#include <QString>
#include <QUrl>

namespace platform {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(std::string_view path) {
  if (path.empty()) return;
  if (!effect_) effect_ = std::make_unique<QSoundEffect>();
  const QUrl source = QUrl::fromLocalFile(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  effect_->stop();
  if (effect_->source() != source) effect_->setSource(source);
  effect_->play();  // an effect still loading plays once it has loaded
}

}  // namespace platform
