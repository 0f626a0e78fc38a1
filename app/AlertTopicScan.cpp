#include "app/AlertUnit.h"
#include "app/FollowUpReads.h"

#include "app/DatabaseFailure.h"
#include "app/InstantListNotifier.h"
#include "common/AtScopeEnd.h"
#include "common/IntToString.h"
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

// The first scan stops after this many pages even when every page links to a next one, as
// the community list reader does.
constexpr int kMaxFirstScanPages = 21;
// With this many new posts or more, none is listed (they alert all the same).
constexpr std::size_t kMaxListedTopics = 50;

}  // namespace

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

void TForm_Alert::OnTopicListRead(int resultCode) {
  TopicScan& scan = reads_.topicScan.Result();
  if (static_cast<platform::WParam>(resultCode) != jubo::kResultSuccess) {
    reads_.topicScan.Report(resultCode, [](int /*result*/) {});
    followUps_.EndTopicScan();
    return;
  }

  if (scan.firstTopicScan && scan.requestedTopicPage < scan.topicPage &&
      scan.requestedTopicPage < kMaxFirstScanPages) {
    bool lastLogged = false;
    try {
      lastLogged = !scan.scannedTopics.empty() && jubo::TopicLogTable::IsLogged(scan.scannedTopics.back());
    } catch (const sqlite3plus::SqliteException& failure) {
      // Without the log nothing can be compared: the scan ends here, the next check starts one.
      LogWarn(reads_.topicScan.Texts().failed + DatabaseFailureText(failure));
      followUps_.EndTopicScan();
      return;
    }
    if (!lastLogged) {
      followUps_.StartReadTopicListPage();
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
  const jubo::DateTime forgottenBefore = OptionContainer ? OptionContainer->TopicLogHorizon() : jubo::DateTime();
  PushCommand(std::make_unique<jubo::CDiffTopicListCommand>(Handle(), &scan.scannedTopics, &scan.newTopics,
                                                            forgottenBefore, chosenOnly, std::move(chosen)));
  WakeWorker();
  LogInfo("新着トピックの検索を開始しました。");
}

void TForm_Alert::OnNewTopicsFound(int resultCode) {
  TopicScan& scan = reads_.topicScan.Result();
  const AtScopeEnd endScan([this] { followUps_.EndTopicScan(); });
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    LogInfo("新着トピックの検索が終了しました。");
    LogInfo(("全" + IntToStdString(static_cast<std::int32_t>(scan.scannedTopics.size())) + "件中" +
             IntToStdString(static_cast<std::int32_t>(scan.newTopics.size())) + "件の新着トピックがあります。")
                .c_str());
    if (!scan.newTopics.empty() && OptionContainer) {
      if (OptionContainer->EnableAlertCommunity) {
        LogInfo("新着トピックのアラートを行います。");
        alerts_.Summary().newCommunityPost = true;
        alerts_.NotifyAlert(alerts_.Summary());
      }
      if (OptionContainer->EnableListCommunity && scan.newTopics.size() < kMaxListedTopics) {
        LogInfo("新着トピックをリストに追加します。");
        jubo::CInstantListNotifier notifier;
        notifier.AddCommunityLogsToInstantList(scan.newTopics);
      }
    }
  } else if (code == jubo::kResultFailed) {
    // The comparison reads no page: it fails only so, and shows no box.
    LogWarn("新着トピックの検索エラー " + reads_.topicScan.Error());
  }
}
