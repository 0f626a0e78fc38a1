#pragma once
// What the windows ask of the main form. The main form answers it (app/WindowServices.h) and
// hands that to every window it builds; a window never names the main form, so it can be built and tested on a
// fake of this interface.
//
// Main thread only. A read for the instant window hands its result over by value: the main
// form moves it into the containers the window passed with the request when the read is done,
// then calls the window back (the page's On...Read); until then they hold no part of it.
#include "service/pages/DetailTopic.h"
#include "service/pages/DiaryList.h"
#include "service/pages/DiarySummary.h"
#include "service/pages/MessageListItem.h"
#include "service/pages/TopicSummary.h"
#include "windows/DiaryEntry.h"
#include "windows/WindowPlacement.h"

#include <functional>

#include <string>
#include <vector>

class QObject;
class QWidget;

namespace windows {

class IMainFormServices {
 public:
  virtual ~IMainFormServices() = default;

  // The one way the program opens a page in the user's browser. Whether it opened is known
  // later (the browser or the desktop's handler decides; the console says why not): opened, when
  // given, gets it on the main thread, possibly before this returns. What acknowledges the alert
  // by opening a page acknowledges only once it is known that it opened.
  using OpenedHandler = std::function<void(bool opened)>;
  virtual void OpenURL(const std::string& url, OpenedHandler opened = {}) = 0;
  // The tray menu, popped up at the cursor.
  virtual void ForegroundForPopup() = 0;
  virtual void AcknowledgeNotification() = 0;

  // The settings dialog: the instant window's hot key is free while it is open; its OK arms
  // the timers.
  virtual void RegisterInstantHotKey() = 0;
  virtual void UnregisterInstantHotKey() = 0;
  virtual void ImportCookiesAndStartTimers() = 0;

  // The reads for the instant window: a starter answers whether it took the request (a
  // request of a pending kind touches nothing it is handed). Taken, the list is emptied (and
  // the page cell set) at once; the read's result arrives in them before the call-back.
  virtual bool StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) = 0;
  virtual bool StartReadLastLoginTimes(int page, bool& hasNext) = 0;
  virtual bool StartReadMyDiaryList(jubo::DiaryList& list, int page) = 0;
  virtual bool StartReadCommentList(std::vector<jubo::DiarySummary>& list) = 0;
  virtual bool StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) = 0;
  virtual bool StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) = 0;
  virtual bool StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) = 0;
  virtual bool StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) = 0;
  virtual void StartReadFootprintForInfo() = 0;
  // Whether a read of the kind is queued or running.
  virtual bool InboxListPending() const = 0;
  virtual bool LastLoginPending() const = 0;
  virtual bool MyDiaryListPending() const = 0;
  virtual bool CommentListPending() const = 0;
  virtual bool DiaryResListPending() const = 0;
  virtual bool NewFriendDiaryListPending() const = 0;
  virtual bool TopicBBSListPending() const = 0;
  virtual bool TopicListForInfoPending() const = 0;

  // Messages: a new message window; the one message chosen in the inbox (false when a
  // message read is pending); sends and replies (EUC-JP subject and body) with a pause
  // between several; the friend list read again.
  virtual void PM_SendMessageClick() = 0;
  virtual bool StartReadMessage(const std::wstring& messageId) = 0;
  virtual void StartSendMessage(int recipientId, const std::string& subject, const std::string& body) = 0;
  virtual void StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                                 const std::string& replyToMessageId) = 0;
  virtual void QueueWait() = 0;
  virtual void StartReadMyJuboList() = 0;

  // Diaries: a new editor, an editor on a stored draft, the publishing of an entry (false
  // when nothing was queued) and a draft saved again while its entry is being published.
  virtual void PM_WriteDiaryClick(QObject* sender = nullptr) = 0;
  virtual void OpenDiaryPublisherWithText(int draftId) = 0;
  virtual bool StartDiaryPublish(const std::string& title, const std::string& body, DiaryEntry entry,
                                 int draftId) = 0;
  virtual void KeepDraftOnPublish(int draftId) = 0;

  // Closing: the program is ending; the main form is closing its child windows, and closes
  // again once one of them that held it up has let it (ContinueClosing: a send or upload
  // pending then is asked about first). A message or diary window leaves the main form's
  // list of open child windows.
  virtual bool Closing() const = 0;
  virtual bool ClosingChildForms() const = 0;
  virtual void ContinueClosing() = 0;
  virtual void UnregisterChildForm(QWidget* form) = 0;

  // The alert popup as the window that opens sees it (where it shows or would show, its size,
  // the program's other windows): the window opens clear of it.
  virtual PopupRoom AlertPopupRoom(const QWidget& opening) const = 0;
};

}  // namespace windows
