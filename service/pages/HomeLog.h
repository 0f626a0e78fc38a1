#pragma once
// The ids (and comment counts) of the home-page items already seen. The vectors are read
// by position, in the order below.
#include <vector>

// One seen item that has comments: found again only while its count is unchanged.
struct CIDCount {
  int id = 0;
  int count = 0;
};

namespace jubo {

struct CHomeLog {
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
