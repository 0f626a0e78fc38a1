#include "app/InstantReads.h"

#include "app/AlertUnit.h"
#include "service/commands/ReadCommnetListCommand.h"
#include "service/commands/ReadDiaryResListCommand.h"
#include "service/commands/ReadInboxMessageListCommand.h"
#include "service/commands/ReadLastLoginTimeCommand.h"
#include "service/commands/ReadMyDiaryListCommand.h"
#include "service/commands/ReadNewJuboDiaryListCommand.h"
#include "service/commands/ReadTopicBBSListCommand.h"
#include "service/commands/ReadTopicListForInfoCommand.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoLastLoginPage.h"
#include "windows/InfoUnit.h"

#include <string>
#include <utility>

namespace {

// A list read the window asked for: refused while one of its kind is pending; taken, the list
// is emptied, the record starts on the window's containers, and make's command is queued.
template <class List, class Make>
bool StartListRead(TForm_Alert& form, CommandRead<ListRead<List>>& read, List& list, Make&& make,
                   bool* hasNext = nullptr) {
  if (!read.Take()) return false;
  list = List{};
  read.Result().Start(list, hasNext);
  read.Queue(form, std::forward<Make>(make));
  return true;
}

}  // namespace

bool InstantReads::StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) {
  const bool started = StartListRead(
      form_, form_.Reads().inboxList, list,
      [&](auto& record, std::string& error) {
        return std::make_unique<jubo::CReadInboxMessageListCommand>(&record.list, page, &record.hasNext,
                                                                    form_.Handle(), form_.Account(), &error);
      },
      &hasNext);
  if (!started && Form_Info) Form_Info->TabSheet_ReceiveMessages->OnInboxListRead(0);
  return started;
}

bool InstantReads::StartReadLastLoginTimes(int page, bool& hasNext) {
  CommandRead<ListRead<std::vector<jubo::LastLoginTime>>>& read = form_.Reads().lastLogin;
  if (read.Pending()) {
    if (Form_Info) Form_Info->TabSheet_LoginTime->OnLastLoginListRead(0);
    return false;
  }
  if (!TempInfoContainer || !read.Take()) return false;
  read.Result().Start(TempInfoContainer->LastLoginTimes, &hasNext);
  read.Queue(form_, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadLastLoginTimeCommand>(&record.list, form_.Handle(), form_.Account(), &error,
                                                             page, &record.hasNext);
  });
  return true;
}

bool InstantReads::StartReadMyDiaryList(jubo::DiaryList& list, int page) {
  return StartListRead(form_, form_.Reads().myDiaryList, list, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadMyDiaryListCommand>(form_.Handle(), form_.Account(), &error, &record.list,
                                                           &page);
  });
}

bool InstantReads::StartReadCommentList(std::vector<jubo::DiarySummary>& list) {
  return StartListRead(form_, form_.Reads().commentList, list, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadCommnetListCommand>(form_.Handle(), form_.Account(), &error, &record.list);
  });
}

bool InstantReads::StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) {
  return StartListRead(form_, form_.Reads().diaryResList, list, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadDiaryResListCommand>(form_.Handle(), form_.Account(), &error, &record.list);
  });
}

bool InstantReads::StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) {
  return StartListRead(form_, form_.Reads().newFriendDiaryList, list, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadNewJuboDiaryListCommand>(form_.Handle(), form_.Account(), &error, &record.list);
  });
}

bool InstantReads::StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) {
  return StartListRead(form_, form_.Reads().topicBBSList, list, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadTopicBBSListCommand>(form_.Handle(), form_.Account(), &error, &record.list,
                                                            communityId);
  });
}

bool InstantReads::StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) {
  CommandRead<ListRead<std::vector<jubo::DetailTopic>>>& read = form_.Reads().topicListForInfo;
  if (!read.Take()) return false;
  list.clear();
  pageCell = page;
  read.Result().Start(list, nullptr, &pageCell);
  read.Queue(form_, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadTopicListForInfoCommand>(form_.Handle(), form_.Account(), &error, &record.list,
                                                                &record.page);
  });
  return true;
}
