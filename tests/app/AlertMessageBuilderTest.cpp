/*
 * Checks how an alert summary becomes its sentence: each nonzero count and each set flag adds one
 * piece followed by a blank, in a fixed order, and "があります！" closes the sentence. Each case also
 * checks the sentence's length in bytes as HintByteLength counts it. Summarize is checked to clear
 * the summary before it sets one flag per kind of item found in the home info, and BuildMessage to
 * give the same sentence straight from that info. TrayHintOf is checked to leave hints under 64
 * bytes alone and to cut longer ones at a character boundary within the first 60 bytes, adding
 * "...".
 */
#include "app/AlertMessageBuilder.h"
#include "app/Notifiers.h"
#include "components/TrayHint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills only the four counted kinds; every flag keeps the value a default-constructed summary
// gives it.
AlertSummary Counts(int messages, int comments, int albumComments, int movieComments) {
  AlertSummary summary;
  summary.newMessages = messages;
  summary.newComments = comments;
  summary.newAlbumComments = albumComments;
  summary.newMovieComments = movieComments;
  return summary;
}

struct SentenceCase {
  const char* name;
  AlertSummary summary;
  const char* sentence;
  // Byte length of the sentence; for example "新しい足あと があります！" is 12 double-byte characters plus one
  // blank, so 12 × 2 + 1 = 25.
  std::size_t cp932Bytes;
};

std::vector<SentenceCase> SentenceCases() {
  AlertSummary footprint;
  footprint.newFootprint = true;
  AlertSummary messagesCommentsDiary = Counts(1, 3, 0, 0);
  messagesCommentsDiary.newDiary = true;
  AlertSummary fourKinds = Counts(2, 1, 1, 0);
  fourKinds.newDiary = true;
  AlertSummary allFlags = Counts(0, 0, 0, 0);
  // Sets all nine flags and no count, so the case checks that the flags' pieces come in the
  // builder's order with nothing counted.
  for (bool* flag : {&allFlags.newDiary, &allFlags.newCommunityPost, &allFlags.newEventPost, &allFlags.newEnquetePost,
                     &allFlags.newDiaryRes, &allFlags.newReview, &allFlags.newAlbum, &allFlags.newMovie,
                     &allFlags.newFootprint}) {
    *flag = true;
  }
  // Zero counts add no piece, as VideoComments shows. The movie-comment count of -1 in LargeCounts
  // still appears, so any nonzero count is printed as given.
  return {
      {"OnlyVisitors", footprint, "新しい足あと があります！", 25},
      {"VideoComments", Counts(0, 0, 0, 2), "新着動画コメント(2) があります！", 32},
      {"MessagesCommentsAndDiaries", messagesCommentsDiary, "新着メッセージ(1) 新着コメント(3) 新着日記 があります！",
       55},
      {"FourKinds", fourKinds, "新着メッセージ(2) 新着コメント(1) 新着アルバムコメント(1) 新着日記 があります！", 79},
      {"EveryFlagInOrder", allFlags,
       "新着日記 新着コミュ書込 新着イベント書込 新着アンケート書込 新着日記レス^2 新着レビュー 新着アルバム 新着動画 "
       "新しい足あと があります！",
       135},
      {"LargeCounts", Counts(12345, 0, 0, -1), "新着メッセージ(12345) 新着動画コメント(-1) があります！", 55},
  };
}

class AlertSentenceTest : public testing::TestWithParam<SentenceCase> {};

TEST_P(AlertSentenceTest, PiecesInOrderWithTheirBlanks) {
  std::string text;
  // AppendAlertText appends to the string, so starting from an empty one makes the result equal
  // the whole sentence.
  jubo::CAlertMessageBuilder::AppendAlertText(GetParam().summary, text);
  EXPECT_EQ(text, GetParam().sentence);
  EXPECT_EQ(HintByteLength(text), GetParam().cp932Bytes);
}

// Each instance is named after its case, so a failure names the sentence that broke.
INSTANTIATE_TEST_SUITE_P(Cases, AlertSentenceTest, testing::ValuesIn(SentenceCases()),
                         [](const testing::TestParamInfo<SentenceCase>& info) { return info.param.name; });

TEST(AlertMessageBuilder, SummarizeSetsAFlagPerKindOfItem) {
  jubo::CHomeInfo info;
  info.newMessageCount = 2;
  info.newMovieCommentCount = 4;
  info.communityLogs.resize(2);
  info.communityLogs[0].kind = jubo::NewCommunityLog::kEvent;
  info.communityLogs[1].kind = jubo::NewCommunityLog::kEnquete;
  info.diaryComments.resize(1);
  info.visitors.visits.resize(1);
  AlertSummary summary;
  summary.newDiary = true;  // zeroed first
  // Two community logs of the event and enquete kinds, one diary comment and one visit are
  // expected to set the event, enquete, diary-response and footprint flags. The counts are copied
  // over and the preset diary flag is cleared.
  jubo::CAlertMessageBuilder::Summarize(summary, info);

  // There are no plain or album comments in the info, so those counts stay 0.
  AlertSummary expected = Counts(2, 0, 0, 4);
  expected.newEventPost = true;
  expected.newEnquetePost = true;
  expected.newDiaryRes = true;
  expected.newFootprint = true;
  EXPECT_EQ(summary, expected);

  std::string text;
  // BuildMessage runs the same summary through the sentence builder without a summary object of
  // the caller's own.
  jubo::CAlertMessageBuilder::BuildMessage(info, text);
  EXPECT_EQ(text, "新着メッセージ(2) 新着動画コメント(4) 新着イベント書込 新着アンケート書込 新着日記レス^2 新しい足あと があります！");
}

TEST(TrayHint, ASentenceOf64BytesOrMoreIsCutTo60BytesBetweenCharacters) {
  // 79 bytes: the first 60 end in the first character of 新着日記.
  EXPECT_EQ(jubo::TrayHintOf("新着メッセージ(2) 新着コメント(1) 新着アルバムコメント(1) 新着日記 があります！"),
            "新着メッセージ(2) 新着コメント(1) 新着アルバムコメント(1) 新...");
  // Three ASCII bytes and 30 kana at two bytes each give 63 bytes, one below the cut, so the hint
  // is the text unchanged.
  const std::string bytes63 = std::string(3, 'a') + "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
  ASSERT_EQ(HintByteLength(bytes63), 63u);
  EXPECT_EQ(jubo::TrayHintOf(bytes63), bytes63);
  // One more byte makes 64, so the text is cut. Four ASCII bytes and 28 kana (あ to ふ) fill exactly
  // 60 bytes, and "..." follows.
  const std::string bytes64 = std::string("a") + bytes63;
  EXPECT_EQ(jubo::TrayHintOf(bytes64), "aaaaあいうえおかきくけこさしすせそたちつてとなにぬねのはひふ...");
  // Byte 60 in the middle of a character: the character is left out whole (59 bytes).
  const std::string odd = "aあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむ";
  // One ASCII byte and 33 kana make 67 bytes. The 30th kana, ほ, covers bytes 60 and 61, so it is
  // dropped.
  const std::string hint = jubo::TrayHintOf(odd);
  EXPECT_EQ(hint, "aあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへ...");
  // Even with its "..." the cut hint stays below the limit.
  EXPECT_LT(HintByteLength(hint), kTrayHintLimit);
}

}  // namespace
