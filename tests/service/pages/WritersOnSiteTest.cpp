// The message sender and the diary publisher against the stand-in: the exact bytes that reach
// the service, what it stores, and that a POST which may have stored something is never sent
// again, whatever its answer was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/RecordingMessageSink.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/DiaryPublishCommand.h"
#include "service/commands/SendMessageCommand.h"
#include "service/http/CookieStore.h"
#include "service/http/MultipartBoundary.h"
#include "service/http/Session.h"
#include "service/pages/DiaryPublisher.h"
#include "service/pages/MessageSender.h"
#include "service/pages/MyDiaryListReader.h"
#include "tests/service/FixedClock.h"
#include "tests/service/SiteFixture.h"
#include "tests/service/pages/PageStream.h"
#include "tools/standin/CommonPages.h"
#include "tools/standin/Messages.h"
#include "tools/standin/OwnDiaries.h"
#include "tools/standin/PostKeys.h"

using standin::Fault;
using standin::Model;

namespace {

// The window handle the commands post their result to; every recorded message must name it.
constexpr platform::WindowHandle kWindow = 7;

// The stand-in's own bytes for 件名①, 日記① and 一行目 in EUC-JP.
const std::string kSubject = "\xB7\xEF\xCC\xBE\xAD\xA1";
const std::string kDiaryTitle = "\xC6\xFC\xB5\xAD\xAD\xA1";
const std::string kFirstLine = "\xB0\xEC\xB9\xD4\xCC\xDC";

class WritersOnSite : public testsupport::SiteTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first so that site exists before its model is touched.
    SiteTest::SetUp();
    // Logged in already: the requests below are the writers' own.
    jubo::SetServiceCookie("BF_SESSION", site.WithModel([](Model& model) { return model.OpenSession(); }));
  }

  // Keeps the recorded order, so index 0 is the first POST of the path.
  std::vector<standin::Request> Posts(const std::string& path) const {
    std::vector<standin::Request> posts;
    for (const standin::Request& request : site.Requests()) {
      if (request.method == "POST" && request.path == path) posts.push_back(request);
    }
    return posts;
  }

  // The path's page as registered, but the POSTs after the first `skip` are answered by `answer`
  // once the page has taken them.
  void AnswerPostWith(const std::string& path, int skip, std::function<standin::Reply()> answer) {
    // The registered handler is fetched before the page is replaced, so the new handler still runs
    // it and the model stores each POST even when the reply is swapped. The counter lives in a
    // shared_ptr so every copy of the lambda shares it. With skip 1, the first POST gets the
    // page's own reply and the second and later get answer().
    const standin::PageHandler page = standin::FindRegisteredPage(path)->handler;
    auto posts = std::make_shared<int>(0);
    site.AddPage(path, [page, answer, posts, skip](Model& model, const standin::Request& request) {
      standin::Reply reply = page(model, request);
      // The ?: takes the whole && as its condition, and the increment only runs for POSTs, so GETs
      // are never counted.
      return request.method == "POST" && ++*posts > skip ? answer() : reply;
    });
  }

  std::string OnlyKey() {
    return site.WithModel([](Model& model) {
      const auto& issued = model.Part<standin::PostKeys>().issued;
      EXPECT_EQ(issued.size(), 1u);
      // Returns an empty key when none was issued, so the caller's comparison fails instead of
      // reading from an empty set.
      return issued.empty() ? std::string() : *issued.begin();
    });
  }

  const jubo::CAccount account{testsupport::kEmail, testsupport::kPassword};
  platform::RecordingMessageSink sink;
  // Declared after sink, so it is built after it and destroyed before it.
  const platform::ScopedMessageSink installed{sink};
};

TEST_F(WritersOnSite, NewMessageIsTheFormOfItsPageInOrderWithEucJpAndCrLfEncoded) {
  // The fixed clock sets the send time the model records, checked by its minute below.
  const testing_pages::FixedClock clock(2010, 8, 9, 10, 5);
  jubo::SendMessage(account, 123, kSubject, "x y\r\nz");

  EXPECT_EQ(Received(), (std::vector<std::string>{"GET /send_message.pl?id=123", "POST /send_message.pl"}));
  // The fields go in this order; the subject bytes are percent-encoded exactly as passed, with no
  // re-encoding, and the space and CRLF of the body become + and %0D%0A.
  EXPECT_EQ(Posts("/send_message.pl").at(0).body,
            "from_show_friend=1&mode=commit_or_edit&subject=%B7%EF%CC%BE%AD%A1&body=x+y%0D%0Az&post_key=" + OnlyKey() +
                "&id=123&original_message_id=&reply_message_id=&yes=%C1%F7%BF%AE%A4%B9%A4%EB");
  site.WithModel([](Model& model) {
    const auto& outbox = model.Part<standin::Messages>().outbox;
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].recipientId, 123);
    EXPECT_EQ(outbox[0].subject, "件名①");
    EXPECT_EQ(outbox[0].body, "x y\r\nz");
    EXPECT_EQ(outbox[0].sent.minute, 5);
  });
  // The sent subject is read back as wide text from the outbox page, as a link's text.
  const auto outbox = jubo::CSession::ReadPage(account, "/list_message.pl?box=outbox");
  const auto lines = testsupport::Lines(*outbox);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::wstring& line) { return line.find(L">件名①</a>") != std::wstring::npos; }));
}

TEST_F(WritersOnSite, ReplyNamesTheMessageAnsweredAndMarksItReplied) {
  site.WithModel([](Model& model) {
    // The inbox is seeded with the message being answered, opened but not yet replied.
    model.Part<standin::Messages>().inbox.push_back(
        {"0a1b", 2001, "はなこ", "件名", "本文", {}, standin::MessageState::Opened});
  });
  jubo::ReplyMessage(account, 2001, "Re", "ok", "0a1b");

  EXPECT_EQ(Received(), (std::vector<std::string>{"GET /reply_message.pl?reply_message_id=0a1b&id=2001",
                                                  "POST /reply_message.pl"}));
  // Unlike a new message, from_show_friend is empty and reply_message_id carries the answered id.
  EXPECT_EQ(Posts("/reply_message.pl").at(0).body,
            "from_show_friend=&mode=commit_or_edit&subject=Re&body=ok&post_key=" + OnlyKey() +
                "&id=2001&original_message_id=&reply_message_id=0a1b&yes=%C1%F7%BF%AE%A4%B9%A4%EB");
  site.WithModel([](Model& model) {
    auto& messages = model.Part<standin::Messages>();
    EXPECT_EQ(messages.inbox.at(0).state, standin::MessageState::Replied);
    ASSERT_EQ(messages.outbox.size(), 1u);
    EXPECT_EQ(messages.outbox[0].answeredId, "0a1b");
  });
}

TEST_F(WritersOnSite, EachSendTakesTheFirstKeyOfItsOwnFormPage) {
  int forms = 0;
  // This page issues a new key on every GET and adds a second post_key input with a fixed value;
  // different keys in the two POSTs show that each send fetches its own form and takes the first
  // input. POSTs still go to the registered handler, so the outbox grows.
  site.AddPage("/send_message.pl", [&forms](Model& model, const standin::Request& request) {
    const standin::PageHandler page = standin::FindRegisteredPage("/send_message.pl")->handler;
    if (request.method == "POST") return page(model, request);
    const std::string key = model.Part<standin::PostKeys>().Issue();
    ++forms;
    return standin::Reply::Page("<input name=\"post_key\" type=\"hidden\" value=\"" + key + "\" />\n" +
                                "<input name=\"post_key\" type=\"hidden\" value=\"ffff\" />\n");
  });
  jubo::SendMessage(account, 5, "a", "b");
  jubo::SendMessage(account, 5, "a", "b");

  const auto posts = Posts("/send_message.pl");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_NE(posts[0].FormValue("post_key"), posts[1].FormValue("post_key"));
  EXPECT_EQ(forms, 2);
  EXPECT_EQ(site.WithModel([](Model& model) { return model.Part<standin::Messages>().outbox.size(); }), 2u);
}

TEST_F(WritersOnSite, AFormPageWithoutKeyFailsAndPostsNothing) {
  // An empty post_key value counts as no key: the sender throws the const char* text below and
  // sends no POST.
  AddPublicPage("/send_message.pl", "<form>\n<input name=\"post_key\" type=\"hidden\" value=\"\" />\n</form>\n");
  try {
    jubo::SendMessage(account, 5, "a", "b");
    FAIL() << "no failure";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Post Keyの取得に失敗しました");
  }
  EXPECT_TRUE(Posts("/send_message.pl").empty());
}

TEST_F(WritersOnSite, AnIdThatIsNotHexadecimalIsRefusedBeforeAnyRequest) {
  // The reply test accepts 0a1b, so these fail for the upper-case letters, trailing text, line
  // break or emptiness alone, and must do so before any request.
  for (const char* id : {"0A1B", "0a1b&id=9", "0a1b\r\n", ""}) {
    EXPECT_THROW(jubo::ReplyMessage(account, 2001, "a", "b", id), std::invalid_argument) << id;
  }
  EXPECT_TRUE(site.Requests().empty());
}

// How the service answers the POST that stores: in every case it took the message or entry.
enum class Answer { DroppedAfterStoring, EmptyBody, ErrorPage, LoginPage };

// One parameter: code is the wParam the command must post, error the text it must write.
struct StoringAnswer {
  const char* name;
  Answer answer;
  platform::WParam code;
  std::string error;
};

// Gtest prints the parameter by this name in failure messages.
void PrintTo(const StoringAnswer& answer, std::ostream* os) { *os << answer.name; }

const std::vector<StoringAnswer> kStoringAnswers{
    {"DroppedAfterStoring", Answer::DroppedAfterStoring, jubo::kResultFailed, "HTTPからの読み込みに失敗しました"},
    {"EmptyBody", Answer::EmptyBody, jubo::kResultFailed, "HTTPからの読み込みに失敗しました"},
    {"ErrorPage", Answer::ErrorPage, jubo::kResultServerError, "500 Internal Server Error"},
    {"LoginPage", Answer::LoginPage, jubo::kResultLoginFailed,
     "ログインに失敗しました。アカウントを確認してください。"},
};

class StoringPostAnswered : public WritersOnSite, public testing::WithParamInterface<StoringAnswer> {
 protected:
  // The answer to the storing POST of the path, which follows `skip` requests of it.
  void Script(const std::string& path, int skip, int postsBefore) {
    // skip counts requests of the path before the transport fault applies, while postsBefore
    // counts the POSTs the page still answers normally; either way the struck POST has already
    // been handled by the page.
    switch (GetParam().answer) {
      case Answer::DroppedAfterStoring: {
        Fault fault = Fault::Drop(Fault::Transport::Stall);  // half the answer, then the connection drops
        fault.delay = std::chrono::milliseconds(1);
        fault.skip = skip;
        site.SetFault(path, fault);
        break;
      }
      case Answer::EmptyBody:
        AnswerPostWith(path, postsBefore, [] { return standin::Reply::Bytes(""); });
        break;
      case Answer::ErrorPage:
        AnswerPostWith(path, postsBefore, [] { return standin::Reply::Page(standin::ErrorPageText(), 500); });
        break;
      case Answer::LoginPage:
        AnswerPostWith(path, postsBefore, [] { return standin::Reply::Page(standin::LoginPageText()); });
        break;
    }
  }
};

TEST_P(StoringPostAnswered, MessageIsPostedOnceAndReported) {
  // The send's first request is the form GET, so the fault skips it and the first POST is the
  // storing one.
  Script("/send_message.pl", 1, 0);
  std::string error;
  jubo::CSendMessageCommand(kWindow, account, &error, 123, "a", "b").Execute();

  EXPECT_EQ(sink.Messages(),
            (std::vector<platform::PostedMessage>{{kWindow, jubo::kWmSendMessageCommand, GetParam().code, 0}}));
  EXPECT_EQ(error, GetParam().error);
  // One POST and one stored message: whatever the failure, the send is not retried.
  EXPECT_EQ(Posts("/send_message.pl").size(), 1u);
  EXPECT_EQ(site.WithModel([](Model& model) { return model.Part<standin::Messages>().outbox.size(); }), 1u);
}

TEST_P(StoringPostAnswered, DiaryEntryIsConfirmedOnceAndReported) {
  // The publication's first POST only asks for confirmation, so both the fault and the page let
  // one request through and strike the confirming POST.
  Script("/add_diary.pl", 1, 1);
  const int ownId = site.WithModel([](Model& model) { return model.userId; });
  std::string error;
  jubo::CDiaryPublishCommand(kWindow, account, &error, "t", "b", ownId).Execute();

  EXPECT_EQ(sink.Messages(),
            (std::vector<platform::PostedMessage>{{kWindow, jubo::kWmDiaryPublishCommand, GetParam().code, 0}}));
  EXPECT_EQ(error, GetParam().error);
  // Two POSTs, the first step and one confirmation, and one stored entry: the confirmation is
  // never repeated.
  EXPECT_EQ(Posts("/add_diary.pl").size(), 2u);
  EXPECT_EQ(site.WithModel([](Model& model) { return model.Part<standin::OwnDiaries>().entries.size(); }), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, StoringPostAnswered, testing::ValuesIn(kStoringAnswers),
                         [](const testing::TestParamInfo<StoringAnswer>& info) {
                           // Test names take the answer's name.
                           return std::string(info.param.name);
                         });

// The multipart body of the given fields, written out by hand: "\x01" marks an empty file part.
std::string Multipart(const std::vector<std::pair<std::string, std::string>>& fields) {
  // Each part follows the previous boundary with CRLF and the body closes with "--\r\n"; for
  // example {{"a", "1"}} with boundary B gives "--B\r\nContent-Disposition: form-data;
  // name="a"\r\n\r\n1\r\n--B--\r\n".
  const std::string boundary = std::string("--") + jubo::kMultipartBoundary;
  std::string body = boundary;
  for (const auto& [name, value] : fields) {
    // A file part has an empty filename, the octet-stream type and empty content.
    if (value == "\x01") {
      body += "\r\nContent-Disposition: form-data; name=\"" + name +
              "\"; filename=\"\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n" + boundary;
    } else {
      body += "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n" + boundary;
    }
  }
  return body + "--\r\n";
}

TEST_F(WritersOnSite, DiaryEntryIsTheTwoPartsOfTheFormAndShowsInTheDiaryList) {
  const testing_pages::FixedClock clock(2010, 8, 9, 21, 30);
  const int ownId = site.WithModel([](Model& model) { return model.userId; });
  const std::string id = std::to_string(ownId);
  // Markup and a character reference in the body must reach both parts byte for byte.
  const std::string body = kFirstLine + "\r\n<b>&amp;";
  jubo::PublishDiary(account, kDiaryTitle, body, ownId);

  const auto posts = Posts("/add_diary.pl");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].Header("Content-Type"), std::string("multipart/form-data; boundary=") + jubo::kMultipartBoundary);
  // The first step sends the form's fields in this order, with three empty photo parts.
  EXPECT_EQ(posts[0].body, Multipart({{"news_id", ""},
                                      {"id", id},
                                      {"news_title", ""},
                                      {"news_url", ""},
                                      {"submit", "main"},
                                      {"diary_title", kDiaryTitle},
                                      {"diary_body", body},
                                      {"photo1", "\x01"},
                                      {"photo2", "\x01"},
                                      {"photo3", "\x01"},
                                      {"orig_size", "1"}}));
  const std::string key = OnlyKey();
  const std::string packed = "d9001x" + key.substr(0, 8);
  EXPECT_EQ(posts[1].body, Multipart({{"submit", "confirm"},
                                      {"packed", packed},
                                      {"post_key", key},
                                      {"news_id", ""},
                                      {"id", id},
                                      {"diary_title", kDiaryTitle},
                                      {"diary_body", body},
                                      {"news_title", ""},
                                      {"news_url", ""}}));

  jubo::DiaryList list;
  jubo::ReadMyDiaryList(account, list, 1);
  // The entry comes back with its title as wide text and the fixed clock's time.
  EXPECT_EQ(list.items, (std::vector<jubo::DiaryItem>{{L"日記①", 9001, 0, 2010, 8, 9, 21, 30}}));
  EXPECT_EQ(list.ownId, ownId);
}

TEST_F(WritersOnSite, AConfirmationWithoutKeyFailsBeforeTheConfirmingPost) {
  // A confirmation page with packed but no post_key.
  AddPublicPage("/add_diary.pl", "<input type=\"hidden\" name=\"packed\" value=\"p\" />\n");
  std::string error;
  jubo::CDiaryPublishCommand(kWindow, account, &error, "t", "b", 100001).Execute();
  EXPECT_EQ(error, "Post Keyの取得に失敗しました");
  // Nothing was stored, so the whole publication may be tried again: five first steps, no confirmation.
  EXPECT_EQ(Posts("/add_diary.pl").size(), 5u);
}

// The first step only asks for the confirmation page and stores nothing: when its POST goes
// unanswered, the publication starts again from it, at most five times in all.
TEST_F(WritersOnSite, AnUnansweredFirstStepIsTriedAgainAndNeverConfirmedTwice) {
  const int ownId = site.WithModel([](Model& model) { return model.userId; });
  struct Case {
    int drops;
    platform::WParam code;
    std::size_t posts, entries;
  };
  // With one dropped answer the first step is sent again and then confirmed: three POSTs, one
  // entry, success. With times -1 every first step goes unanswered: five POSTs, failure, nothing
  // stored.
  for (const Case& c : {Case{1, jubo::kResultSuccess, 3, 1}, Case{-1, jubo::kResultFailed, 5, 0}}) {
    site.ClearRequests();
    // Requests and entries are reset for each case; the sink is not, so its count before the run
    // is kept for comparison.
    site.WithModel([](Model& model) { model.Part<standin::OwnDiaries>().entries.clear(); });
    Fault fault = Fault::Drop(Fault::Transport::DropAfterBody);
    fault.times = c.drops;
    site.SetFault("/add_diary.pl", fault);
    const std::size_t before = sink.Messages().size();
    std::string error;
    jubo::CDiaryPublishCommand(kWindow, account, &error, "t", "b", ownId).Execute();

    const std::vector<platform::PostedMessage> posted = sink.Messages();
    ASSERT_EQ(posted.size(), before + 1) << c.drops;
    EXPECT_EQ(posted.back(), (platform::PostedMessage{kWindow, jubo::kWmDiaryPublishCommand, c.code, 0})) << c.drops;
    EXPECT_EQ(Posts("/add_diary.pl").size(), c.posts) << c.drops;
    EXPECT_EQ(site.WithModel([](Model& model) { return model.Part<standin::OwnDiaries>().entries.size(); }), c.entries)
        << c.drops;
  }
}

// Reading stops at the post_key line: packed is found before it or on it, not after; a missing or
// upper-case key leaves the key empty, replacing the old value, and packed keeps &amp; as written.
TEST(DiaryConfirmation, PackedCountsUpToTheKeyLine) {
  struct Case {
    std::vector<std::wstring> lines;
    std::wstring key, packed;
  };
  const std::wstring key = L"<input type=\"hidden\" name=\"post_key\" value=\"0f9e\" />";
  const std::wstring packed = L"<input type=\"hidden\" name=\"packed\" value=\"p&amp;1\" />";
  for (const Case& c : {Case{{packed, key}, L"0f9e", L"p&amp;1"}, Case{{key, packed}, L"0f9e", L""},
                        Case{{packed + key}, L"0f9e", L"p&amp;1"}, Case{{packed}, L"", L"p&amp;1"},
                        Case{{L"<input type=\"hidden\" name=\"post_key\" value=\"0F9E\" />"}, L"", L""}}) {
    std::wstring foundKey = L"old";
    std::wstring foundPacked;
    jubo::ParseDiaryPostKeys(*testing_pages::StreamOfPage(testing_pages::CrlfPage(c.lines)), foundKey, foundPacked);
    EXPECT_EQ(foundKey, c.key);
    EXPECT_EQ(foundPacked, c.packed);
  }
}

}  // namespace
