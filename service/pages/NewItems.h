#pragma once
// One record per kind of new item that the home page lists. The destructors are virtual
// because the instant window's entries derive from these records.
#include "service/pages/MonthDay.h"

#include <cstdint>
#include <string>

namespace jubo {

// A friend's new diary entry.
struct NewDiary {
  NewDiary() = default;
  NewDiary(const NewDiary&) = default;
  NewDiary(NewDiary&&) = default;
  NewDiary& operator=(const NewDiary&) = default;
  NewDiary& operator=(NewDiary&&) = default;
  virtual ~NewDiary() = default;

  MonthDay date;
  std::wstring title;
  int id = -1;
  int ownerId = -1;
  std::wstring ownerName;
};

// A diary that the user has commented on and that has new comments.
struct NewDiaryComment {
  NewDiaryComment() = default;
  NewDiaryComment(const NewDiaryComment&) = default;
  NewDiaryComment(NewDiaryComment&&) = default;
  NewDiaryComment& operator=(const NewDiaryComment&) = default;
  NewDiaryComment& operator=(NewDiaryComment&&) = default;
  virtual ~NewDiaryComment() = default;

  MonthDay date;
  std::wstring title;  // without the comment count that the page appends
  int id = -1;
  int ownerId = -1;
  std::wstring ownerName;
  int commentCount = -1;
};

// A new post in one of the user's communities.
struct NewCommunityLog {
  static constexpr std::int8_t kTopic = 0;
  static constexpr std::int8_t kEvent = 1;
  static constexpr std::int8_t kEnquete = 2;

  NewCommunityLog() = default;
  NewCommunityLog(const NewCommunityLog&) = default;
  NewCommunityLog(NewCommunityLog&&) = default;
  NewCommunityLog& operator=(const NewCommunityLog&) = default;
  NewCommunityLog& operator=(NewCommunityLog&&) = default;
  virtual ~NewCommunityLog() = default;

  MonthDay date;
  std::wstring title;  // without the comment count that the page appends
  int topicId = -1;
  int communityId = -1;
  std::wstring communityName;
  int commentCount = -1;
  std::int8_t kind = kTopic;
};

// A friend's new album.
struct NewAlbum {
  NewAlbum() = default;
  NewAlbum(const NewAlbum&) = default;
  NewAlbum(NewAlbum&&) = default;
  NewAlbum& operator=(const NewAlbum&) = default;
  NewAlbum& operator=(NewAlbum&&) = default;
  virtual ~NewAlbum() = default;

  MonthDay date;
  std::wstring title;
  int id = -1;
  std::wstring name;
};

// A friend's new review; only the id has a meaning, the other two numbers are carried.
struct NewReview {
  NewReview() = default;
  NewReview(const NewReview&) = default;
  NewReview(NewReview&&) = default;
  NewReview& operator=(const NewReview&) = default;
  NewReview& operator=(NewReview&&) = default;
  virtual ~NewReview() = default;

  MonthDay date;
  std::wstring title;
  int id = -1;
  int second = -1;
  int third = -1;
  std::wstring name;
};

// A friend's new video; only the id has a meaning, the other number is carried.
struct NewMovie {
  NewMovie() = default;
  NewMovie(const NewMovie&) = default;
  NewMovie(NewMovie&&) = default;
  NewMovie& operator=(const NewMovie&) = default;
  NewMovie& operator=(NewMovie&&) = default;
  virtual ~NewMovie() = default;

  MonthDay date;
  std::wstring title;
  int id = -1;
  int second = -1;
  std::wstring name;
};

}  // namespace jubo
