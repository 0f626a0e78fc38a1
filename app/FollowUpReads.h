#pragma once
// The reads a home page result starts: the own profile, the friend list, the community list,
// the community topic scan with each check, and the unread messages. Each is one read of its
// kind (app/CommandReads.h), queued into the main form, whose handler of its completion hands
// the result over here (On..., by the handler's name): the settings' caches, the working state
// and the windows take it.
class TForm_Alert;

class FollowUpReads {
 public:
  // form queues the commands and keeps the reads; it must outlive this.
  explicit FollowUpReads(TForm_Alert& form) : form_(form) {}
  FollowUpReads(const FollowUpReads&) = delete;
  FollowUpReads& operator=(const FollowUpReads&) = delete;

  // The own user id: the working-state profile's (a profile read fills a record of its own).
  int OwnUserId() const;

  // The friend list, own profile and community list. The friend and community caches are
  // replaced only by a read that found someone; a profile read that failed is tried again up
  // to a limit.
  void StartReadMyJuboList();
  void StartReadMyProfile();
  void StartReadCommunityList();
  void OnMyJuboListRead(int resultCode);
  void OnMyProfileRead(int resultCode);
  void OnCommunityListRead(int resultCode);

  // The community topic scan: its first page, each page after, and the comparison of what it
  // read with the topic log. A popup held for the scan shows once it has ended, whether it
  // found anything or failed.
  void StartTopicScan();
  void OnTopicListRead(int resultCode);
  void OnNewTopicsFound(int resultCode);

  // The unread messages, each shown in a window of its own.
  void StartReadNewMessages();
  void OnNewMessagesRead(int resultCode);

 private:
  void KeepMyJuboList();
  void KeepMyProfile();
  void KeepCommunityList();
  void StartReadTopicListPage();
  void EndTopicScan();

  TForm_Alert& form_;
};
