#include "app/Program.h"

#include "app/AlertUnit.h"
#include "app/AlertWindow.h"
#include "platform/ExceptionDisplay.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/ProgramFolder.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/FocusMarkStyle.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QApplication>
#include <QEvent>

JuboAlertProgram::JuboAlertProgram() {
  try {
    Create();
  } catch (...) {
    Shutdown();
    DestroyAll();
    throw;
  }
}

JuboAlertProgram::~JuboAlertProgram() {
  Shutdown();
  DestroyAll();
}

void JuboAlertProgram::Create() {
  platform::SetApplicationTitle(kApplicationTitle);
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QApplication::setStyle(new windows::FocusMarkStyle);  // every button marked while it has the focus
  focusReturn_ = std::make_unique<platform::FocusReturn>();

  alert_ = std::make_unique<TForm_Alert>(sink_);
  Form_Alert = alert_.get();
  QApplication::setWindowIcon(alert_->TrayIconImage(kTrayIconNormal));
  info_ = std::make_unique<TForm_Info>(sink_, alert_->Services());
  Form_Info = info_.get();
  setting_ = std::make_unique<TForm_Setting>(alert_->Services());
  Form_Setting = setting_.get();
  alertWindow_ = std::make_unique<TForm_AlertWindow>();
  Form_AlertWindow = alertWindow_.get();
  logBrowser_ = std::make_unique<TForm_LogBrowser>(alert_->Services());
  Form_LogBrowser = logBrowser_.get();

  options_ = std::make_unique<TOptionContainer>(*alert_, jubo::SettingsFilePath());
  // The observers follow the settings in the order the forms were created.
  alert_->ObserveSettings(&options_->OptionModel);
  info_->Observer_InstantJubo.SetModel(&options_->OptionModel);

  tempInfo_ = std::make_unique<TTempInfoContainer>();
  TempInfoContainer = tempInfo_.get();
  console_ = std::make_unique<TForm_Console>();
  Form_Console = console_.get();

  if (!options_->TopicLogPurged()) {
    LogWarn("起動時にトピックログを整理できませんでした（データベースが使用中か、書き込めません）。"
            "通知済みのトピックを再び通知することはありません。");
  }
  if (const std::optional<jubo::DateTime>& through = options_->TopicsLeftOutAhead()) {
    LogWarnW(through->ToText() + L" までの日付のトピックは整理済みのため通知しません。"
                                 L"この日時はパソコンの時計より先です（時計が遅れていませんか）。");
  }
  // The program runs on without a notification area; the icon appears when one does.
  if (!TCTrayIcon::TrayAvailable())
    LogWarn("通知領域が見つかりません。トレイアイコンは通知領域が現れたときに表示されます。");
}

int JuboAlertProgram::Run() { return QApplication::exec(); }

void JuboAlertProgram::Shutdown() {
  // The shop thread and the worker end before anything they write into goes.
  if (info_) info_->StopRankingReader();
  if (alert_) alert_->FormDestroy();
}

void JuboAlertProgram::DestroyAll() {
  focusReturn_.reset();  // the windows that close now hand the focus to none
  // Message and diary windows still open close now and free themselves.
  if (alert_) alert_->CloseChildForms();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  console_.reset();
  tempInfo_.reset();
  options_.reset();
  logBrowser_.reset();
  alertWindow_.reset();
  setting_.reset();
  info_.reset();
  alert_.reset();
}
