#pragma once
// The shop client's HTTP client: signed product searches from the web service, and
// thumbnails and the tracking image by absolute address. One session serves one fetch on
// the thread that created it.
#include <memory>
#include <string>
#include <vector>

class CShopTransfer;

class CAmazonSession {
 public:
  // Connected to the web service host; throws the client's set-up texts.
  CAmazonSession();
  CAmazonSession(const CAmazonSession&) = delete;
  CAmazonSession& operator=(const CAmazonSession&) = delete;
  ~CAmazonSession();

  void Connect();
  void Close();
  void EnsureConnected();

  // A path of the web service host, sent up to 5 times with 1000 ms after each failure.
  // Any answer with a body is handed on whatever its status; false when none came or a stop
  // was requested. The body is exactly the bytes read.
  bool Get(const std::string& path, std::vector<char>& body);
  // An absolute http or https address (host and path each at most 255 characters), sent up
  // to 5 times with 500 ms after each failure. Only a success status with a body counts; a
  // status that is not one ends the download at once. count is left alone on failure.
  bool Download(const std::string& url, std::vector<unsigned char>& bytes, int& count);

 private:
  std::unique_ptr<CShopTransfer> transfer_;
  std::string server_;  // "host[:port]" of the connection
};
