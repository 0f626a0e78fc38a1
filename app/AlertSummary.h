#pragma once
// What is to be alerted: four counts and nine flags, kept by the main form from check to
// check. Empty when the counts are 0 and the flags false.
#include <cstdint>

struct AlertSummary {
  bool operator==(const AlertSummary&) const = default;
  bool Empty() const noexcept { return *this == AlertSummary{}; }

  std::int32_t newMessages = 0;
  std::int32_t newComments = 0;
  std::int32_t newAlbumComments = 0;
  std::int32_t newMovieComments = 0;
  bool newDiary = false;
  bool newCommunityPost = false;
  bool newEventPost = false;
  bool newEnquetePost = false;
  bool newDiaryRes = false;
  bool newReview = false;
  bool newAlbum = false;
  bool newMovie = false;
  bool newFootprint = false;
};
