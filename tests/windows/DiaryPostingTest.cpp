/*
 * Drives the diary editor through the whole running program. A ProgramTest fixture supplies a
 * local site, recorded message boxes and a home folder. The tests cover posting plain and premium
 * entries, both multipart POSTs to /add_diary.pl in EUC-JP, the Shift-JIS XML backup under
 * home/jadiary, drafts stored through DiaryDraftTable, and the question asked before a changed
 * editor closes. NewEditor opens an editor through the main form's menu handler and fills it, then
 * PumpUntilHandled waits for the publish command's result. DiaryPosts, Drafts and BackupFile read
 * what the program left behind, and TearDown closes any remaining editors as unchanged so that no
 * question holds up the program's end.
 */
#include "windows/DiaryPublisherUnit.h"

#include "platform/CodePage.h"
#include "service/commands/CommandMessages.h"
#include "service/tables/DiaryDraftTable.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "tools/standin/MultipartDecoding.h"
#include "tools/standin/OwnDiaries.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <map>

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxResult;
using platform::ShownMessageBox;

// The id the fixture's account has on the site; a post sends it in the id field.
constexpr int kOwnId = 100001;  // the stand-in account's

// A failed conversion fails the current test and returns whatever bytes were produced.
std::string Encoded(unsigned codePage, const std::wstring& text) {
  std::string bytes;
  EXPECT_TRUE(platform::EncodeCodePage(codePage, text, bytes));
  return bytes;
}
// Shift-JIS is the encoding of the backup files.
std::string Sjis(const std::wstring& text) { return Encoded(platform::kCodePageShiftJis, text); }
// EUC-JP is the encoding of the posted form fields.
std::string Euc(const std::wstring& text) { return Encoded(platform::kCodePageEucJp, text); }

// Japanese text reaches a widget from the input method, as its committed text.
void Commit(QWidget* widget, const QString& text) {
  // The event carries only a commit string and no preedit text. sendEvent delivers it at once, so
  // the text is in the widget when Commit returns.
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(widget, &event);
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DiaryPostingTest : public testsupport::ProgramTest {
 protected:
  // The loop walks a copy, because closing a form can remove it from OpenChildForms while the loop
  // runs.
  void TearDown() override {
    // Editors still open are closed without a question and freed before the program goes.
    for (QWidget* form : std::vector<QWidget*>(OpenChildForms)) {
      if (auto* editor = dynamic_cast<TForm_DiaryPublisher*>(form)) {
        // Both flags are cleared so closing skips the discard question, which no queued answer
        // would meet.
        editor->DiaryTitle_Edit->setModified(false);
        editor->DiaryBody_Edit->document()->setModified(false);
      }
      form->close();
    }
    // Deferred deletes run before the base TearDown, while the program still exists.
    FreeClosed();
    ProgramTest::TearDown();
  }

  // A userId of 0 leaves the editor without an own id; the refusal test uses this.
  void Start(int ownId = kOwnId) {
    WriteAccountSettings();
    StartProgram();
    // Set after StartProgram, since starting the program prepares TempInfoContainer.
    TempInfoContainer->MyProfile.userId = ownId;
  }

  TForm_DiaryPublisher* NewEditor(const std::wstring& title, const std::wstring& body) {
    const std::size_t before = OpenChildForms.size();
    Form_Alert->PM_WriteDiaryClick();
    // The menu handler must add exactly one child form, which is then the last in the list.
    EXPECT_EQ(OpenChildForms.size(), before + 1);
    auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
    editor->DiaryTitle_Edit->setText(QString::fromStdWString(title));
    // setText does not mark a QLineEdit as modified, so the flag is set by hand to make the editor
    // count as changed.
    editor->DiaryTitle_Edit->setModified(true);
    editor->DiaryBody_Edit->setPlainText(QString::fromStdWString(body));
    return editor;
  }

  TForm_DiaryPublisher* OpenDraft(int id) {
    // Uses the same service the draft list would use; the editor it opens is the newest child
    // form.
    Form_Alert->Services().OpenDiaryPublisherWithText(id);
    return dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  }

  // Closed windows free themselves once the event loop runs.
  void FreeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  bool IsOpen(TForm_DiaryPublisher* editor) const {
    // Both conditions are required: the editor must still be listed among the child forms and must
    // be visible.
    return std::find(OpenChildForms.begin(), OpenChildForms.end(), editor) != OpenChildForms.end() &&
           editor->isVisible();
  }

  // The multipart fields of the diary form's POSTs, in order (the first one, before the
  // login, included).
  std::vector<std::map<std::string, std::string>> DiaryPosts() const {
    // Every POST to the form is included, in the site's order; a part name sent twice keeps its
    // last value.
    std::vector<std::map<std::string, std::string>> posts;
    for (const standin::Request& request : site.Requests()) {
      if (request.path != "/add_diary.pl" || request.method != "POST") continue;
      std::vector<standin::MultipartPart> parts;
      // A body that fails to decode fails the test and still adds the parts decoded so far.
      EXPECT_TRUE(standin::DecodeMultipart(request, parts));
      std::map<std::string, std::string> fields;
      for (const standin::MultipartPart& part : parts) fields[part.name] = part.value;
      posts.push_back(fields);
    }
    return posts;
  }

  std::vector<jubo::DiaryDraftIndex> Drafts() const {
    std::vector<jubo::DiaryDraftIndex> drafts;
    // Reads the index from the draft table itself, not from the program's in-memory list.
    jubo::DiaryDraftTable::ReadIndex(drafts);
    return drafts;
  }

  // The folder where backups are written.
  std::filesystem::path BackupFile(const std::string& name) const { return home / "jadiary" / name; }

  // The title and body are pasted in without escaping, so a quote in the title stays a bare quote
  // inside the attribute.
  static std::string ExpectedBackup(const std::string& title, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"SJIS\"?>\n<diary>\n<day date=\"2009-08-08\" title=\"" + title +
           "\">\n<body>\n" + body + "\n</body>\n</day>\n</diary>";
  }
};

// The title holds quotes and the body holds &, tags and a circled digit. Nothing is escaped
// anywhere: not in the post, not on the site, not in the backup.
TEST_F(DiaryPostingTest, PostsAPlainEntryWithItsBackup) {
  Start();
  const std::wstring title = L"今日は\"晴れ\"";
  const std::wstring body = L"散歩 & <b>①</b>\n二行目";
  TForm_DiaryPublisher* editor = NewEditor(title, body);
  editor->Button_PostClick();

  // A successful post closes the editor without asking, even though its text was changed.
  EXPECT_TRUE(OpenChildForms.empty());  // closed without a question
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 1u);
  EXPECT_TRUE(Contains(ConsoleLines(), "Info : 日記のアップロードを開始しました。"));
  // Waits for the result of the publish command; resultCode 0 means the entry was published.
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand));
  EXPECT_EQ(handled.back().resultCode, 0);
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 0u);
  EXPECT_TRUE(Contains(ConsoleLines(), "Info : 日記をアップロードしました。"));

  // Both steps of the entry form, with the texts in EUC-JP.
  const auto all = DiaryPosts();
  ASSERT_GE(all.size(), 2u);
  // Only the last two POSTs are the entry's two steps: main with the texts, then confirm with the
  // post_key.
  const std::vector<std::map<std::string, std::string>> posts(all.end() - 2, all.end());
  EXPECT_EQ(posts[0].at("submit"), "main");
  EXPECT_EQ(posts[0].at("id"), std::to_string(kOwnId));
  EXPECT_EQ(posts[0].at("diary_title"), Euc(title));
  EXPECT_EQ(posts[0].at("diary_body"), Euc(body));
  EXPECT_EQ(posts[1].at("submit"), "confirm");
  EXPECT_EQ(posts[1].at("post_key").empty(), false);
  // The site decodes the title, so the quotes come back unchanged.
  site.WithModel([&](standin::Model& model) {
    const auto& entries = model.Part<standin::OwnDiaries>().entries;
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().title, "今日は\"晴れ\"");
  });

  // The backup: named after the day, Shift-JIS, nothing escaped.
  EXPECT_EQ(testing_support::FileText(BackupFile("200908080000.xml")), ExpectedBackup(Sjis(title), Sjis(body)));
  FreeClosed();
}

TEST_F(DiaryPostingTest, PremiumEntryIsPostedAndBackedUpAsMarkup) {
  Start();
  TempInfoContainer->Premium = true;
  TForm_DiaryPublisher* editor = NewEditor(L"色", L"");
  // A premium account is enough; SetPremium is not called.
  EXPECT_TRUE(editor->Premium());  // a premium account's editor opens in premium mode
  QTextCursor cursor(editor->DiaryBody_Edit->document());
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("太字"), bold);
  // The angle brackets here are typed text, and they pass into the markup unchanged.
  cursor.insertText(QStringLiteral("と<普通>"), QTextCharFormat());
  editor->Button_PostClick();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand));

  const std::wstring markup = L"<strong>太字</strong>と<普通>";
  const auto posts = DiaryPosts();
  ASSERT_GE(posts.size(), 2u);
  // The main step is the second-to-last POST, and it carries the tags as the body.
  EXPECT_EQ(posts[posts.size() - 2].at("diary_body"), Euc(markup));
  EXPECT_EQ(testing_support::FileText(BackupFile("200908080000.xml")), ExpectedBackup(Sjis(L"色"), Sjis(markup)));
}

TEST_F(DiaryPostingTest, WithoutTheOwnIdNothingIsSent) {
  // With an own id of 0 nothing may leave: no POST and no backup folder.
  Start(0);
  TForm_DiaryPublisher* editor = NewEditor(L"t", L"b");
  editor->Button_PostClick();
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{
                            {"IDの取得が完了していません。\nもうしばらくしてから投稿して下さい。", "Jubo Alert - ID取得中"}}));
  EXPECT_TRUE(IsOpen(editor));
  EXPECT_FALSE(std::filesystem::exists(home / "jadiary"));

  // The main form makes the same test.
  ui.Clear();
  // Called directly with the same texts, the main form refuses too, shows its own error box and
  // queues nothing.
  EXPECT_FALSE(Form_Alert->Services().StartDiaryPublish("t", "b", {}, -1));
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{
                            {"IDが取得されていないため投稿に失敗しました", "Jubo Alert - 日記アップロードエラー"}}));
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 0u);
  EXPECT_FALSE(Contains(ConsoleLines(), "Info : 日記のアップロードを開始しました。"));
  EXPECT_TRUE(DiaryPosts().empty());
}

TEST_F(DiaryPostingTest, TextTheServiceCannotTakeIsRefused) {
  Start();
  // The emoji has no EUC-JP form, so encoding fails before anything is queued and the editor stays
  // open.
  TForm_DiaryPublisher* editor = NewEditor(L"絵文字", L"😀");
  editor->Button_PostClick();
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].title, "Jubo Alert - 日記アップロードエラー");
  EXPECT_TRUE(IsOpen(editor));
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 0u);
}

TEST_F(DiaryPostingTest, BackupsTakeTheFirstFreeNumberOfTheDay) {
  Start();
  TForm_DiaryPublisher* editor = NewEditor(L"t", L"b");
  // The first two backups take 0000 and 0001.
  EXPECT_TRUE(editor->WriteBackup("a", "1"));
  EXPECT_TRUE(editor->WriteBackup("b", "2"));
  EXPECT_EQ(testing_support::FileText(BackupFile("200908080001.xml")), ExpectedBackup("b", "2"));
  std::filesystem::remove(BackupFile("200908080000.xml"));
  // The lowest free number is taken, not the one after the highest: 0000 again, and 0002 stays
  // unused.
  EXPECT_TRUE(editor->WriteBackup("c", "3"));
  EXPECT_EQ(testing_support::FileText(BackupFile("200908080000.xml")), ExpectedBackup("c", "3"));
  EXPECT_FALSE(std::filesystem::exists(BackupFile("200908080002.xml")));
  // A temporary file that a killed write left is no backup and holds no number.
  testing_support::WriteText(BackupFile(".200908080002.xml.kIlLd9"), "<?xml");
  // The dot-prefixed temporary file is not counted, so 0002 is still free and gets taken.
  EXPECT_TRUE(editor->WriteBackup("d", "4"));
  EXPECT_EQ(testing_support::FileText(BackupFile("200908080002.xml")), ExpectedBackup("d", "4"));
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(DiaryPostingTest, AFailedBackupIsReportedAndThePostGoesOn) {
  Start();
  // A file where the folder should be makes the backup fail.
  testing_support::WriteText(home / "jadiary", "not a folder");
  TForm_DiaryPublisher* editor = NewEditor(L"t", L"b");
  editor->Button_PostClick();
  // The box names the folder path with a trailing separator. The upload is still queued and
  // succeeds.
  EXPECT_EQ(ui.Shown(),
            (std::vector<ShownMessageBox>{{"日記を" + (home / "jadiary" / "").string() +
                                               "へ書き込もうとしましたが失敗しました。",
                                           "日記バックアップエラー"}}));
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 1u);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand));
  EXPECT_EQ(handled.back().resultCode, 0);
}

TEST_F(DiaryPostingTest, AnEntryThatFailsToPublishComesBackInANewEditor) {
  struct Case {
    const char* name;
    bool premium;
    standin::Fault fault;
    int resultCode;
    std::string boxTitle;  // the box of the failure; its text is the error text
    std::string boxPrefix;
  };
  standin::Fault drop = standin::Fault::Drop(standin::Fault::Transport::DropAfterBody);
  // skip = 1 lets the first POST through and drops the second, the confirming one, after its body.
  drop.skip = 1;  // the confirming post, which is never sent twice
  const Case cases[] = {
      {"premium, the service's error page", true, standin::Fault::ErrorPage(), 2,
       "Jubo Alert - 500 Internal Server Error", ""},
      {"plain, the connection dropped", false, drop, 3, "Jubo Alert - 日記アップロードエラー",
       "日記を投稿できませんでした。\n"},
  };
  Start();
  // No backup can be written: the entry is in no backup, no draft and no editor once posted.
  testing_support::WriteText(home / "jadiary", "not a folder");
  std::size_t published = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    TempInfoContainer->Premium = c.premium;
    site.SetFault("/add_diary.pl", c.fault);
    Form_Alert->PM_WriteDiaryClick();
    auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
    ASSERT_NE(editor, nullptr);
    // The texts arrive as IME commits and a Return key, the way a user types them.
    Commit(editor->DiaryTitle_Edit, QStringLiteral("晴れ"));
    Commit(editor->DiaryBody_Edit, QStringLiteral("太字と普通"));
    QTest::keyClick(editor->DiaryBody_Edit, Qt::Key_Return);
    Commit(editor->DiaryBody_Edit, QStringLiteral("二行目"));
    if (c.premium) {  // the first two characters bold
      // Ctrl+Home goes to the start, and two Shift+Right presses select the first two characters
      // before the bold panel is clicked.
      QTest::keyClick(editor->DiaryBody_Edit, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClick(editor->DiaryBody_Edit, Qt::Key_Right, Qt::ShiftModifier);
      QTest::keyClick(editor->DiaryBody_Edit, Qt::Key_Right, Qt::ShiftModifier);
      QTest::mouseClick(editor->Panel_StyleBold, Qt::LeftButton);
    }
    std::wstring markup;
    // Captured before posting, to compare with the editor that comes back.
    editor->BuildMarkup(markup);
    QTest::mouseClick(editor->Button_Post, Qt::LeftButton);
    EXPECT_TRUE(OpenChildForms.empty());
    FreeClosed();
    // The third argument counts every publish result handled so far in this test, so it grows by
    // one before each wait.
    ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand, std::chrono::seconds(20), ++published));
    EXPECT_EQ(handled.back().resultCode, c.resultCode);

    // The backup error comes first. Then comes the failure box, whose text is the case's prefix
    // followed by the upload error.
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].title, "日記バックアップエラー");
    EXPECT_EQ(ui.Shown()[1].title, c.boxTitle);
    EXPECT_EQ(ui.Shown()[1].text, c.boxPrefix + Form_Alert->Reads().uploads.Error());
    ASSERT_EQ(OpenChildForms.size(), 1u);
    editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The reopened editor is tied to no draft, is still changed, and keeps the premium mode and
    // the markup.
    EXPECT_EQ(editor->draftId, -1);
    EXPECT_EQ(editor->DiaryTitle_Edit->text(), QStringLiteral("晴れ"));
    EXPECT_EQ(editor->DiaryBody_Edit->toPlainText(), QStringLiteral("太字と普通\n二行目"));
    EXPECT_EQ(editor->Premium(), c.premium);
    if (c.premium) {
      std::wstring shown;
      editor->BuildMarkup(shown);
      EXPECT_EQ(shown, markup);
      EXPECT_EQ(shown, L"<strong>太字</strong>と普通\n二行目");
    }
    EXPECT_TRUE(editor->Modified());  // closing it asks before the text goes

    // Posted again, it is published.
    QTest::mouseClick(editor->Button_Post, Qt::LeftButton);
    FreeClosed();
    ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand, std::chrono::seconds(20), ++published));
    EXPECT_EQ(handled.back().resultCode, 0);
    EXPECT_TRUE(OpenChildForms.empty());
    site.WithModel([](standin::Model& model) {
      const auto& entries = model.Part<standin::OwnDiaries>().entries;
      ASSERT_FALSE(entries.empty());
      EXPECT_EQ(entries.front().title, "晴れ");
    });
  }
}

TEST_F(DiaryPostingTest, ADraftIsDeletedOnlyOnceItsEntryIsPublished) {
  Start();
  TForm_DiaryPublisher* editor = NewEditor(L"下書き", L"本文");
  // Saving gives the editor a draft id; posting keeps that id with the entry.
  editor->SaveDraftActionExecute();
  const int id = editor->draftId;
  ASSERT_NE(id, -1);
  ASSERT_EQ(Drafts().size(), 1u);

  // The service's error page: reported, the draft stays.
  site.SetFault("/add_diary.pl", standin::Fault::ErrorPage());
  editor->Button_PostClick();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand));
  EXPECT_EQ(handled.back().resultCode, 2);
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 0u);
  EXPECT_TRUE(Contains(ConsoleLines(), "Warn : 日記アップロードエラー 500 Internal Server Error"));
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(
                            "500 Internal Server Error", "Jubo Alert - 500 Internal Server Error")}));
  // A failed publish leaves the draft in place.
  ASSERT_EQ(Drafts().size(), 1u);

  // Opened from the draft list and posted again: published, and the draft goes.
  editor = OpenDraft(id);
  EXPECT_EQ(editor->draftId, id);
  EXPECT_EQ(editor->DiaryTitle_Edit->text(), QStringLiteral("下書き"));
  editor->Button_PostClick();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand, std::chrono::seconds(20), 2));
  EXPECT_EQ(handled.back().resultCode, 0);
  // A successful publish deletes the draft and refreshes the program's own draft list.
  EXPECT_TRUE(Drafts().empty());
  EXPECT_TRUE(TempInfoContainer->DiaryDraftIndexes.empty());  // the instant window's list was refreshed
}

TEST_F(DiaryPostingTest, ADraftSavedAgainWhileItsEntryIsBeingPublishedIsKept) {
  Start();
  TForm_DiaryPublisher* editor = NewEditor(L"下書き", L"本文");
  editor->SaveDraftActionExecute();
  const int id = editor->draftId;
  ASSERT_NE(id, -1);
  // Queued, but not yet handled before the next lines run.
  editor->Button_PostClick();
  // Opened again and saved with more text before the publishing is done.
  editor = OpenDraft(id);
  editor->DiaryTitle_Edit->setText(QStringLiteral("書き足した下書き"));
  // This saves the same draft id with a new title while its first text is still being published.
  editor->SaveDraftActionExecute();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand));
  EXPECT_EQ(handled.back().resultCode, 0);
  // The draft is deleted only if it still holds the text that was published.
  ASSERT_EQ(Drafts().size(), 1u) << "the newer text is not deleted with the published entry";
  EXPECT_EQ(Drafts()[0].title, L"書き足した下書き");
}

TEST_F(DiaryPostingTest, TwoEditorsQueueTwoPublishings) {
  Start();
  NewEditor(L"一", L"1")->Button_PostClick();
  NewEditor(L"二", L"2")->Button_PostClick();
  // Both posts are pending at once and are handled one after the other.
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 2u);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmDiaryPublishCommand, std::chrono::seconds(20), 2));
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 0u);
  const auto lines = ConsoleLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Info : 日記をアップロードしました。"), 2);
  site.WithModel([](standin::Model& model) {
    const auto& entries = model.Part<standin::OwnDiaries>().entries;
    ASSERT_GE(entries.size(), 2u);
    // The site lists its newest entry first.
    EXPECT_EQ(entries[0].title, "二");
    EXPECT_EQ(entries[1].title, "一");
  });
  // The second backup of the day takes number 0001.
  EXPECT_TRUE(std::filesystem::exists(BackupFile("200908080001.xml")));

  // A result with nothing pending leaves the count at 0.
  Form_Alert->OnDiaryPublished(0);
  EXPECT_EQ(Form_Alert->Reads().uploads.Pending(), 0u);
}

TEST_F(DiaryPostingTest, SavingDrafts) {
  Start();
  TForm_DiaryPublisher* editor = NewEditor(L"", L"");
  // Empty title and body are refused with a box, and no draft id is assigned.
  editor->SaveDraftActionExecute();
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{"タイトル 本文 が入力されていません。", "下書きエラー"}}));
  EXPECT_EQ(editor->draftId, -1);

  // Ctrl+S twice: one draft, inserted then updated; the window stays and counts as saved.
  editor->DiaryTitle_Edit->setText(QStringLiteral("題"));
  editor->DiaryBody_Edit->setPlainText(QStringLiteral("本文①"));
  // The first save inserts a row and keeps its id; the second updates that row. Each save marks
  // the editor unchanged.
  editor->SaveDraftActionExecute();
  const int id = editor->draftId;
  EXPECT_NE(id, -1);
  EXPECT_FALSE(editor->Modified());
  editor->DiaryTitle_Edit->setText(QStringLiteral("題2"));
  editor->SaveDraftActionExecute();
  EXPECT_EQ(editor->draftId, id);
  ASSERT_EQ(Drafts().size(), 1u);
  EXPECT_EQ(Drafts()[0].title, L"題2");
  // The date stored is the fixture's fixed clock time.
  EXPECT_EQ(Drafts()[0].date, jubo::DateTime(2009, 8, 8, 12, 34));
  EXPECT_EQ(TempInfoContainer->DiaryDraftIndexes.size(), 1u);

  // The save button updates the same draft and closes without a question.
  editor->DiaryBody_Edit->setPlainText(QStringLiteral("最後"));
  ui.Clear();
  editor->Button_SaveClick();
  EXPECT_TRUE(OpenChildForms.empty());
  EXPECT_TRUE(ui.Shown().empty());
  std::wstring title;
  std::vector<char> body;
  std::int32_t style = -1;
  // Load returns the body as bytes, and style 0 for a plain editor.
  jubo::DiaryDraftTable::Load(id, title, body, style);
  EXPECT_EQ(std::string(body.begin(), body.end()), "最後");
  EXPECT_EQ(style, 0);
  FreeClosed();

  // A draft deleted meanwhile is stored anew under an id the window then keeps.
  editor = OpenDraft(id);
  jubo::DiaryDraftTable::Delete(id);
  editor->SaveDraftActionExecute();
  ASSERT_EQ(Drafts().size(), 1u);
  EXPECT_EQ(Drafts()[0].id, editor->draftId);
  editor->SaveDraftActionExecute();
  EXPECT_EQ(Drafts().size(), 1u);
}

TEST_F(DiaryPostingTest, DraftsLoadBackInTheirMode) {
  Start();
  TForm_DiaryPublisher* editor = NewEditor(L"飾り", L"");
  editor->SetPremium();
  QTextCursor cursor(editor->DiaryBody_Edit->document());
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  red.setFontPointSize(18);
  cursor.insertText(QStringLiteral("赤"), red);
  cursor.insertText(QStringLiteral("黒"), QTextCharFormat());
  std::wstring markup;
  editor->BuildMarkup(markup);
  editor->Button_SaveClick();
  // At this point only this draft exists, so index 0 is the premium one.
  const int premiumId = Drafts().at(0).id;

  editor = NewEditor(L"無地", L"ただの<b>文</b>");
  editor->Button_SaveClick();
  FreeClosed();

  editor = OpenDraft(premiumId);
  EXPECT_TRUE(editor->Premium());
  EXPECT_FALSE(editor->Panel_StyleMenu->isHidden());
  std::wstring loaded;
  editor->BuildMarkup(loaded);
  // Reloading the premium draft rebuilds the very same tags.
  EXPECT_EQ(loaded, markup);
  EXPECT_EQ(loaded, L"<span class=\"large\"><span style=\"color:#ff0000\">赤</span></span>黒");
  EXPECT_FALSE(editor->Modified());  // a loaded draft counts as untouched
  editor->Button_CloseClick();
  EXPECT_TRUE(ui.Shown().empty());

  // The index order is not relied on; whichever id is not the premium draft's belongs to the plain
  // one.
  const int plainId = Drafts().at(0).id == premiumId ? Drafts().at(1).id : Drafts().at(0).id;
  editor = OpenDraft(plainId);
  EXPECT_FALSE(editor->Premium());
  // A plain draft's tags load back as literal text.
  EXPECT_EQ(editor->DiaryBody_Edit->toPlainText(), QStringLiteral("ただの<b>文</b>"));

  // A draft that no longer exists: an empty, plain editor bound to that id.
  editor = OpenDraft(4242);
  EXPECT_EQ(editor->draftId, 4242);
  EXPECT_FALSE(editor->Premium());
  EXPECT_TRUE(editor->DiaryTitle_Edit->text().isEmpty());
  EXPECT_TRUE(editor->DiaryBody_Edit->toPlainText().isEmpty());
}

TEST_F(DiaryPostingTest, ClosingAChangedEditorAsksFirst) {
  Start();
  // Flags cleared, the editor counts as unchanged and closes without asking.
  TForm_DiaryPublisher* untouched = NewEditor(L"", L"");
  untouched->DiaryTitle_Edit->setModified(false);
  untouched->DiaryBody_Edit->document()->setModified(false);
  untouched->CloseActionExecute();
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_FALSE(IsOpen(untouched));

  TForm_DiaryPublisher* editor = NewEditor(L"t", L"b");
  const ShownMessageBox question{"このまま閉じると編集内容は破棄されます。\nよろしいですか？", "確認",
                                 MessageBoxButtons::YesNo};
  // The close button, the window's own close and the program's end all ask.
  ui.QueueAnswers({MessageBoxResult::No, MessageBoxResult::No, MessageBoxResult::No});
  editor->Button_CloseClick();
  editor->close();
  bool canClose = true;
  Form_Alert->FormCloseQuery(canClose);
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{question, question, question}));
  // A No from the editor cancels the program's close.
  EXPECT_FALSE(canClose);
  EXPECT_TRUE(IsOpen(editor));

  // Yes closes the window from the event loop, and the program goes on closing.
  ui.Clear();
  ui.QueueAnswers({MessageBoxResult::Yes});
  Form_Alert->FormCloseQuery(canClose);
  // Even after Yes the answer is still false, because the editor closes only when the event loop
  // runs. PumpEvents lets it close.
  EXPECT_FALSE(canClose);
  PumpEvents();
  EXPECT_EQ(ui.Shown().size(), 1u);
  EXPECT_TRUE(OpenChildForms.empty());
  FreeClosed();
}

TEST_F(DiaryPostingTest, ADraftThatCannotBeStoredKeepsTheWindowOpen) {
  Start();
  TForm_DiaryPublisher* editor = NewEditor(L"t", L"b");
  // The database file becomes a folder: nothing can open it.
  std::filesystem::remove(DatabaseFile());
  std::filesystem::create_directory(DatabaseFile());
  editor->Button_SaveClick();
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{"下書きを保存できませんでした。", "下書きエラー"}}));
  EXPECT_TRUE(IsOpen(editor));
  EXPECT_EQ(editor->draftId, -1);
  EXPECT_TRUE(editor->Modified());
}

}  // namespace
