// The multipart body builders declared in Session.h.
#include "service/http/MultipartBoundary.h"
#include "service/http/Session.h"

#include <string_view>

namespace jubo {
namespace {

void Append(MultipartBody& body, std::string_view text) { body.insert(body.end(), text.begin(), text.end()); }

// Every part's text, and the closing call, follows this boundary, so each builder leaves the body
// ending on one.
void AppendBoundary(MultipartBody& body) {
  Append(body, "--");
  Append(body, kMultipartBoundary);
}

}  // namespace

// Must come first: every later call writes its part after a boundary that is already in the body.
void BeginMultipart(MultipartBody& body) { AppendBoundary(body); }

void AddFormField(const std::string& name, const std::string& value, MultipartBody& body) {
  Append(body, "\r\nContent-Disposition: form-data; name=\"");
  Append(body, name);
  Append(body, "\"\r\n\r\n");
  Append(body, value);
  Append(body, "\r\n");
  AppendBoundary(body);
}

void AddEmptyFilePart(const std::string& name, MultipartBody& body) {
  Append(body, "\r\nContent-Disposition: form-data; name=\"");
  Append(body, name);
  // A file part with an empty filename and no content bytes: the CRLF after the blank line closes
  // the empty content.
  Append(body, "\"; filename=\"\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n");
  AppendBoundary(body);
}

// Appending "--" turns the last boundary into the closing one, so this must be the final call.
void EndMultipart(MultipartBody& body) { Append(body, "--\r\n"); }

}  // namespace jubo
