#pragma once
// The next-page link of the paged lists. The service writes its tag and attribute names in
// varying letter case; the pages vary it by page number so that readers meet every form.
#include <string>

namespace standin {

// "<a href=\"TARGET\">次を表示</a>" in the case form of the page.
inline std::string NextPageLink(int pageNumber, const std::string& target) {
  switch (pageNumber % 3) {
    case 1: return "<a href=\"" + target + "\">次を表示</a>";
    case 2: return "<A HREF=\"" + target + "\">次を表示</A>";
    default: return "<a HRef=\"" + target + "\">次を表示</A>";
  }
}

}  // namespace standin
