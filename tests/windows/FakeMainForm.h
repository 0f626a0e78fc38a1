#pragma once
// A stand-in for the main form, for windows built without the program (no worker, no site):
// it keeps what the windows ask of it, takes the inbox read as the main form does (one at a
// time; a request while one is pending is refused) and hands its result over when the test
// says so. Everything else it only records or answers with nothing.
#include "windows/MainFormServices.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A message of the inbox list, received on the day of August.
inline jubo::MessageListItem InboxMessage(const wchar_t* id, const wchar_t* sender, const wchar_t* subject, int day) {
  jubo::MessageListItem message;
  message.messageId = id;
  message.sender = sender;
  message.subject = subject;
  message.month = 8;
  message.day = day;
  return message;
}

class FakeMainForm : public windows::IMainFormServices {
 public:
  // The inbox read taken last, until CompleteInboxRead.
  struct InboxRead {
    std::vector<jubo::MessageListItem>* list = nullptr;
    int page = 0;
    bool* hasNext = nullptr;
  };
  std::optional<InboxRead> inboxRead;
  std::vector<int> inboxPagesAsked;  // every request, taken or not
  int footprintReads = 0;
  std::vector<std::wstring> messagesRead;
  std::vector<std::string> urls;

  // The read's result in the containers the window handed over, the kind idle again; the
  // test then calls the window back, as the main form's handler does.
  void CompleteInboxRead(std::vector<jubo::MessageListItem> messages, bool hasNext) {
    *inboxRead->list = std::move(messages);
    *inboxRead->hasNext = hasNext;
    inboxRead.reset();
  }

  void OpenURL(const std::string& url, OpenedHandler opened = {}) override {
    urls.push_back(url);
    if (opened) opened(true);
  }
  void ForegroundForPopup() override {}
  void AcknowledgeNotification() override {}
  void RegisterInstantHotKey() override {}
  void UnregisterInstantHotKey() override {}
  void ImportCookiesAndStartTimers() override {}

  bool StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) override {
    inboxPagesAsked.push_back(page);
    if (inboxRead) return false;
    list.clear();
    inboxRead = InboxRead{&list, page, &hasNext};
    return true;
  }
  bool StartReadLastLoginTimes(int, bool&) override { return false; }
  bool StartReadMyDiaryList(jubo::DiaryList&, int) override { return false; }
  bool StartReadCommentList(std::vector<jubo::DiarySummary>&) override { return false; }
  bool StartReadDiaryResList(std::vector<jubo::DiarySummary>&) override { return false; }
  bool StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>&) override { return false; }
  bool StartReadTopicBBSList(std::vector<jubo::TopicSummary>&, int) override { return false; }
  bool StartReadTopicListForInfo(std::vector<jubo::DetailTopic>&, int&, int) override { return false; }
  void StartReadFootprintForInfo() override { ++footprintReads; }
  bool InboxListPending() const override { return inboxRead.has_value(); }
  bool LastLoginPending() const override { return false; }
  bool MyDiaryListPending() const override { return false; }
  bool CommentListPending() const override { return false; }
  bool DiaryResListPending() const override { return false; }
  bool NewFriendDiaryListPending() const override { return false; }
  bool TopicBBSListPending() const override { return false; }
  bool TopicListForInfoPending() const override { return false; }

  void PM_SendMessageClick() override {}
  bool StartReadMessage(const std::wstring& messageId) override {
    messagesRead.push_back(messageId);
    return true;
  }
  void StartSendMessage(int, const std::string&, const std::string&) override {}
  void StartReplyMessage(int, const std::string&, const std::string&, const std::string&) override {}
  void QueueWait() override {}
  void StartReadMyJuboList() override {}

  void PM_WriteDiaryClick(QObject* = nullptr) override {}
  void OpenDiaryPublisherWithText(int) override {}
  bool StartDiaryPublish(const std::string&, const std::string&, windows::DiaryEntry, int) override { return false; }
  void KeepDraftOnPublish(int) override {}

  bool Closing() const override { return false; }
  bool ClosingChildForms() const override { return false; }
  void ContinueClosing() override {}
  void UnregisterChildForm(QWidget*) override {}

  windows::PopupRoom AlertPopupRoom(const QWidget&) const override { return {}; }
};

}  // namespace testsupport
