#pragma once
// Change detection: filters that erase from a home-page result what is not to be reported,
// run one after another as a chain. The main form runs two chains per check: the alert chain
// (compared with the acknowledged home log) and the instant-list chain (compared with the
// working home log). None of them touches the visitors, the premium flag, the friend and
// community counts or the own user id.
#include "service/pages/HomeInfo.h"
#include "service/pages/HomeLog.h"

#include <list>
#include <vector>

namespace jubo {

// Nothing of the page: four counters 0, six item lists and the visitor list empty.
bool IsWhollyEmpty(const CHomeInfo& info) noexcept;

class IHomeFilter {
 public:
  virtual ~IHomeFilter() = default;
  // Erases what the filter rejects; what stays keeps its order.
  virtual void Filter(CHomeInfo& info) = 0;
};

using HomeFilterChain = std::list<IHomeFilter*>;

// Runs every filter of the chain, front to back.
void RunHomeFilters(const HomeFilterChain& chain, CHomeInfo& info);

// Drops whole kinds: a counter is set to 0, a list emptied, for every switch that is true.
class CBooleanHomeFileter : public IHomeFilter {
 public:
  void Filter(CHomeInfo& info) override;

  bool dropMessageCount = false;
  bool dropCommentCount = false;
  bool dropAlbumCommentCount = false;
  bool dropDiary = false;
  bool dropDiaryRes = false;
  bool dropCommunity = false;
  bool dropEvent = false;
  bool dropEnquete = false;
  bool dropAlbum = false;
  bool dropReview = false;
  bool dropMovie = false;
  bool dropMovieCommentCount = false;
};

// Erases what the log holds: each logged entry, up to the first entry with id 0, erases the
// first item that matches it (a commented diary or a post only with the same comment count,
// a post only of the list's kind). The counters are left alone.
class CDifferentialHomeFilter : public IHomeFilter {
 public:
  void Filter(CHomeInfo& info) override;

  CHomeLog log;
};

// Keeps only the community posts of the listed communities (none when the list is empty).
class CCommunityHomeFilter : public IHomeFilter {
 public:
  void Filter(CHomeInfo& info) override;

  std::list<int> communityIds;
};

}  // namespace jubo
