#pragma once
// A unit of work that the worker thread runs once and then deletes.
namespace jubo {

class CCommand {
 public:
  CCommand() = default;
  CCommand(const CCommand&) = delete;
  CCommand& operator=(const CCommand&) = delete;
  virtual ~CCommand() = default;

  // Runs on the worker thread and posts the completion message, if the command has one.
  // Must not let an exception escape: one that does ends the worker.
  virtual void Execute() = 0;
};

}  // namespace jubo
