#include "service/text/LineStream.h"

#include "platform/StopSignal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using jubo::CLineStream;
using namespace std::string_literals;

namespace {

const std::string kTesutoEucJp = "\xA5\xC6\xA5\xB9\xA5\xC8";  // テスト

// Filled the way the session fills it: a larger buffer, then only the bytes written count.
std::unique_ptr<CLineStream> Filled(const std::string& bytes, unsigned codePage = 51932) {
  auto stream = std::make_unique<CLineStream>(codePage);
  const std::string slack = "beyond\n";
  stream->Resize(bytes.size() + slack.size());
  std::memcpy(stream->GetBuffer(), bytes.data(), bytes.size());
  std::memcpy(stream->GetBuffer() + bytes.size(), slack.data(), slack.size());
  stream->SetLength(bytes.size());
  stream->Prepare();
  return stream;
}

std::wstring Repeat(const std::wstring& unit, std::size_t times) {
  std::wstring text;
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

std::string Repeat(const std::string& unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

struct LineCase {
  const char* name;
  std::string bytes;
  // Each call in turn: the line read, or nullopt for a line that cannot be decoded.
  // After these, the next call must report the end.
  std::vector<std::optional<std::wstring>> lines;
};

class LineStreamLines : public testing::TestWithParam<LineCase> {};

TEST_P(LineStreamLines, ReadsLineByLine) {
  const LineCase& c = GetParam();
  auto stream = Filled(c.bytes);
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    SCOPED_TRACE(i);
    std::wstring line = L"untouched";
    const bool read = stream->GetLine(line);
    if (c.lines[i]) {
      ASSERT_TRUE(read);
      EXPECT_EQ(line, *c.lines[i]);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(line, L"untouched");
    }
  }
  std::wstring line = L"untouched";
  EXPECT_FALSE(stream->GetLine(line));
  EXPECT_EQ(line, L"untouched");
}

const std::size_t kMax = CLineStream::kMaxLineCharacters;

INSTANTIATE_TEST_SUITE_P(
    Cases, LineStreamLines,
    testing::Values(
        LineCase{"CrOfCrLfKept", "a\r\nb", {L"a\r", L"b"}},
        LineCase{"TrailingLineFeedGivesNoEmptyLine", "a\nb\n", {L"a", L"b"}},
        LineCase{"EmptyLines", "\n\na\n\n", {L"", L"", L"a", L""}},
        LineCase{"EucJpDecoded", kTesutoEucJp + "\r\n", {L"テスト\r"}},
        LineCase{"IbmExtensionKanjiDecoded",
                 "<td>\xFC\xE2\xB6\xB6 \xBB\xB3\xF9\xF5</td>\r\n<td>\x8F\xF4\xFB\xB6\xB6</td>",
                 {L"<td>髙橋 山﨑</td>\r", L"<td>髙橋</td>"}},
        LineCase{"UndecodableLineConsumed", "ok\n\xA5\xC6\xA5\r\n" + kTesutoEucJp, {L"ok", std::nullopt, L"テスト"}},
        LineCase{"ZeroByteEndsLineText", "ab\0\xA5zz\r\ncd"s, {L"ab", L"cd"}},
        LineCase{"LongLineUnderCapKept", Repeat(kTesutoEucJp, 7000) + "\n", {Repeat(L"テスト", 7000)}},
        LineCase{"OverLongLineCut", Repeat("x", kMax + 10) + "\r\nz", {Repeat(L"x", kMax), L"z"}},
        LineCase{"OverLongLineCutBeforeBadBytes", Repeat("x", kMax) + "\xA5\n" + "z", {Repeat(L"x", kMax), L"z"}},
        LineCase{"OverLongEucJpLineCut", Repeat(kTesutoEucJp, 12000) + "\n", {Repeat(L"テスト", 12000).substr(0, kMax)}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LineStream, RewindStartsAgainFromFirstLine) {
  auto stream = Filled("one\r\ntwo\r\n");
  std::wstring line;
  while (stream->GetLine(line)) {
  }
  stream->Rewind();
  ASSERT_TRUE(stream->GetLine(line));
  EXPECT_EQ(line, L"one\r");
  stream->Rewind();
  ASSERT_TRUE(stream->GetLine(line));
  EXPECT_EQ(line, L"one\r");
}

TEST(LineStream, LengthZeroOverNonEmptyBufferReadsNothing) {
  CLineStream stream(51932);
  stream.Resize(5);
  std::memcpy(stream.GetBuffer(), "a\nb\n", 4);
  stream.SetLength(0);
  stream.Prepare();
  std::wstring line = L"untouched";
  EXPECT_FALSE(stream.GetLine(line));
  EXPECT_EQ(line, L"untouched");
}

TEST(LineStream, EmptyBufferCannotBeFilledOrPrepared) {
  CLineStream stream(51932);
  EXPECT_THROW(stream.GetBuffer(), std::out_of_range);
  EXPECT_THROW(stream.Prepare(), std::out_of_range);
  stream.Resize(0);
  EXPECT_THROW(stream.Prepare(), std::out_of_range);
}

// Raw reads take the bytes as they are: no decoding, no zero cut-off, no length limit.
TEST(LineStream, RawLinesAreUndecodedBytes) {
  CLineStream stream(51932);
  stream.Resize(5);
  std::memcpy(stream.GetBuffer(), "a\r\nb\n", 5);
  stream.Prepare();
  std::string line;
  ASSERT_TRUE(stream.GetRawLine(line));
  EXPECT_EQ(line, "a\r");
  ASSERT_TRUE(stream.GetRawLine(line));
  EXPECT_EQ(line, "b");
  EXPECT_FALSE(stream.GetRawLine(line));

  const std::string longLine = Repeat("y", kMax + 5);
  auto raw = Filled("\xA5\0z\tBF_SESSION\n"s + longLine);
  ASSERT_TRUE(raw->GetRawLine(line));
  EXPECT_EQ(line, "\xA5\0z\tBF_SESSION"s);
  ASSERT_TRUE(raw->GetRawLine(line));
  EXPECT_EQ(line, longLine);
  EXPECT_FALSE(raw->GetRawLine(line));
}

// Skipping past the line that holds some bytes reads what a search line by line would: the
// same answer, the stream left at the same line (the slack beyond the length never read).
TEST(LineStream, SkippingPastALineReadsAsASearchLineByLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\r\n<b>x</b>\r\nc\r\n", "<b>"},      // on a line in the middle
      {"<b>\r\nc\n", "<b>"},                   // on the first
      {"a\n\nc <b>", "<b>"},                    // on the last, without a line feed
      {"a\r\nc\r\n", "<b>"},                    // nowhere
      {"a\r\nc\r\n", "c\r\n"},                 // across a line's end: no line holds it
      {"a\r\nb<\nb>\r\n", "b<b>"},              // only across lines
      {"a\n\xA5\0<b>\nc"s, "\0<b>"s},            // bytes that do not decode, a zero byte
      {"a\nb\n", ""},                           // nothing to look for: the first line holds it
      {"a\nb\n", "beyond"},                     // only in the slack
      {"\n\n<b>\n\n", "<b>"},                   // empty lines around it
  };
  for (const auto& [page, bytes] : cases) {
    const auto skipped = Filled(page);
    const auto reference = Filled(page);
    bool found = false;
    for (std::string line; !found && reference->GetRawLine(line);) found = line.find(bytes) != std::string::npos;
    EXPECT_EQ(skipped->SkipPastLineWith(bytes), found) << page;
    std::string next;
    std::string expected;
    EXPECT_EQ(skipped->GetRawLine(next), reference->GetRawLine(expected)) << page;
    EXPECT_EQ(next, expected) << page;
  }
}

}  // namespace

// A stop request ends every parse at its next line: the page reads as if it ended there.
TEST(LineStreamStop, NoMoreLinesOnceTheThreadIsAskedToStop) {
  jubo::CLineStream stream(51932);
  stream.Resize(6);
  std::memcpy(stream.GetBuffer(), "a\nb\nc\n", 6);
  stream.Prepare();
  platform::StopSignal stop;
  const platform::StopSignalBinding binding(stop);
  std::wstring line;
  ASSERT_TRUE(stream.GetLine(line));
  EXPECT_EQ(line, L"a");
  stop.Request();
  EXPECT_FALSE(stream.GetLine(line));
  std::string raw;
  EXPECT_FALSE(stream.GetRawLine(raw));
  EXPECT_FALSE(stream.SkipPastLineWith("c"));
  EXPECT_EQ(line, L"a");
}
