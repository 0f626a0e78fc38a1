// Takes pictures of the settings dialog, the diary editor and the visitor log browser with
// sample content: the program starts in a folder of its own (no service is reached), the
// windows are shown on the X server of DISPLAY and each is saved as a PNG into the folder
// given as the first argument.
//
//   xvfb-run -a build/release/tools/screenshots/editor-windows-shot docs/screenshots
#include "app/AlertUnit.h"
#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/RecordingUiServices.h"
#include "platform/qt/Application.h"
#include "service/http/ServiceEnvironment.h"
#include "service/tables/FootprintTable.h"
#include "service/tables/UserTable.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QThread>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The day of the sample visits.
class SampleClock : public platform::IClock {
 public:
  // Fills only year, month, day, hour and minute; any other field keeps whatever a
  // default-constructed LocalTime holds, and every call returns the same moment.
  platform::LocalTime Now() const override {
    platform::LocalTime now;
    now.year = 2009;
    now.month = 8;
    now.day = 8;
    now.hour = 23;
    now.minute = 30;
    return now;
  }
};

// Runs the event loop twenty times, each pass handling events for up to 20 ms and then sleeping 10
// ms, so pending paints and layouts land before a window is grabbed.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// QWidget::grab renders the widget's own painting rather than reading the screen. The printed line
// reports each file, and the result is returned so main can AND it into its exit status.
bool Save(QWidget* window, const std::filesystem::path& file) {
  window->raise();
  Settle();
  const bool saved = window->grab().save(QString::fromStdString(file.string()), "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", file.c_str());
  return saved;
}

// A month of visits by a dozen visitors, some of them friends.
void FillVisitorLog() {
  const wchar_t* names[] = {L"さくら", L"たろう", L"ゆき", L"けんじ", L"みどり", L"はると",
                            L"あおい", L"そうた", L"ひなた", L"りく", L"めい", L"こはる"};
  jubo::FootprintList visits;
  for (int i = 0; i < 60; ++i) {
    // Spreads the sixty visits over the twelve names. For example, i=5 gives (35+1)%12=0 and i=6
    // gives (42+1)%12=7.
    const int who = (i * 7 + i / 5) % 12;
    jubo::FootprintUser visit;
    visit.name = names[who];
    // Same id formula as the friends list below, so friends 0, 3 and 8 are the visitors さくら, けんじ
    // and ひなた.
    visit.userId = 120000 + who * 137;
    visit.year = 2009;
    visit.month = i < 40 ? 8 : 7;
    // The first forty visits fall in August, six per day counting down from the 8th (i=0..5 on the
    // 8th, i=36..39 on the 2nd). The other twenty fall in July, from the 31st (i=40) down to the
    // 12th (i=59).
    visit.day = i < 40 ? 8 - i / 6 : 31 - (i - 40);
    // Hours run from 23 down to 7, and minutes step by 13 modulo 60.
    visit.hour = 23 - i % 17;
    visit.minute = (i * 13) % 60;
    visits.visits.push_back(visit);
  }
  jubo::FootprintTable::Store(visits, nullptr);
  jubo::CMyJubos friends;
  friends.items = {{120000, L"さくら"}, {120000 + 3 * 137, L"けんじ"}, {120000 + 8 * 137, L"ひなた"}};
  jubo::UserTable::StoreAll(friends);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // create_directories without an error_code throws filesystem_error if the folder cannot be made.
  const std::filesystem::path output = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(output);
  // mkdtemp rewrites the six X's in place, which is why the template is a writable array and not a
  // string literal.
  char folder[] = "/tmp/jubo-shots-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  ::setenv("JUBO_ALERT_HOME", folder, 1);
  ::setenv("JUBO_SERVICE_HOST", "127.0.0.1:9", 1);  // nothing is read from a service here
  {
    // Written into the temporary home before the program object is created further down.
    std::FILE* settings = std::fopen((std::string(folder) + "/JuboAlert.ini").c_str(), "w");
    if (settings) {
      std::fputs("[Account]\nEmail=taro@example.com\n[Config]\nEnableOpenInstantJuboWithRun=0\n"
                 "HotKeyCodeForInstant=327802\nEnableAutoHideAlertWindow=1\n",
                 settings);
      std::fclose(settings);
    }
  }
  // The clock lives on main's stack, and SetClock(nullptr) at the end detaches it before it goes
  // out of scope.
  SampleClock clock;
  platform::SetClock(&clock);
  jubo::StartServiceClient();
  // Called before TApplication is constructed, because the Qt platform plugin is chosen at
  // construction.
  platform::TApplication::PreferXcbPlatform();
  platform::TApplication application(argc, argv);
  platform::RecordingUiServices ui;
  // Declared after ui, so it is destroyed first and never outlives the services it installed.
  const platform::ScopedUiServices installedUi(ui);
  bool ok = true;
  {
    // Scoped so the program and its windows are gone before deferred deletes are flushed and the
    // folder is removed.
    JuboAlertProgram program;
    FillVisitorLog();

    Form_Setting->show();
    Form_Setting->Setting_PageControl->setCurrentIndex(1);
    ok &= Save(Form_Setting, output / "settings-dialog.png");
    Form_Setting->Button_CancelClick();

    TempInfoContainer->Premium = true;
    Form_Alert->PM_WriteDiaryClick();
    // Relies on PM_WriteDiaryClick having appended the editor as the last entry of OpenChildForms.
    auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
    editor->DiaryTitle_Edit->setText(QStringLiteral("夏休みの思い出"));
    QTextCursor cursor(editor->DiaryBody_Edit->document());
    QTextCharFormat large;
    large.setFontPointSize(18);
    large.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("海に行きました！\n"), large);
    // A default QTextCharFormat, so each run inserted with it drops the colour, size and weight of
    // the run before.
    QTextCharFormat plain;
    cursor.insertText(QStringLiteral("朝から快晴で、"), plain);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("とても暑い"), red);
    cursor.insertText(QStringLiteral("一日でした。\n夕方には"), plain);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    underline.setForeground(QColor(0, 0, 255));
    cursor.insertText(QStringLiteral("花火"), underline);
    cursor.insertText(QStringLiteral("も見られて大満足です。"), plain);
    // Selects the first character so a selection shows in the picture.
    editor->DiaryBody_Edit->moveCursor(QTextCursor::Start);
    editor->DiaryBody_Edit->moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    ok &= Save(editor, output / "diary-editor.png");
    // Clearing both modified flags means the editor holds no unsaved edits when close runs.
    editor->DiaryTitle_Edit->setModified(false);
    editor->DiaryBody_Edit->document()->setModified(false);
    editor->close();

    Form_LogBrowser->show();
    Form_LogBrowser->ListBox_FootprintTypeList->setCurrentRow(3);  // the last week
    Form_LogBrowser->ListView_Footprint->setCurrentIndex(Form_LogBrowser->ListView_Footprint->model()->index(2, 0));
    ok &= Save(Form_LogBrowser, output / "log-browser.png");
    Form_LogBrowser->hide();
    program.Shutdown();
  }
  // No event loop runs again, so objects scheduled with deleteLater are deleted here, before the
  // temporary folder goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::filesystem::remove_all(folder);
  platform::SetClock(nullptr);
  // Exits 0 only when all three PNGs were written.
  return ok ? 0 : 1;
}
