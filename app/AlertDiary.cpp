#include "app/AlertUnit.h"
#include "app/DiaryUploads.h"

#include "app/ResultErrorBox.h"
#include "platform/UiServices.h"
#include "platform/qt/ShowUnasked.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/DiaryPublishCommand.h"
#include "service/tables/DiaryDraftTable.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoUnit.h"

// The main form's diary editors and publishing. Publishings may be queued from several
// editors at once; the worker runs them in queue order, so their completions arrive in that
// order and each answers the oldest queued upload (app/CommandQueue.h).

namespace {

constexpr const char* kUploadErrorTitle = "Jubo Alert - 日記アップロードエラー";
constexpr const char* kNoOwnId = "IDが取得されていないため投稿に失敗しました";
constexpr const char* kNotPublished = "日記を投稿できませんでした。\n";

void ShowEditor(TForm_DiaryPublisher* editor) {
  editor->show();
  editor->raise();
  editor->activateWindow();  // with the focus where the editor keeps it: the title
}

// What was written is not lost when its publishing fails: it comes back in an editor, to be
// posted again. The editor keeps the draft the entry came from, unless that draft has been
// saved anew meanwhile (it holds other text then).
void ReopenEditor(TForm_Alert& form, const DiaryUpload& upload) {
  auto* editor = new TForm_DiaryPublisher(form.Services());  // frees itself when closed
  RegisterChildForm(editor);
  editor->draftId = upload.draftId;
  editor->LoadUnpublished(upload.entry);
  platform::ShowUnasked(*editor);  // once the transfer has ended, not at the user's request
}

// A publishing that failed shows its box whatever the failure: the box of a login failure or
// of the service's error page, else one of its own.
void UploadFailureBox(platform::WParam resultCode, const std::string& error) {
  if (!ShowResultErrorBox(resultCode, error)) {
    platform::MessageBox(kNotPublished + error, kUploadErrorTitle, platform::MessageBoxCause::Program);
  }
}

}  // namespace

void DiaryUploads::OpenDiaryPublisherWithText(int draftId) {
  std::wstring title;
  std::vector<char> body;
  std::int32_t textStyle = 0;
  jubo::DiaryDraftTable::Load(draftId, title, body, textStyle);
  auto* editor = new TForm_DiaryPublisher(form_.Services());
  RegisterChildForm(editor);
  editor->draftId = draftId;
  editor->LoadDraft(title, body, textStyle);
  ShowEditor(editor);
}

bool DiaryUploads::StartDiaryPublish(const std::string& title, const std::string& body, windows::DiaryEntry entry,
                                     int draftId) {
  const int ownId = TempInfoContainer ? TempInfoContainer->MyProfile.userId : 0;
  if (ownId == 0) {
    platform::MessageBox(kNoOwnId, kUploadErrorTitle);
    return false;
  }
  if (!form_.Worker() || form_.Closing()) return false;  // nothing would run it
  form_.Reads().uploads.Queue(
      form_, {{}, draftId, std::move(entry)},
      [&](DiaryUpload& upload) {
        return std::make_unique<jubo::CDiaryPublishCommand>(form_.Handle(), form_.Account(), &upload.error, title, body,
                                                            ownId);
      },
      "日記のアップロードを開始しました。");
  return true;
}

void DiaryUploads::KeepDraftOnPublish(int draftId) {
  if (draftId == -1) return;
  form_.Reads().uploads.ForEach([draftId](DiaryUpload& upload) {
    if (upload.draftId == draftId) upload.draftId = -1;
  });
}

void DiaryUploads::OnDiaryPublished(int resultCode) {
  const std::optional<DiaryUpload> upload = form_.Reads().uploads.Answer();
  form_.Reads().uploads.Report(
      resultCode,
      [&upload](int result) {
        // Only now is the draft done with: a failed publishing keeps it.
        if (result > 0 && upload && upload->draftId != -1) {
          jubo::DiaryDraftTable::Delete(upload->draftId);
          if (Form_Info) Form_Info->TabSheet_DiaryDraft->UpdateDiaryDraftGrid();
        }
      },
      UploadFailureBox);
  // The entry's editor opens again: the box says why, whatever the failure.
  if (IsFailure(static_cast<platform::WParam>(resultCode)) && upload) ReopenEditor(form_, *upload);
}

void TForm_Alert::PM_WriteDiaryClick(QObject* /*sender*/) {
  auto* editor = new TForm_DiaryPublisher(Services());  // frees itself when closed
  RegisterChildForm(editor);
  if (TempInfoContainer && TempInfoContainer->Premium) editor->SetPremium();
  ShowEditor(editor);
}

void TForm_Alert::OnDiaryPublished(int resultCode) {
  // The worker answers the publishings in the order they were queued: the close under way
  // counts the oldest as answered.
  if (reads_.uploads.Pending() > 0) uploadConsent_.Answered();
  diaries_.OnDiaryPublished(resultCode);
}
