#include "app/WindowServices.h"

#include "app/AlertUnit.h"
#include "app/AlertWindow.h"
#include "app/DiaryUploads.h"
#include "app/FootprintReads.h"
#include "app/InstantReads.h"
#include "app/MessageTraffic.h"

#include <utility>

void WindowServices::OpenURL(const std::string& url, OpenedHandler opened) {
  form_.OpenURL(url, std::move(opened));
}
void WindowServices::ForegroundForPopup() { form_.ForegroundForPopup(); }
void WindowServices::AcknowledgeNotification() { form_.Alerts().AcknowledgeNotification(); }

void WindowServices::RegisterInstantHotKey() { form_.RegisterInstantHotKey(); }
void WindowServices::UnregisterInstantHotKey() { form_.UnregisterInstantHotKey(); }
void WindowServices::ImportCookiesAndStartTimers() { form_.ImportCookiesAndStartTimers(); }

bool WindowServices::StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) {
  return reads_.StartReadInboxMessageList(list, page, hasNext);
}
bool WindowServices::StartReadLastLoginTimes(int page, bool& hasNext) {
  return reads_.StartReadLastLoginTimes(page, hasNext);
}
bool WindowServices::StartReadMyDiaryList(jubo::DiaryList& list, int page) {
  return reads_.StartReadMyDiaryList(list, page);
}
bool WindowServices::StartReadCommentList(std::vector<jubo::DiarySummary>& list) {
  return reads_.StartReadCommentList(list);
}
bool WindowServices::StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) {
  return reads_.StartReadDiaryResList(list);
}
bool WindowServices::StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) {
  return reads_.StartReadNewFriendDiaryList(list);
}
bool WindowServices::StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) {
  return reads_.StartReadTopicBBSList(list, communityId);
}
bool WindowServices::StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) {
  return reads_.StartReadTopicListForInfo(list, pageCell, page);
}
void WindowServices::StartReadFootprintForInfo() { footprints_.StartReadFootprintForInfo(); }
bool WindowServices::InboxListPending() const { return form_.Reads().inboxList.Pending(); }
bool WindowServices::LastLoginPending() const { return form_.Reads().lastLogin.Pending(); }
bool WindowServices::MyDiaryListPending() const { return form_.Reads().myDiaryList.Pending(); }
bool WindowServices::CommentListPending() const { return form_.Reads().commentList.Pending(); }
bool WindowServices::DiaryResListPending() const { return form_.Reads().diaryResList.Pending(); }
bool WindowServices::NewFriendDiaryListPending() const { return form_.Reads().newFriendDiaryList.Pending(); }
bool WindowServices::TopicBBSListPending() const { return form_.Reads().topicBBSList.Pending(); }
bool WindowServices::TopicListForInfoPending() const { return form_.Reads().topicListForInfo.Pending(); }

void WindowServices::PM_SendMessageClick() { form_.PM_SendMessageClick(); }
bool WindowServices::StartReadMessage(const std::wstring& messageId) { return messages_.StartReadMessage(messageId); }
void WindowServices::StartSendMessage(int recipientId, const std::string& subject, const std::string& body) {
  messages_.StartSendMessage(recipientId, subject, body);
}
void WindowServices::StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                                       const std::string& replyToMessageId) {
  messages_.StartReplyMessage(recipientId, subject, body, replyToMessageId);
}
void WindowServices::QueueWait() { messages_.QueueWait(); }
void WindowServices::StartReadMyJuboList() { form_.FollowUps().StartReadMyJuboList(); }

void WindowServices::PM_WriteDiaryClick(QObject* sender) { form_.PM_WriteDiaryClick(sender); }
void WindowServices::OpenDiaryPublisherWithText(int draftId) { diaries_.OpenDiaryPublisherWithText(draftId); }
bool WindowServices::StartDiaryPublish(const std::string& title, const std::string& body, windows::DiaryEntry entry,
                                       int draftId) {
  return diaries_.StartDiaryPublish(title, body, std::move(entry), draftId);
}
void WindowServices::KeepDraftOnPublish(int draftId) { diaries_.KeepDraftOnPublish(draftId); }

bool WindowServices::Closing() const { return form_.Closing(); }
bool WindowServices::ClosingChildForms() const { return form_.ClosingChildForms(); }
void WindowServices::ContinueClosing() { form_.ContinueClosing(); }
void WindowServices::UnregisterChildForm(QWidget* form) { ::UnregisterChildForm(form); }

windows::PopupRoom WindowServices::AlertPopupRoom(const QWidget& opening) const {
  return Form_AlertWindow ? Form_AlertWindow->RoomBeside(opening) : windows::PopupRoom{};
}
