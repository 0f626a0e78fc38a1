#pragma once
// What the windows ask of the main form (windows/MainFormServices.h), answered by the main form
// and the duties it holds: the instant window's list reads (app/InstantReads.h), the messages
// (app/MessageTraffic.h), the diary publishing (app/DiaryUploads.h), the visitor read
// (app/FootprintReads.h), and the form itself for the rest. The main form hands this to every window it builds.
#include "windows/MainFormServices.h"

class DiaryUploads;
class FootprintReads;
class InstantReads;
class MessageTraffic;
class TForm_Alert;

class WindowServices final : public windows::IMainFormServices {
 public:
  // form and its duties must outlive this.
  WindowServices(TForm_Alert& form, InstantReads& reads, MessageTraffic& messages, DiaryUploads& diaries,
                 FootprintReads& footprints)
      : form_(form), reads_(reads), messages_(messages), diaries_(diaries), footprints_(footprints) {}
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

  void OpenURL(const std::string& url, OpenedHandler opened) override;
  void ForegroundForPopup() override;
  void AcknowledgeNotification() override;

  void RegisterInstantHotKey() override;
  void UnregisterInstantHotKey() override;
  void ImportCookiesAndStartTimers() override;

  bool StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) override;
  bool StartReadLastLoginTimes(int page, bool& hasNext) override;
  bool StartReadMyDiaryList(jubo::DiaryList& list, int page) override;
  bool StartReadCommentList(std::vector<jubo::DiarySummary>& list) override;
  bool StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) override;
  bool StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) override;
  bool StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) override;
  bool StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) override;
  void StartReadFootprintForInfo() override;
  bool InboxListPending() const override;
  bool LastLoginPending() const override;
  bool MyDiaryListPending() const override;
  bool CommentListPending() const override;
  bool DiaryResListPending() const override;
  bool NewFriendDiaryListPending() const override;
  bool TopicBBSListPending() const override;
  bool TopicListForInfoPending() const override;

  void PM_SendMessageClick() override;
  bool StartReadMessage(const std::wstring& messageId) override;
  void StartSendMessage(int recipientId, const std::string& subject, const std::string& body) override;
  void StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                         const std::string& replyToMessageId) override;
  void QueueWait() override;
  void StartReadMyJuboList() override;

  void PM_WriteDiaryClick(QObject* sender) override;
  void OpenDiaryPublisherWithText(int draftId) override;
  bool StartDiaryPublish(const std::string& title, const std::string& body, windows::DiaryEntry entry,
                         int draftId) override;
  void KeepDraftOnPublish(int draftId) override;

  bool Closing() const override;
  bool ClosingChildForms() const override;
  void ContinueClosing() override;
  void UnregisterChildForm(QWidget* form) override;

  windows::PopupRoom AlertPopupRoom(const QWidget& opening) const override;

 private:
  TForm_Alert& form_;
  InstantReads& reads_;
  MessageTraffic& messages_;
  DiaryUploads& diaries_;
  FootprintReads& footprints_;
};
