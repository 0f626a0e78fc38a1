#include "app/FollowUpReads.h"

#include "app/AlertUnit.h"
#include "app/DatabaseFailure.h"
#include "app/InstantListNotifier.h"
#include "common/AtScopeEnd.h"
#include "common/IntToString.h"
#include "platform/UiServices.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/DiffTopicListCommand.h"
#include "service/commands/ReadCommunityCommand.h"
#include "service/commands/ReadMyJuboCommand.h"
#include "service/commands/ReadMyProfileCommand.h"
#include "service/commands/ReadNewMessageCommand.h"
#include "service/commands/ReadTopicListCommand.h"
#include "service/commands/WaitCommand.h"
#include "service/tables/TopicLogTable.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/InfoUnit.h"

#include <QString>

#include <algorithm>
#include <iterator>

// The reads a home page result starts. The friend list, own profile and community list are
// read when the home page shows them missing or changed: the friend and community caches are
// replaced only by a read that found someone; the profile is read into a record of its own
// and copied into the working state here, on the main thread. With each check, the newest
// posts of the user's communities are read (several pages only by the first scan of a run)
// and compared with the topic log on the worker; what is new alerts and, when fewer than 50,
// is listed. The unread messages open in windows of their own.

namespace {

constexpr int kMaxProfileReads = 5;
// The first scan stops after this many pages even when every page links to a next one, as
// the community list reader does.
constexpr int kMaxFirstScanPages = 21;
// With this many new posts or more, none is listed (they alert all the same).
constexpr std::size_t kMaxListedTopics = 50;

// A follow-up read's result by the shared rule: kept by keep on success; a failure's console
// line is all (no box).
template <class Record, class Keep>
void ReportFollowUp(CommandRead<Record>& read, int resultCode, Keep&& keep) {
  read.Report(
      resultCode,
      [&keep](int result) {
        if (result > 0) keep();
      },
      NoBox);
}

// "A [3] さん、C [9] さんがマイジュからいなくなりました。" for the friends who left.
std::wstring FriendsLeftText(const std::vector<jubo::MyJubo>& left) {
  std::wstring text;
  for (const jubo::MyJubo& person : left) text += person.nickname + L" [" + IntToWString(person.userId) + L"] さん、";
  text.pop_back();
  return text + L"がマイジュからいなくなりました。";
}

}  // namespace

int FollowUpReads::OwnUserId() const { return TempInfoContainer ? TempInfoContainer->MyProfile.userId : 0; }

// ---- The friend list, own profile and community list.

void FollowUpReads::StartReadMyJuboList() {
  if (!form_.Reads().myJuboList.Take()) return;
  form_.Reads().myJuboList.Result().clear();
  form_.Reads().myJuboList.Queue(form_, [this](std::vector<jubo::MyJubo>& list, std::string& error) {
    return std::make_unique<jubo::CReadMyJuboCommand>(&list, form_.Handle(), form_.Account(), &error);
  });
}

void FollowUpReads::OnMyJuboListRead(int resultCode) {
  ReportFollowUp(form_.Reads().myJuboList, resultCode, [this] { KeepMyJuboList(); });
}

void FollowUpReads::KeepMyJuboList() {
  if (!OptionContainer) return;
  std::vector<jubo::MyJubo>& myJuboList = form_.Reads().myJuboList.Result();
  if (!myJuboList.empty()) {
    std::vector<jubo::MyJubo>& cache = OptionContainer->MyJubos.items;
    if (!cache.empty()) {
      // Compared by user id alone: a friend who only changed the nickname is still there.
      std::sort(cache.begin(), cache.end());
      std::sort(myJuboList.begin(), myJuboList.end());
      std::vector<jubo::MyJubo> left;
      std::set_difference(cache.begin(), cache.end(), myJuboList.begin(), myJuboList.end(), std::back_inserter(left));
      if (!left.empty()) {
        platform::MessageBox(QString::fromStdWString(FriendsLeftText(left)).toStdString(), "マイジュさんについて",
                             platform::MessageBoxCause::Program);
      }
    }
    cache = myJuboList;
    try {
      OptionContainer->SaveMyJubos();
      OptionContainer->LoadMyJubos();
    } catch (const sqlite3plus::SqliteException& failure) {
      LogWarn("マイジュリスト保存エラー " + DatabaseFailureText(failure));
    }
  }
  OptionContainer->SaveAndNotify();
}

void FollowUpReads::StartReadMyProfile() {
  if (form_.Reads().profile.Pending() || !TempInfoContainer) return;
  form_.Reads().profile.Take();
  // The command fills a record of its own; the working state takes it once the read is done.
  ProfileRead& read = form_.Reads().profile.Result();
  read.profile = TempInfoContainer->MyProfile;
  ++read.retryCount;
  form_.Reads().profile.Queue(form_, [this](ProfileRead& record, std::string& error) {
    return std::make_unique<jubo::CReadMyProfileCommand>(form_.Handle(), form_.Account(), &error, &record.profile);
  });
}

void FollowUpReads::OnMyProfileRead(int resultCode) {
  const auto code = static_cast<platform::WParam>(resultCode);
  ReportFollowUp(form_.Reads().profile, resultCode, [this] { KeepMyProfile(); });
  if (code == jubo::kResultSuccess) return;
  ProfileRead& read = form_.Reads().profile.Result();
  if (code == jubo::kResultLoginFailed) read.retryCount = kMaxProfileReads;
  if (read.retryCount >= kMaxProfileReads) {
    platform::MessageBox("プロフィールページからIDの取得が出来ませんでした。", "Jubo Alert - エラー",
                         platform::MessageBoxCause::Program);
  } else {
    StartReadMyProfile();
  }
}

void FollowUpReads::KeepMyProfile() {
  if (TempInfoContainer) TempInfoContainer->MyProfile = form_.Reads().profile.Result().profile;
  if (Form_Info) Form_Info->OnMyProfileReady();
  if (OptionContainer && !OptionContainer->Communities.items.empty()) {
    if (Form_Info) Form_Info->OnCommunityListReady();
  } else if (OwnUserId() != 0) {
    StartReadCommunityList();
  }
}

void FollowUpReads::StartReadCommunityList() {
  if (!form_.Reads().communityList.Take()) return;
  form_.Reads().communityList.Result().items.clear();
  form_.Reads().communityList.Queue(form_, [this](jubo::CCommunityList& list, std::string& error) {
    return std::make_unique<jubo::CReadCommunityCommand>(form_.Handle(), form_.Account(), &error, &list, OwnUserId());
  });
}

void FollowUpReads::OnCommunityListRead(int resultCode) {
  ReportFollowUp(form_.Reads().communityList, resultCode, [this] { KeepCommunityList(); });
}

void FollowUpReads::KeepCommunityList() {
  // The reader's list opens with a placeholder (id 0) that is no community: it is not
  // cached, or the cached count would never match the home page's.
  std::vector<jubo::CommunityItem>& read = form_.Reads().communityList.Result().items;
  const auto first = !read.empty() && read.front().id == 0 ? std::next(read.begin()) : read.begin();
  if (first != read.end() && OptionContainer) {
    OptionContainer->Communities.items.assign(first, read.end());
    try {
      OptionContainer->UpdateCommunities();
      OptionContainer->LoadCommunities();
    } catch (const sqlite3plus::SqliteException& failure) {
      LogWarn("コミュニティーリスト保存エラー " + DatabaseFailureText(failure));
    }
  }
  if (Form_Info) Form_Info->OnCommunityListReady();
  // The success line comes once the list has been stored.
  LogInfo("コミュニティーリストを取得しました。");
}

// ---- The community topic scan.

void FollowUpReads::StartTopicScan() {
  if (!form_.Reads().topicScan.Take()) return;  // the scan under way goes on
  TopicScan& scan = form_.Reads().topicScan.Result();
  scan.scannedTopics.clear();
  scan.topicPage = 1;
  scan.requestedTopicPage = 1;
  StartReadTopicListPage();
}

void FollowUpReads::EndTopicScan() {
  form_.Reads().topicScan.Result().scannedTopics.clear();
  form_.Reads().topicScan.End();
  // The popup held while the scan went on shows now, once, with what the check and the scan
  // found.
  form_.Alerts().ShowHeldPopup();
}

void FollowUpReads::StartReadTopicListPage() {
  TopicScan& scan = form_.Reads().topicScan.Result();
  scan.requestedTopicPage = scan.topicPage;
  LogInfo((IntToStdString(scan.topicPage) + "ページ目のトピックリストの取得を開始しました。").c_str());
  form_.PushCommand(std::make_unique<jubo::CWaitCommand>());
  form_.Reads().topicScan.Queue(form_, [this](TopicScan& record, std::string& error) {
    return std::make_unique<jubo::CReadTopicListCommand>(form_.Handle(), form_.Account(), &error, &record.scannedTopics,
                                                         &record.topicPage);
  });
}

void FollowUpReads::OnTopicListRead(int resultCode) {
  CommandRead<TopicScan>& read = form_.Reads().topicScan;
  TopicScan& scan = read.Result();
  if (static_cast<platform::WParam>(resultCode) != jubo::kResultSuccess) {
    read.Report(resultCode, [](int /*result*/) {});
    EndTopicScan();
    return;
  }

  if (scan.firstTopicScan && scan.requestedTopicPage < scan.topicPage &&
      scan.requestedTopicPage < kMaxFirstScanPages) {
    bool lastLogged = false;
    try {
      lastLogged = !scan.scannedTopics.empty() && jubo::TopicLogTable::IsLogged(scan.scannedTopics.back());
    } catch (const sqlite3plus::SqliteException& failure) {
      // Without the log nothing can be compared: the scan ends here, the next check starts one.
      LogWarn(read.Texts().failed + DatabaseFailureText(failure));
      EndTopicScan();
      return;
    }
    if (!lastLogged) {
      StartReadTopicListPage();
      return;
    }
  }

  LogInfo("最近のトピックリストを取得しました。");
  scan.firstTopicScan = false;
  const bool chosenOnly = OptionContainer && OptionContainer->EnableNotifyCommunityForID;
  std::vector<int> chosen;
  if (chosenOnly) {
    chosen = jubo::CDiffTopicListCommand::CollectCheckCommunityIds(
        [](int index) { return OptionContainer->GetCheckCommunityID(index); });
  }
  form_.PushCommand(std::make_unique<jubo::CDiffTopicListCommand>(form_.Handle(), &scan.scannedTopics,
                                                                  &scan.newTopics, chosenOnly, std::move(chosen)));
  form_.WakeWorker();
  LogInfo("新着トピックの検索を開始しました。");
}

void FollowUpReads::OnNewTopicsFound(int resultCode) {
  TopicScan& scan = form_.Reads().topicScan.Result();
  const AtScopeEnd endScan([this] { EndTopicScan(); });
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    LogInfo("新着トピックの検索が終了しました。");
    LogInfo(("全" + IntToStdString(static_cast<std::int32_t>(scan.scannedTopics.size())) + "件中" +
             IntToStdString(static_cast<std::int32_t>(scan.newTopics.size())) + "件の新着トピックがあります。")
                .c_str());
    if (!scan.newTopics.empty() && OptionContainer) {
      if (OptionContainer->EnableAlertCommunity) {
        LogInfo("新着トピックのアラートを行います。");
        form_.Alerts().Summary().newCommunityPost = true;
        form_.Alerts().NotifyAlert(form_.Alerts().Summary());
      }
      if (OptionContainer->EnableListCommunity && scan.newTopics.size() < kMaxListedTopics) {
        LogInfo("新着トピックをリストに追加します。");
        jubo::CInstantListNotifier notifier;
        notifier.AddCommunityLogsToInstantList(scan.newTopics);
      }
    }
  } else if (code == jubo::kResultFailed) {
    // The comparison reads no page: it fails only so, and shows no box.
    LogWarn("新着トピックの検索エラー " + form_.Reads().topicScan.Error());
  }
}

// ---- The unread messages.

void FollowUpReads::StartReadNewMessages() {
  // No guard: only a home read's result starts this read, and that result comes after the
  // previous read's.
  form_.Reads().newMessages.End();
  form_.Reads().newMessages.Take();
  form_.Reads().newMessages.Result().clear();
  form_.Reads().newMessages.Queue(form_, [this](std::vector<jubo::ReceiveMessage>& messages, std::string& error) {
    return std::make_unique<jubo::CReadNewMessageCommand>(&messages, form_.Handle(), form_.Account(), &error);
  });
}

void FollowUpReads::OnNewMessagesRead(int resultCode) {
  form_.Reads().newMessages.Report(
      resultCode,
      [this](int /*result*/) {
        // The messages read before a failure are shown all the same; one without a sender is
        // no message to show.
        std::vector<jubo::ReceiveMessage>& messages = form_.Reads().newMessages.Result();
        for (const jubo::ReceiveMessage& message : messages) {
          if (message.senderId != 0) form_.ShowReceivedMessage(message);
        }
        messages.clear();
      },
      NoBox);
}

// ---- The main form's handlers hand the results over.

void TForm_Alert::OnMyJuboListRead(int resultCode) { followUps_.OnMyJuboListRead(resultCode); }
void TForm_Alert::OnMyProfileRead(int resultCode) { followUps_.OnMyProfileRead(resultCode); }
void TForm_Alert::OnCommunityListRead(int resultCode) { followUps_.OnCommunityListRead(resultCode); }
void TForm_Alert::OnTopicListRead(int resultCode) { followUps_.OnTopicListRead(resultCode); }
void TForm_Alert::OnNewTopicsFound(int resultCode) { followUps_.OnNewTopicsFound(resultCode); }
void TForm_Alert::OnNewMessagesRead(int resultCode) { followUps_.OnNewMessagesRead(resultCode); }
