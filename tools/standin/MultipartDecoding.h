#pragma once
// multipart/form-data bodies as the client sends them: the boundary of the request's
// Content-Type, each part's name and its bytes.
#include <string>
#include <string_view>

#include "tools/standin/FormDecoding.h"
#include "tools/standin/Request.h"

namespace standin {

struct MultipartPart {
  std::string name;
  std::string value;    // the bytes between the part's head and its closing CR LF
  bool isFile = false;  // the part named a filename
  std::string fileName;
};

// The parts of the request's body in their order. False when the request is not a
// multipart/form-data one or its body is not well formed (no closing delimiter, a part
// without its head): nothing of such a body counts.
bool DecodeMultipart(const Request& request, std::vector<MultipartPart>& parts);

// The parts' names and values, for FindField.
FormFields MultipartFields(const std::vector<MultipartPart>& parts);

}  // namespace standin
