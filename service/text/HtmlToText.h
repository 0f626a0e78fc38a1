#pragma once
// HTML fragments of the service's pages (topic and message bodies) as plain text for display.
#include <string>

namespace jubo {

// In place: the source's CR and LF are dropped, "<br />" becomes CR LF, the service's emoji
// images become " ( alt text ) " (at most 1000 per call), every other tag is removed, and
// &nbsp; &gt; &lt; are decoded, &amp; last so that each entity is decoded once.
void HtmlToText(std::wstring& text);

}  // namespace jubo
