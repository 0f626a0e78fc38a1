// Diary drafts kept byte for byte: add, update, load, the index newest first, delete, and
// an insertion that fails.
#include "service/tables/DiaryDraftTable.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using jubo::DateTime;
namespace Drafts = jubo::DiaryDraftTable;

namespace {

class DiaryDrafts : public testsupport::DatabaseTest {
 protected:
  struct Loaded {
    std::wstring title;
    std::vector<char> body;
    std::int32_t style = -1;
  };

  static Loaded Load(std::int32_t id) {
    // The fields start filled with x and -1, so a Load that left them untouched could not pass for
    // one that read an empty title or body.
    Loaded loaded{L"x", {'x'}, -1};
    Drafts::Load(id, loaded.title, loaded.body, loaded.style);
    return loaded;
  }

  static std::vector<std::wstring> Index() {
    std::vector<jubo::DiaryDraftIndex> drafts;
    Drafts::ReadIndex(drafts);
    std::vector<std::wstring> texts;
    // Each index entry becomes "id|title|date", with the date in the "yyyy/mm/dd hh:mm" form that
    // ToText gives, as the expected strings show.
    for (const auto& d : drafts) texts.push_back(std::to_wstring(d.id) + L"|" + d.title + L"|" + d.date.ToText());
    return texts;
  }
};

TEST_F(DiaryDrafts, DraftIsKeptByteForByteAndListedNewestFirst) {
  // Reading the index on a new file gives nothing and, as HasTable then shows, does not create the
  // table.
  EXPECT_TRUE(Index().empty());
  EXPECT_FALSE(HasTable(L"jubo_diary_draft"));

  // The body holds a NUL byte and the bytes 0xFF and 0x80, which are not text. The equality check
  // below shows that each of them comes back unchanged.
  const std::vector<char> rtf = {'{', '\\', 'r', 't', 'f', '1', '\0', '\xff', '\x80', '}'};
  const std::int32_t first = Drafts::Add(L"夏休み①", rtf, DateTime(2008, 3, 1, 9, 5), 1);
  const std::int32_t second = Drafts::Add(L"", {}, DateTime(2008, 3, 2, 10, 0), 0);
  // On a fresh table the ids start at 1 and follow the order of the Add calls.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);

  const Loaded loaded = Load(first);
  EXPECT_EQ(loaded.title, L"夏休み①");
  EXPECT_EQ(loaded.body, rtf);
  EXPECT_EQ(loaded.style, 1);
  const Loaded empty = Load(second);
  EXPECT_EQ(empty.title, L"");
  EXPECT_TRUE(empty.body.empty());
  EXPECT_EQ(empty.style, 0);
  // The empty title and the empty body are still stored as text and as blob, not as null, which
  // SQLite's typeof shows.
  EXPECT_EQ(Rows(L"SELECT typeof(title) || typeof(body) FROM jubo_diary_draft WHERE id = 2;"),
            std::vector<std::wstring>{L"textblob"});

  // The draft dated later is listed first. Its empty title leaves two bars side by side.
  EXPECT_EQ(Index(), (std::vector<std::wstring>{L"2||2008/03/02 10:00", L"1|夏休み①|2008/03/01 09:05"}));
}

TEST_F(DiaryDrafts, UpdateRewritesTheDraftAndAddsOneThatVanished) {
  const std::int32_t id = Drafts::Add(L"a", {'1'}, DateTime(2008, 3, 1, 9, 5), 0);
  EXPECT_TRUE(Drafts::Update(id, L"b", {'2', '3'}, DateTime(2008, 3, 3, 0, 0), 1));
  const Loaded loaded = Load(id);
  EXPECT_EQ(loaded.title, L"b");
  EXPECT_EQ(loaded.body, (std::vector<char>{'2', '3'}));
  EXPECT_EQ(loaded.style, 1);

  Drafts::Add(L"other", {}, DateTime(2008, 3, 2, 0, 0), 0);
  Drafts::Delete(id);
  EXPECT_EQ(Index().size(), 1u);
  // Once the row is deleted, Load finds nothing and sets the title to empty, replacing the x.
  EXPECT_EQ(Load(id).title, L"");
  // The editor still holds the vanished id: each save adds the draft anew.
  EXPECT_TRUE(Drafts::Update(id, L"c", {}, DateTime(2008, 3, 4, 0, 0), 0));
  // The first save put in a new row under a different id, so this second save on the vanished id
  // adds yet another row. Together with "other", the index holds three.
  EXPECT_TRUE(Drafts::Update(id, L"c", {}, DateTime(2008, 3, 4, 0, 0), 0));
  EXPECT_EQ(Index().size(), 3u);
  Drafts::Delete(12345);  // nothing there: nothing happens
  EXPECT_EQ(Index().size(), 3u);
}

TEST_F(DiaryDrafts, FailedInsertionGivesNoIdOfAnotherDraft) {
  ASSERT_EQ(Drafts::Add(L"kept", {'k'}, DateTime(2008, 3, 1, 0, 0), 0), 1);
  // From here on the trigger aborts every insertion into the draft table, while the kept draft
  // stays readable.
  Run(L"CREATE TRIGGER refuse BEFORE INSERT ON jubo_diary_draft BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // Add answers -1 instead of an id taken from the table, which here could only be the kept
  // draft's 1.
  EXPECT_EQ(Drafts::Add(L"lost", {'l'}, DateTime(2008, 3, 2, 0, 0), 0), -1);
  EXPECT_FALSE(Drafts::Insert(L"lost", {'l'}, DateTime(2008, 3, 2, 0, 0), 0));
  // An Update of a missing id becomes an insertion, which the trigger refuses, so it returns false
  // as well.
  EXPECT_FALSE(Drafts::Update(99, L"lost", {'l'}, DateTime(2008, 3, 2, 0, 0), 0));
  EXPECT_EQ(Index(), std::vector<std::wstring>{L"1|kept|2008/03/01 00:00"});
}

}  // namespace
