#include "app/WindowServices.h"

#include "app/AlertUnit.h"
#include "app/AlertWindow.h"

#include <utility>

bool WindowServices::OpenURL(const std::string& url) { return form_.OpenURL(url); }
void WindowServices::ForegroundForPopup() { form_.ForegroundForPopup(); }
void WindowServices::AcknowledgeNotification() { form_.Alerts().AcknowledgeNotification(); }

void WindowServices::RegisterInstantHotKey() { form_.RegisterInstantHotKey(); }
void WindowServices::UnregisterInstantHotKey() { form_.UnregisterInstantHotKey(); }
void WindowServices::ImportCookiesAndStartTimers() { form_.ImportCookiesAndStartTimers(); }

bool WindowServices::StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) {
  return form_.ListReads().StartReadInboxMessageList(list, page, hasNext);
}
bool WindowServices::StartReadLastLoginTimes(int page, bool& hasNext) {
  return form_.ListReads().StartReadLastLoginTimes(page, hasNext);
}
bool WindowServices::StartReadMyDiaryList(jubo::DiaryList& list, int page) {
  return form_.ListReads().StartReadMyDiaryList(list, page);
}
bool WindowServices::StartReadCommentList(std::vector<jubo::DiarySummary>& list) {
  return form_.ListReads().StartReadCommentList(list);
}
bool WindowServices::StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) {
  return form_.ListReads().StartReadDiaryResList(list);
}
bool WindowServices::StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) {
  return form_.ListReads().StartReadNewFriendDiaryList(list);
}
bool WindowServices::StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) {
  return form_.ListReads().StartReadTopicBBSList(list, communityId);
}
bool WindowServices::StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) {
  return form_.ListReads().StartReadTopicListForInfo(list, pageCell, page);
}
void WindowServices::StartReadFootprintForInfo() { form_.StartReadFootprintForInfo(); }
bool WindowServices::InboxListPending() const { return form_.ListReads().InboxListPending(); }
bool WindowServices::LastLoginPending() const { return form_.ListReads().LastLoginPending(); }
bool WindowServices::MyDiaryListPending() const { return form_.ListReads().MyDiaryListPending(); }
bool WindowServices::CommentListPending() const { return form_.ListReads().CommentListPending(); }
bool WindowServices::DiaryResListPending() const { return form_.ListReads().DiaryResListPending(); }
bool WindowServices::NewFriendDiaryListPending() const { return form_.ListReads().NewFriendDiaryListPending(); }
bool WindowServices::TopicBBSListPending() const { return form_.ListReads().TopicBBSListPending(); }
bool WindowServices::TopicListForInfoPending() const { return form_.ListReads().TopicListForInfoPending(); }

void WindowServices::PM_SendMessageClick() { form_.PM_SendMessageClick(); }
bool WindowServices::StartReadMessage(const std::wstring& messageId) { return form_.StartReadMessage(messageId); }
void WindowServices::StartSendMessage(int recipientId, const std::string& subject, const std::string& body) {
  form_.StartSendMessage(recipientId, subject, body);
}
void WindowServices::StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                                       const std::string& replyToMessageId) {
  form_.StartReplyMessage(recipientId, subject, body, replyToMessageId);
}
void WindowServices::QueueWait() { form_.QueueWait(); }
void WindowServices::StartReadMyJuboList() { form_.StartReadMyJuboList(); }

void WindowServices::PM_WriteDiaryClick(QObject* sender) { form_.PM_WriteDiaryClick(sender); }
void WindowServices::OpenDiaryPublisherWithText(int draftId) { form_.OpenDiaryPublisherWithText(draftId); }
bool WindowServices::StartDiaryPublish(const std::string& title, const std::string& body, windows::DiaryEntry entry,
                                       int draftId) {
  return form_.StartDiaryPublish(title, body, std::move(entry), draftId);
}
void WindowServices::KeepDraftOnPublish(int draftId) { form_.KeepDraftOnPublish(draftId); }

bool WindowServices::Closing() const { return form_.Closing(); }
bool WindowServices::ClosingChildForms() const { return form_.ClosingChildForms(); }
void WindowServices::ContinueClosing() { form_.ContinueClosing(); }
void WindowServices::UnregisterChildForm(QWidget* form) { ::UnregisterChildForm(form); }

QSize WindowServices::AlertPopupFrameSize() const {
  return Form_AlertWindow ? Form_AlertWindow->frameGeometry().size() : QSize();
}
