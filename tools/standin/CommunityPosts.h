#pragma once
// The posts in the user's communities (topics, events, questionnaires): a model part, newest
// first as the home page and the new-posts pages list them.
#include "platform/Clock.h"

#include <string>
#include <vector>

namespace standin {

// The numbers are the kinds the client reads.
enum class PostKind { Topic = 0, Event = 1, Questionnaire = 2 };

struct CommunityPost {
  int id = 0;
  int communityId = 0;
  std::string communityName;  // UTF-8, plain text
  PostKind kind = PostKind::Topic;
  std::string title;  // UTF-8, plain text
  int commentCount = 0;
  platform::LocalTime posted;
  int authorId = 0;
  std::string authorName;  // UTF-8, plain text
  std::string body;        // UTF-8, plain text, lines separated by "\n"
};

struct CommunityPosts {
  std::vector<CommunityPost> posts;
  // Every page of "/new_bbs.pl" links to the page after it, also past the last post: a
  // list that seems to have no end.
  bool endlessPages = false;
};

// The page that shows a post of that kind.
inline const char* PostPage(PostKind kind) {
  switch (kind) {
    case PostKind::Event: return "view_event.pl";
    case PostKind::Questionnaire: return "view_enquete.pl";
    case PostKind::Topic: break;
  }
  return "view_bbs.pl";
}

// Posts on one page of "/new_bbs.pl".
inline constexpr int kNewPostsPerPage = 5;

}  // namespace standin
