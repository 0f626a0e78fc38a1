#pragma once
// The reads a home page result starts besides the new messages' (app/MessageTraffic.h): the own
// profile, the friend list, the community list, and the community topic scan with each check.
// Each is one read of its kind (app/CommandReads.h), queued into the main form, whose handler
// hands a successful result back here (Keep...): the settings' caches and the working state
// take it.
#include <string>

class TForm_Alert;

class FollowUpReads {
 public:
  // form queues the commands and keeps the reads; it must outlive this.
  explicit FollowUpReads(TForm_Alert& form) : form_(form) {}
  FollowUpReads(const FollowUpReads&) = delete;
  FollowUpReads& operator=(const FollowUpReads&) = delete;

  // The own user id: the working-state profile's (a profile read fills a record of its own).
  int OwnUserId() const;

  // The friend list, own profile and community list (AlertFriends.cpp). The friend and
  // community caches are replaced only by a read that found someone.
  void StartReadMyJuboList();
  void StartReadMyProfile();
  void StartReadCommunityList();
  void KeepMyJuboList();
  void KeepMyProfile();
  void KeepCommunityList();

  // The community topic scan (AlertTopicScan.cpp): its first page, and each page after.
  void StartTopicScan();
  void StartReadTopicListPage();
  // The scan has ended, whether it found anything or failed: a popup held for it shows.
  void EndTopicScan();

  // The unread messages, each shown in a window of its own (AlertMessages.cpp).
  void StartReadNewMessages();

 private:
  TForm_Alert& form_;
};
