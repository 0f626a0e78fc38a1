/*
 * Decodes multipart/form-data bodies. DecodeMultipart takes the boundary from the Content-Type
 * header and walks the body from one delimiter to the next. It reads each part's name and filename
 * with HeaderParameter and keeps the bytes between the head and the next delimiter.
 * MultipartFields turns the parts into name/value pairs.
 */
#include "tools/standin/MultipartDecoding.h"

namespace standin {
namespace {

// The value of a parameter of a header ("name" of `form-data; name="x"`), quoted or not.
bool HeaderParameter(std::string_view header, std::string_view parameter, std::string& value) {
  const std::string key = std::string(parameter) + "=";
  // The search resumes one byte past each rejected hit, so a later real match is still found.
  for (std::size_t at = header.find(key); at != std::string_view::npos; at = header.find(key, at + 1)) {
    // The key starts the header or follows a separator: "filename=" is not "name=".
    if (at > 0 && header[at - 1] != ' ' && header[at - 1] != ';') continue;
    std::string_view rest = header.substr(at + key.size());
    if (!rest.empty() && rest.front() == '"') {
      rest.remove_prefix(1);
      const auto end = rest.find('"');
      // An unclosed quote fails the lookup instead of reading to the end.
      if (end == std::string_view::npos) return false;
      value = std::string(rest.substr(0, end));
    } else {
      // An unquoted value runs to the next ';' or to the end of the header.
      value = std::string(rest.substr(0, rest.find(';')));
    }
    return true;
  }
  return false;
}

}  // namespace

bool DecodeMultipart(const Request& request, std::vector<MultipartPart>& parts) {
  const std::string type = request.Header("Content-Type");
  std::string boundary;
  // The type must start with multipart/form-data and name a non-empty boundary.
  if (type.rfind("multipart/form-data", 0) != 0 || !HeaderParameter(type, "boundary", boundary) || boundary.empty()) {
    return false;
  }
  const std::string delimiter = "--" + boundary;
  const std::string_view body = request.body;
  if (body.rfind(delimiter, 0) != 0) return false;

  std::vector<MultipartPart> decoded;
  std::size_t at = delimiter.size();
  for (;;) {
    // After each delimiter, "--" closes the body and CR LF starts a part; anything else fails the
    // whole decode.
    if (body.substr(at, 2) == "--") break;  // the closing delimiter
    if (body.substr(at, 2) != "\r\n") return false;
    at += 2;
    const auto headEnd = body.find("\r\n\r\n", at);
    if (headEnd == std::string_view::npos) return false;
    const std::string_view head = body.substr(at, headEnd - at);
    // The part ends at the CR LF before the next delimiter, so that CR LF is not part of the
    // value.
    const auto next = body.find("\r\n" + delimiter, headEnd + 4);
    if (next == std::string_view::npos) return false;

    MultipartPart part;
    std::string_view headers = head;
    bool named = false;
    while (!headers.empty()) {
      const auto end = headers.find("\r\n");
      const std::string_view line = headers.substr(0, end);
      if (line.rfind("Content-Disposition: form-data", 0) == 0) {
        // Only a Content-Disposition line sets the name; a part without one fails the decode, and
        // a missing filename leaves isFile false.
        named = HeaderParameter(line, "name", part.name);
        part.isFile = HeaderParameter(line, "filename", part.fileName);
      }
      if (end == std::string_view::npos) break;
      headers.remove_prefix(end + 2);
    }
    if (!named) return false;
    part.value = std::string(body.substr(headEnd + 4, next - headEnd - 4));
    decoded.push_back(std::move(part));
    // The position moves past the CR LF and the delimiter to the "--" or the CR LF that follows.
    at = next + 2 + delimiter.size();
  }
  // parts is assigned only on success, so a failed decode leaves the caller's vector unchanged.
  parts = std::move(decoded);
  return true;
}

FormFields MultipartFields(const std::vector<MultipartPart>& parts) {
  FormFields fields;
  for (const MultipartPart& part : parts) fields.emplace_back(part.name, part.value);
  return fields;
}

}  // namespace standin
