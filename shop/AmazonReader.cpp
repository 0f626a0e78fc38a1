/*
 * Turns the service's XML answer into AmazonItem records through expat callbacks. The start tag of
 * a field element sets the state that tells Store where the gathered text goes. An Item start tag
 * begins a fresh record and its end tag appends a copy, and SmallImage marks the range in which
 * URL, Height and Width count as the thumbnail's. A Code element holding the no-match code throws.
 */
#include "shop/AmazonReader.h"

#include "platform/CodePage.h"
#include "service/text/TextConversion.h"
#include "shop/AmazonException.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool Is(const XML_Char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

// As the C library reads a long: leading blanks, a sign, digits; 0 without a number.
int LeadingNumber(const std::string& text) {
  // E.g. " 75px" gives 75 and "abc" gives 0; values beyond int are clamped.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

CAmazonReader::CAmazonReader(std::vector<AmazonItem>& out) : expatpp(true), out_(&out) { current_.Clear(); }

void CAmazonReader::OnStartElement(const XML_Char* name, const XML_Char**) {
  State next = state_;
  // Item and SmallImage return before text_ is cleared, so the state and any gathered text stay as
  // they were.
  if (Is(name, "Item")) {
    current_.Clear();
    inSmallImage_ = false;
    return;
  } else if (Is(name, "SmallImage")) {
    inSmallImage_ = true;
    return;
  } else if (Is(name, "ASIN")) {
    next = State::Asin;
  } else if (Is(name, "URL")) {
    next = State::Url;
  } else if (Is(name, "Height")) {
    next = State::Height;
  } else if (Is(name, "Width")) {
    next = State::Width;
  } else if (Is(name, "Title")) {
    next = State::Title;
  } else if (Is(name, "Code")) {
    next = State::Code;
  } else {
    // Any other element, e.g. one nested inside a field, keeps the state, so its text joins the
    // current field's text.
    return;
  }
  state_ = next;
  text_.clear();
}

void CAmazonReader::OnEndElement(const XML_Char* name) {
  if (Is(name, "Item")) {
    // A copy is pushed; current_ is cleared only when the next Item starts.
    out_->push_back(current_);
  } else if (Is(name, "SmallImage")) {
    inSmallImage_ = false;
  } else if (Is(name, "ASIN") || Is(name, "URL") || Is(name, "Height") || Is(name, "Width") || Is(name, "Title") ||
             Is(name, "Code")) {
    Store();
    state_ = State::None;
    text_.clear();
  }
}

void CAmazonReader::OnCharacterData(const XML_Char* text, int length) {
  if (state_ != State::None && length > 0) text_.append(text, static_cast<std::size_t>(length));
}

void CAmazonReader::Store() {
  if (text_.empty()) return;  // an empty element leaves the value as it was
  switch (state_) {
    case State::None:
      break;
    case State::Asin:
      current_.asin = text_;
      break;
    case State::Url:
      if (inSmallImage_) current_.imageUrl = text_;
      break;
    case State::Height:
      if (inSmallImage_) current_.height = LeadingNumber(text_);
      break;
    case State::Width:
      if (inSmallImage_) current_.width = LeadingNumber(text_);
      break;
    case State::Title:
      // Every Title element, wherever it stands, overwrites the title.
      MultiByteToUnicode(current_.title, text_, platform::kCodePageUtf8);
      break;
    case State::Code:
      if (text_ == kNoExactMatchesCode) throw CAmazonException(kNoExactMatchesMessage);
      break;
  }
}
