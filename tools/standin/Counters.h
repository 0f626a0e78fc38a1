#pragma once
// The home page's counter block: a model part. A counter of 0 is not shown.
namespace standin {

struct Counters {
  int newMessages = 0;
  int diariesWithNewComments = 0;  // the user's own diaries
  int newAlbumComments = 0;
  int newVideoComments = 0;
};

}  // namespace standin
