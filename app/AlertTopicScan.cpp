#include "app/AlertUnit.h"

#include "app/DatabaseFailure.h"
#include "app/InstantListNotifier.h"
#include "app/Notifiers.h"
#include "app/ResultErrorBox.h"
#include "common/AtScopeEnd.h"
#include "common/IntToString.h"
#include "platform/UiServices.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/DiffTopicListCommand.h"
#include "service/commands/ReadTopicListCommand.h"
#include "service/commands/WaitCommand.h"
#include "service/tables/TopicLogTable.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"

// The main form's community topic scan: with each check, the newest posts of the user's
// communities are read (several pages only by the first scan of a run) and compared with
// the topic log on the worker; what is new alerts and, when fewer than 50, is listed.

namespace {

constexpr const char* kPageFailed = "最近のトピックリスト取得エラー ";
// The first scan stops after this many pages even when every page links to a next one, as
// the community list reader does.
constexpr int kMaxFirstScanPages = 21;
// With this many new posts or more, none is listed (they alert all the same).
constexpr std::size_t kMaxListedTopics = 50;

}  // namespace

void TForm_Alert::StartTopicScan() {
  if (topicScanPending) return;  // the scan under way goes on
  topicScanPending = true;
  topicScanError.clear();
  scannedTopics.clear();
  topicPage = 1;
  requestedTopicPage = 1;
  StartReadTopicListPage();
}

void TForm_Alert::EndTopicScan() {
  scannedTopics.clear();
  topicScanPending = false;
  // The popup held while the scan went on shows now, once, with what the check and the scan
  // found (unless that was acknowledged meanwhile).
  if (!popupHeldForScan_) return;
  popupHeldForScan_ = false;
  if (OptionContainer && OptionContainer->EnableShowAlertWindow && !alertSummary.Empty()) {
    jubo::CWindowNotifier window;
    window.NotifySummary(alertSummary);
  }
}

void TForm_Alert::StartReadTopicListPage() {
  requestedTopicPage = topicPage;
  LogInfo((IntToStdString(topicPage) + "ページ目のトピックリストの取得を開始しました。").c_str());
  PushCommand(std::make_unique<jubo::CWaitCommand>());
  PushCommand(
      std::make_unique<jubo::CReadTopicListCommand>(Handle(), Account(), &topicScanError, &scannedTopics, &topicPage));
  WakeWorker();
}

void TForm_Alert::OnTopicListRead(int resultCode) {
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code != jubo::kResultSuccess) {
    if (code <= jubo::kResultFailed) LogWarn(kPageFailed + topicScanError);
    ShowResultErrorBox(code, topicScanError);
    EndTopicScan();
    return;
  }

  if (firstTopicScan && requestedTopicPage < topicPage && requestedTopicPage < kMaxFirstScanPages) {
    bool lastLogged = false;
    try {
      lastLogged = !scannedTopics.empty() && jubo::TopicLogTable::IsLogged(scannedTopics.back());
    } catch (const sqlite3plus::SqliteException& failure) {
      // Without the log nothing can be compared: the scan ends here, the next check starts one.
      LogWarn(kPageFailed + DatabaseFailureText(failure));
      EndTopicScan();
      return;
    }
    if (!lastLogged) {
      StartReadTopicListPage();
      return;
    }
  }

  LogInfoText(L"最近のトピックリストを取得しました。");
  firstTopicScan = false;
  const bool chosenOnly = OptionContainer && OptionContainer->EnableNotifyCommunityForID;
  std::vector<int> chosen;
  if (chosenOnly) {
    chosen = jubo::CDiffTopicListCommand::CollectCheckCommunityIds(
        [](int index) { return OptionContainer->GetCheckCommunityID(index); });
  }
  PushCommand(std::make_unique<jubo::CDiffTopicListCommand>(Handle(), &scannedTopics, &newTopics, chosenOnly,
                                                            std::move(chosen)));
  WakeWorker();
  LogInfoText(L"新着トピックの検索を開始しました。");
}

void TForm_Alert::OnNewTopicsFound(int resultCode) {
  const AtScopeEnd endScan([this] { EndTopicScan(); });
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    LogInfoText(L"新着トピックの検索が終了しました。");
    LogInfo(("全" + IntToStdString(static_cast<std::int32_t>(scannedTopics.size())) + "件中" +
             IntToStdString(static_cast<std::int32_t>(newTopics.size())) + "件の新着トピックがあります。")
                .c_str());
    if (!newTopics.empty() && OptionContainer) {
      if (OptionContainer->EnableAlertCommunity) {
        LogInfoText(L"新着トピックのアラートを行います。");
        alertSummary.newCommunityPost = true;
        NotifyAlert(alertSummary);
      }
      if (OptionContainer->EnableListCommunity && newTopics.size() < kMaxListedTopics) {
        LogInfoText(L"新着トピックをリストに追加します。");
        jubo::CInstantListNotifier notifier;
        notifier.AddCommunityLogsToInstantList(newTopics);
      }
    }
  } else if (code == jubo::kResultFailed) {
    LogWarn("新着トピックの検索エラー " + topicScanError);
  }
}
