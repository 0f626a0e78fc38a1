#pragma once
// The instant window's requests for its lists: the inbox, the favourites' last logins, the four
// diary lists and the two community lists (the visitors: the main form's visitor cycle). Each is one read of its kind
// (app/CommandReads.h), which the main form queues and whose result its handler hands over to
// the window. A starter answers whether it took the request: while a read of its kind is
// pending it touches nothing the window handed it (the inbox and last-login starters call the
// window back with 0). Taking it, it empties the list (and sets the page cell) and
// queues a command that fills the kind's record; the handler moves the record into the
// window's list, page cell and has-next flag (the last logins: into the working state) before
// it calls the window back.
#include "service/pages/DetailTopic.h"
#include "service/pages/DiaryList.h"
#include "service/pages/DiarySummary.h"
#include "service/pages/MessageListItem.h"
#include "service/pages/TopicSummary.h"

#include <vector>

class TForm_Alert;

class InstantReads {
 public:
  // form queues the commands and keeps the reads; it must outlive this.
  explicit InstantReads(TForm_Alert& form) : form_(form) {}
  InstantReads(const InstantReads&) = delete;
  InstantReads& operator=(const InstantReads&) = delete;

  bool StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext);
  bool StartReadLastLoginTimes(int page, bool& hasNext);
  bool StartReadMyDiaryList(jubo::DiaryList& list, int page);
  bool StartReadCommentList(std::vector<jubo::DiarySummary>& list);
  bool StartReadDiaryResList(std::vector<jubo::DiarySummary>& list);
  bool StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list);
  bool StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId);
  bool StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page);

 private:
  TForm_Alert& form_;
};
