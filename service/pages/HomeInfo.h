#pragma once
// What one reading of the home page yields.
#include "service/pages/Footprint.h"
#include "service/text/LineStream.h"
#include "service/pages/NewItems.h"

#include <vector>

namespace jubo {

struct CHomeInfo {
  // Replaces the whole content by what the page holds; an unexpected layout yields an
  // empty or partial record, never an error.
  void Parse(CLineStream& stream);

  int newMessageCount = 0;
  int newCommentDiaryCount = 0;  // own diary entries with new comments
  int newAlbumCommentCount = 0;
  int newMovieCommentCount = 0;
  bool premium = false;
  int friendCount = 0;
  int communityCount = 0;
  int ownUserId = 0;  // 0 until a page has shown it
  std::vector<NewDiary> diaries;
  std::vector<NewDiaryComment> diaryComments;
  std::vector<NewCommunityLog> communityLogs;  // topics, events and questionnaires together
  std::vector<NewAlbum> albums;                // never filled by the page reader
  std::vector<NewReview> reviews;              // never filled by the page reader
  std::vector<NewMovie> movies;                // never filled by the page reader
  FootprintList visitors;                      // only emptied by the page reader
};

}  // namespace jubo
