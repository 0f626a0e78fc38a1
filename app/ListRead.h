#pragma once
// A list read for a window hands its result over by value. Its command fills this record, a
// member of the main form, and nothing else; the kind's result handler moves the record into
// the containers the window passed with its request, on the main thread, once the read's
// completion message has come. So the worker never holds a pointer into a window or into the
// working state, which the main thread may touch at any time.
//
// From Start until HandOver the record's list, flag and page are the worker's: the main thread
// does not touch them (a request of the same kind meanwhile is refused before it reaches them).
// The containers it is handed over into are the main thread's alone; they must outlive the read.
#include <utility>

template <class List>
struct ListRead {
  // The worker's while the read is pending.
  List list{};
  bool hasNext = false;
  int page = 0;

  // Main thread, when the read is queued: the record starts as what the containers hold now
  // (a read that fails before it reaches the page leaves that), and remembers them.
  void Start(List& listInto, bool* hasNextInto = nullptr, int* pageInto = nullptr) {
    list = listInto;
    hasNext = hasNextInto ? *hasNextInto : false;
    page = pageInto ? *pageInto : 0;
    listInto_ = &listInto;
    hasNextInto_ = hasNextInto;
    pageInto_ = pageInto;
  }

  // Main thread, once the completion message has come: the record into the containers, which
  // it forgets. Nothing happens when no read was started.
  void HandOver() {
    if (listInto_) *listInto_ = std::exchange(list, List{});
    if (hasNextInto_) *hasNextInto_ = hasNext;
    if (pageInto_) *pageInto_ = page;
    listInto_ = nullptr;
    hasNextInto_ = nullptr;
    pageInto_ = nullptr;
  }

 private:
  List* listInto_ = nullptr;
  bool* hasNextInto_ = nullptr;
  int* pageInto_ = nullptr;
};
