/*
 * Checks that FirstMarkerHeld returns the index of the first marker, in list order, that
 * LineHasMarker finds in a line, or -1 when none is found, for every pairing of the marker lists
 * and lines below.
 */
#include "service/text/LineSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The marker found is the one a chain of marker tests in the list's order finds.
TEST(LineSearch, FirstMarkerHeldIsTheOneAChainOfTestsFinds) {
  const std::wstring end = L"<!--/[update]-->";
  const std::wstring diary = L"<h4>日記</h4>";
  const std::wstring comment = L"<h4>コメント</h4>";
  const std::wstring other = L"日記";
  const std::wstring empty;
  const std::vector<std::vector<const std::wstring*>> lists = {
      {&end, &diary, &comment}, {&comment, &diary, &end}, {&diary, &other}, {&end, &empty}, {&diary}, {}};
  // The line with コメント before 日記 shows that list order decides: with the first list the answer is
  // 1 (diary), though コメント comes first in the line.
  const std::vector<std::wstring> lines = {
      L"",
      L"<",
      L"<h4>日記</h4>",
      L"<td><a href=\"x\">a</a></td><h4>コメント</h4>",
      L"<h4>コメント</h4> then <h4>日記</h4>",
      L"<h4>日記</h4><!--/[update]-->",
      L"<h4>日記</h",
      L"<<h4>日記</h4>",
      L"<h4>日 記</h4> 日記",
      L"no markup at all",
      L"<!--/[update]--",
  };
  for (const auto& markers : lists) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::wstring& line = lines[l];
      int chain = -1;
      for (std::size_t i = 0; i < markers.size() && chain < 0; ++i) {
        if (jubo::LineHasMarker(line, *markers[i])) chain = static_cast<int>(i);
      }
      // -2 is left only for a list of more than three markers, and then the check fails.
      int found = -2;
      switch (markers.size()) {
        case 0: found = jubo::FirstMarkerHeld(line, {}); break;
        case 1: found = jubo::FirstMarkerHeld(line, {markers[0]}); break;
        case 2: found = jubo::FirstMarkerHeld(line, {markers[0], markers[1]}); break;
        case 3: found = jubo::FirstMarkerHeld(line, {markers[0], markers[1], markers[2]}); break;
      }
      EXPECT_EQ(found, chain) << "line " << l << ", " << markers.size() << " markers";
    }
  }
}

}  // namespace
