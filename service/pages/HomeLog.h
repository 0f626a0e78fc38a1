#pragma once
// The ids (and comment counts) of the home-page items already seen. The vectors are read
// by position, in the order below; an entry with id 0 ends its list for every reader (the
// settings file pads what it restores with zeros).
#include <vector>

// One seen item that has comments: found again only while its count is unchanged.
struct CIDCount {
  int id = 0;
  int count = 0;
  bool operator==(const CIDCount&) const = default;
};

namespace jubo {

struct CHomeInfo;

struct CHomeLog {
  // Replaces the whole content by the items of the page, in page order: friends' diaries,
  // commented diaries, community posts by kind (a post of another kind is not logged),
  // albums, reviews and videos.
  void Update(const CHomeInfo& info);

  // The i-th entry of one list, or 0 ({0, 0}) past its end.
  int GetDiaryId(int i) const noexcept;
  CIDCount GetBbsIDCount(int i) const noexcept;
  CIDCount GetEventIDCount(int i) const noexcept;
  CIDCount GetEnqueteIDCount(int i) const noexcept;
  CIDCount GetDiaryResIDCount(int i) const noexcept;
  int GetAlbumId(int i) const noexcept;
  int GetReviewId(int i) const noexcept;
  int GetMovieId(int i) const noexcept;

  bool operator==(const CHomeLog&) const = default;

  std::vector<int> diaries;
  std::vector<CIDCount> topics;
  std::vector<CIDCount> events;
  std::vector<CIDCount> enquetes;
  std::vector<CIDCount> diaryComments;
  std::vector<int> albums;
  std::vector<int> reviews;
  std::vector<int> movies;
};

}  // namespace jubo
