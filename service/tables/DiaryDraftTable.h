#pragma once
// The diary drafts (table jubo_diary_draft): unfinished diary entries of the diary editor.
// The body is kept byte for byte (RTF when the text style is 1, plain text when 0).
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jubo {

// One entry of the draft list.
struct DiaryDraftIndex {
  std::int32_t id = 0;
  std::wstring title;
  DateTime date;
};

namespace DiaryDraftTable {

bool Exists(sqlite3plus::SqliteConnection& connection);
bool Create(sqlite3plus::SqliteConnection& connection);
// A row with the id exists; a failure other than the generic error (a busy file) answers true.
bool Contains(sqlite3plus::SqliteConnection& connection, std::int32_t id);

// Adds a draft; true when it was inserted.
bool Insert(const std::wstring& title, const std::vector<char>& body, const DateTime& date, std::int8_t textStyle);
// Adds a draft and returns its id; -1 when it was not inserted.
std::int32_t Add(const std::wstring& title, const std::vector<char>& body, const DateTime& date,
                 std::int8_t textStyle);
// Replaces the draft's content; a draft that no longer exists is added anew (under a new id,
// not reported). True when the draft was written.
bool Update(std::int32_t id, const std::wstring& title, const std::vector<char>& body, const DateTime& date,
            std::int8_t textStyle);
// The drafts, newest first (by their date text); without the table the list stays empty.
void ReadIndex(std::vector<DiaryDraftIndex>& drafts);
void Delete(std::int32_t id);
// The draft's title, body and text style; empty texts and style 0 when there is none.
void Load(std::int32_t id, std::wstring& title, std::vector<char>& body, std::int32_t& textStyle);

}  // namespace DiaryDraftTable
}  // namespace jubo
