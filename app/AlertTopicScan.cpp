#include "app/AlertUnit.h"

#include "app/ConsoleUnit.h"
#include "app/OptionContainerUnit.h"
#include "common/IntToString.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadTopicListCommand.h"
#include "service/commands/WaitCommand.h"

// The main form's community topic scan.
// The starter and the page reads are here; the results are not handled yet: each handler
// reports its message to the console meanwhile.

void TForm_Alert::StartTopicScan() {
  if (topicScanPending) return;  // the scan under way goes on
  topicScanPending = true;
  topicScanError.clear();
  scannedTopics.clear();
  topicPage = 1;
  requestedTopicPage = 1;
  StartReadTopicListPage();
}

void TForm_Alert::StartReadTopicListPage() {
  requestedTopicPage = topicPage;
  LogInfo((IntToStdString(topicPage) + "ページ目のトピックリストの取得を開始しました。").c_str());
  const jubo::CAccount account = OptionContainer ? jubo::CAccount(OptionContainer->Email, OptionContainer->Password)
                                                 : jubo::CAccount({}, {});
  PushCommand(std::make_unique<jubo::CWaitCommand>());
  PushCommand(
      std::make_unique<jubo::CReadTopicListCommand>(Handle(), account, &topicScanError, &scannedTopics, &topicPage));
  WakeWorker();
}

void TForm_Alert::OnTopicListRead(int resultCode) {
  ReportUnbuiltHandler("OnTopicListRead", jubo::kWmReadTopicListCommand, resultCode);
}

void TForm_Alert::OnNewTopicsFound(int resultCode) {
  ReportUnbuiltHandler("OnNewTopicsFound", jubo::kWmDiffTopicListCommand, resultCode);
}
