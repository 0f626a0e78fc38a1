#pragma once
// The stand-in Jubo site: the service's pages in EUC-JP on 127.0.0.1, its login flow, its
// error page, scripted faults per path and a log of every request. Tests run it in-process:
//
//   standin::Site site;
//   site.WithModel([](standin::Model& model) { model.email = "a@b"; model.password = "pw"; });
//   jubo::SetServiceHost({"127.0.0.1", site.Start()});
//   site.SetFault("/home.pl", standin::Fault::ErrorPage());
//   ... requests ...
//   site.Requests();   // what arrived, in order
#include "tools/standin/Fault.h"
#include "tools/standin/HttpServer.h"
#include "tools/standin/Model.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/Request.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace standin {

enum class LineEnd { CrLf, Lf };

class Site {
 public:
  Site();
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;
  ~Site();

  // Serves on 127.0.0.1 and the port (0: a free one); the port in use. A stopped site
  // may start again, on the same port to let a client find it there again.
  std::uint16_t Start(std::uint16_t port = 0);
  // Ends every connection (pauses and stalls included) and stops listening.
  void Stop();
  std::uint16_t Port() const noexcept { return server_.Port(); }

  // Runs the function on the model under the model's lock and returns its result.
  template <class Function>
  decltype(auto) WithModel(Function&& function) {
    std::lock_guard lock(modelMutex_);
    return function(model_);
  }

  // A page of this site only, in place of a registered page of the same path.
  void AddPage(const std::string& path, PageHandler handler, Access access = Access::Member);

  // The fault of a path (its path without query), replacing the earlier one.
  void SetFault(const std::string& path, Fault fault);
  void ClearFaults();

  // Every request received, in order (a dropped one with bodyRead false).
  std::vector<Request> Requests() const;
  void ClearRequests();
  // Waits until at least count requests have been received; false after the time-out.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  void SetLineEnd(LineEnd lineEnd);

 private:
  void Serve(Connection& connection);
  void Log(const Request& request);
  bool TakeFault(const std::string& path, Fault& fault);
  Reply Render(const Request& request, const Fault& fault);
  std::string Encode(const Reply& reply);
  bool Answer(Connection& connection, const Reply& reply, const Fault& fault, bool close);

  HttpServer server_;
  std::atomic<std::size_t> connections_{0};

  std::mutex modelMutex_;
  Model model_;

  mutable std::mutex mutex_;  // everything below
  mutable std::condition_variable logged_;
  std::vector<Request> requests_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, PageEntry> pages_;
  LineEnd lineEnd_ = LineEnd::CrLf;
};

}  // namespace standin
