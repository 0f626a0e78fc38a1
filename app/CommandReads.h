#pragma once
// The main form's command kinds, one object each, named after the kind and listed in the order
// of their completion messages (service/commands/CommandMessages.h), each with its console
// texts. Each object knows whether its kind is pending and holds the record and error text
// its command fills (app/CommandRead.h); a send or a publishing may be queued several times
// over (app/CommandQueue.h).
#include "app/CommandQueue.h"
#include "app/CommandRead.h"
#include "app/ListRead.h"
#include "service/pages/CommunityItem.h"
#include "service/pages/DetailTopic.h"
#include "service/pages/DiaryList.h"
#include "service/pages/DiarySummary.h"
#include "service/pages/Footprint.h"
#include "service/pages/HomeInfo.h"
#include "service/pages/JuboProfile.h"
#include "service/pages/LastLoginTime.h"
#include "service/pages/MessageListItem.h"
#include "service/pages/MyJubo.h"
#include "service/pages/ReceiveMessage.h"
#include "service/pages/TopicSummary.h"
#include "windows/DiaryEntry.h"

#include <string>
#include <vector>

// A queued send or reply, with what was composed: a send that fails comes back in a window.
struct QueuedSend {
  int recipientId = 0;
  std::string subject;           // EUC-JP
  std::string body;              // EUC-JP
  std::string replyToMessageId;  // empty for a new message
  std::string error;             // the command's own error text
};

// A queued diary publishing: the draft it publishes (-1 for none) and the entry as its editor
// showed it, which a publishing that fails opens again.
struct DiaryUpload {
  std::string error;  // the command's own error text
  int draftId = -1;
  windows::DiaryEntry entry;
};

// The own profile, read into a record of its own that the working state takes once it is
// read; a read that fails is tried again up to a limit.
struct ProfileRead {
  jubo::JuboProfile profile;
  int retryCount = 0;  // reads started; not reset
};

// The community topic scan: the pages read so far (several only for the first scan of a run)
// and the posts the comparison found new.
struct TopicScan {
  std::vector<jubo::DetailTopic> scannedTopics;
  std::vector<jubo::DetailTopic> newTopics;
  int topicPage = 0;           // the next page to read; the command sets it
  int requestedTopicPage = 0;  // the page asked for last
  bool firstTopicScan = true;  // until a scan of this run has got through its pages
};

struct CommandReads {
  CommandRead<jubo::CHomeInfo> homeRead{
      {"home.plの読込みを開始しました。", "home.plを取得しました。", "home.pl取得エラー "}};
  CommandRead<std::vector<jubo::MyJubo>> myJuboList{
      {"マイジュリストの読込みを開始しました。", "マイジュリストを取得しました。", "マイジュリスト取得エラー "}};
  CommandQueue<QueuedSend> sends{{nullptr, "メッセージを送信しました。", "メッセージ送信エラー "}};
  CommandRead<std::vector<jubo::ReceiveMessage>> newMessages{
      {"新着メッセージの読込みを開始しました。", "新着メッセージを取得しました。", "新着メッセージ取得エラー "}};
  CommandRead<ListRead<std::vector<jubo::MessageListItem>>> inboxList{
      {"メッセージリストの読込みを開始しました。", "メッセージリストを取得しました。",
       "メッセージリスト取得エラー "}};
  CommandRead<jubo::ReceiveMessage> message{
      {"メッセージの読込みを開始しました。", "メッセージを取得しました。", "メッセージ取得エラー "}};
  // Started by the visitor cycle or by the instant window, with a started line of each.
  CommandRead<jubo::FootprintList> footprint{{nullptr, "足あとを取得しました。", "足あと取得エラー "}};
  CommandRead<ListRead<std::vector<jubo::LastLoginTime>>> lastLogin{
      {"お気に入りの読込みを開始しました。", "お気に入りを取得しました。", "お気に入り取得エラー "}};
  CommandQueue<DiaryUpload> uploads{{nullptr, "日記をアップロードしました。", "日記アップロードエラー "}};
  CommandRead<ProfileRead> profile{
      {"プロフィールの読込みを開始しました。", "プロフィールを取得しました", "プロフィール取得エラー "}};
  // The success line comes once the list has been stored (FollowUpReads.cpp).
  CommandRead<jubo::CCommunityList> communityList{
      {"コミュニティーリストの読込みを開始しました。", nullptr, "コミュニティーリスト取得エラー "}};
  // The pages of posts, then their comparison with the topic log: one scan, pending from its
  // first page until the comparison's result (FollowUpReads.cpp has the texts of each step).
  CommandRead<TopicScan> topicScan{{nullptr, nullptr, "最近のトピックリスト取得エラー "}};
  CommandRead<ListRead<jubo::DiaryList>> myDiaryList{
      {"日記リストの読込みを開始しました。", "日記リストを取得しました。", "日記リスト取得エラー "}};
  CommandRead<ListRead<std::vector<jubo::DiarySummary>>> commentList{
      {"最近の日記コメント一覧の読込みを開始しました。", "最近の日記コメント一覧を取得しました。",
       "最近の日記コメント一覧取得エラー "}};
  CommandRead<ListRead<std::vector<jubo::DiarySummary>>> diaryResList{
      {"日記コメント記入履歴の読込みを開始しました。", "日記コメント記入履歴を取得しました。",
       "日記コメント記入履歴取得エラー "}};
  CommandRead<ListRead<std::vector<jubo::DiarySummary>>> newFriendDiaryList{
      {"マイジュボ最新日記の読込みを開始しました。", "マイジュボ最新日記を取得しました。",
       "マイジュボ最新日記取得エラー "}};
  CommandRead<ListRead<std::vector<jubo::TopicSummary>>> topicBBSList{
      {"トピック一覧の読込みを開始しました。", "トピック一覧を取得しました。", "トピック一覧取得エラー "}};
  CommandRead<ListRead<std::vector<jubo::DetailTopic>>> topicListForInfo{
      {"コミュニティ最新書き込みの読込みを開始しました。", "コミュニティ最新書き込みを取得しました。",
       "コミュニティ最新書き込み取得エラー "}};
};
