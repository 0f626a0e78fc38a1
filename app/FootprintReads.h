#pragma once
// The visitor read (AlertFootprint.cpp), which the main form's visitor-log cycle and the
// instant window's visitor page share: one pending flag, one result and one handler serve
// both. The visits it read are stored in the visitor log, and those stored by this read are
// listed and alerted as the settings' switches say.
class TForm_Alert;

class FootprintReads {
 public:
  // form queues the command and keeps the read; it must outlive this.
  explicit FootprintReads(TForm_Alert& form) : form_(form) {}
  FootprintReads(const FootprintReads&) = delete;
  FootprintReads& operator=(const FootprintReads&) = delete;

  // The instant window's request: while a read is pending the window is called back with 0.
  void StartReadFootprintForInfo();
  // The read, queued with its started line, unless one is pending.
  void QueueFootprintRead(const char* startedText);
  // A successful read's visits: stored, listed and alerted, then the window's.
  void KeepFootprints();

 private:
  TForm_Alert& form_;
};
