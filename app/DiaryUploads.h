#pragma once
// The diary editors on a stored draft and the publishing of entries (AlertDiary.cpp). Each
// publishing is queued with what its editor showed (app/CommandReads.h), so that a publishing
// that failed opens again in a new editor.
#include "windows/DiaryEntry.h"

#include <string>

class TForm_Alert;

class DiaryUploads {
 public:
  // form queues the commands and keeps the queue; it must outlive this.
  explicit DiaryUploads(TForm_Alert& form) : form_(form) {}
  DiaryUploads(const DiaryUploads&) = delete;
  DiaryUploads& operator=(const DiaryUploads&) = delete;

  // An editor on a draft of the local database.
  void OpenDiaryPublisherWithText(int draftId);
  // Queues the publishing of an entry (EUC-JP title and body). entry is what the editor showed:
  // a publishing that fails opens it again in a new editor. draftId, when not -1, names the
  // draft that is deleted once the entry has been published. False when nothing was queued.
  bool StartDiaryPublish(const std::string& title, const std::string& body, windows::DiaryEntry entry,
                         int draftId = -1);
  // A draft saved again while its entry is still being published holds text the entry does
  // not: that publishing no longer deletes it.
  void KeepDraftOnPublish(int draftId);

  // The oldest queued publishing has been answered (the main form's handler of its completion
  // hands it over): reported; its draft is deleted once the entry is published, and an entry
  // that failed opens again in a new editor.
  void OnDiaryPublished(int resultCode);

 private:
  TForm_Alert& form_;
};
