// Exporting the visitor log: through a symbolic link the rows reach the file the link names,
// and the link stays a link; the file dialog opens in the user's home folder, then in the
// folder last chosen, with its columns whole.
#include "windows/LogBrowserUnit.h"

#include "platform/RecordingUiServices.h"
#include "service/tables/FootprintTable.h"
#include "tests/QtOwnThreads.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/windows/ModalDialog.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::string kRow = "2009/08/08 09:00\tguest\t7\n";

class LogBrowserExport : public testsupport::AlertProgramTest {
 protected:
  void SetUp() override {
    JUBO_SKIP_WHERE_QT_STARTS("the file dialog's file-info gatherer");
    AlertProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
    jubo::FootprintList visits;
    visits.visits.push_back({L"guest", 7, 2009, 8, 8, 9, 0});
    ASSERT_TRUE(jubo::FootprintTable::Store(visits, nullptr));
    Form_LogBrowser->show();
    PumpEvents();
    Form_LogBrowser->ListBox_FootprintTypeList->setCurrentRow(0);  // 今日
    fs::create_directory(home / "data");
  }

  // Clicks the export button and types the path into the save dialog.
  void ExportTo(const fs::path& path) {
    testsupport::OnNextModalDialog<QFileDialog>(
        [path](QFileDialog* dialog) { testsupport::ChooseFile(dialog, QString::fromStdString(path.string())); });
    QTest::mouseClick(Form_LogBrowser->Button_ExportFPLogs, Qt::LeftButton);
  }

  static unsigned Mode(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
  }

  // What the link holds; "(no link)" when the name is no longer a link.
  static std::string LinkText(const fs::path& path) {
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    return error ? "(no link)" : target.string();
  }

  // The names in the folder: a temporary file left behind would show here.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(LogBrowserExport, AChainOfLinksLeadsTheRowsToTheFileItNames) {
  const fs::path target = home / "data" / "visits.txt";
  testing_support::WriteText(target, "old\n");
  ::chmod(target.c_str(), 0640);
  fs::create_symlink("data/visits.txt", home / "near");  // relative to the link's folder
  fs::create_symlink(home / "near", home / "far");

  ExportTo(home / "far");

  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_EQ(LinkText(home / "far"), (home / "near").string());
  EXPECT_EQ(LinkText(home / "near"), "data/visits.txt");
  EXPECT_EQ(testing_support::FileText(target), "old\n" + kRow);
  EXPECT_EQ(Mode(target), 0640u);
  EXPECT_EQ(Names(home / "data"), std::vector<std::string>{"visits.txt"});
}

TEST_F(LogBrowserExport, ADanglingLinkNamesTheFileToCreate) {
  fs::create_symlink("data/new.txt", home / "link");

  ExportTo(home / "link");

  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_EQ(LinkText(home / "link"), "data/new.txt");
  EXPECT_EQ(testing_support::FileText(home / "data" / "new.txt"), kRow);
  EXPECT_EQ(Mode(home / "data" / "new.txt"), 0600u);
}

TEST_F(LogBrowserExport, LinksWithoutEndAreAnError) {
  fs::create_symlink("b", home / "a");
  fs::create_symlink("a", home / "b");

  ExportTo(home / "a");

  EXPECT_EQ(ui.Shown(), (std::vector<platform::ShownMessageBox>{
                            {"ファイル書き出し中にエラーが発生したため、書き出し処理を中止しました。", "エラー"}}));
  EXPECT_EQ(LinkText(home / "a"), "b");
  EXPECT_EQ(LinkText(home / "b"), "a");
}

// What the export's file dialog shows when it opens: its folder, and the columns (but for the
// names) narrower than what they hold, once its rows are there.
struct DialogView {
  QString folder;
  std::vector<std::string> cutColumns;
};

TEST_F(LogBrowserExport, TheDialogOpensAtHomeThenInTheFolderLastChosenWithItsColumnsWhole) {
  testing_support::WriteText(userHome / "visits-2009.txt", "old\n");
  auto view = [this](QFileDialog* dialog) {
    DialogView seen{dialog->directory().absolutePath(), {}};
    auto* table = dialog->findChild<QTreeView*>();
    EXPECT_TRUE(table && table->isVisible());
    if (!table) return seen;
    PumpUntil([&] { return table->model()->rowCount(table->rootIndex()) > 0; });
    for (int column = 1; column < table->header()->count(); ++column) {
      const int needed = std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
                                  table->header()->sectionSizeHint(column));
      if (table->header()->sectionSize(column) < needed) {
        seen.cutColumns.push_back(table->model()->headerData(column, Qt::Horizontal).toString().toStdString());
      }
    }
    return seen;
  };

  DialogView first;
  testsupport::OnNextModalDialog<QFileDialog>([&](QFileDialog* dialog) {
    first = view(dialog);
    testsupport::ChooseFile(dialog, QString::fromStdString((home / "data" / "visits.txt").string()));
  });
  QTest::mouseClick(Form_LogBrowser->Button_ExportFPLogs, Qt::LeftButton);
  EXPECT_EQ(first.folder.toStdString(), userHome.Path().string());
  EXPECT_EQ(first.cutColumns, std::vector<std::string>{});

  DialogView second;
  testsupport::OnNextModalDialog<QFileDialog>([&](QFileDialog* dialog) {
    second = view(dialog);
    dialog->reject();
  });
  QTest::mouseClick(Form_LogBrowser->Button_ExportFPLogs, Qt::LeftButton);
  EXPECT_EQ(second.folder.toStdString(), (home / "data").string());
  EXPECT_EQ(second.cutColumns, std::vector<std::string>{});
}

}  // namespace
