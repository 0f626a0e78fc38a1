/*
 * The constructor reads the file, and Parse splits it into sections of lines that keep their exact
 * text. A line within a section that has an '=' also records its key and its raw value. Reads find
 * the first matching section and key, ignoring case. Writes edit those lines in memory. Text joins
 * the lines again, and UpdateFile compares that text with onDisk_ before writing it.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/WholeNumber.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <system_error>
#include <utility>

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A '\r' is stripped only at the end, together with any blanks around it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Only ASCII letters are folded, so the bytes of a multi-byte UTF-8 character must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Only a matching pair is removed: "a" gives a, while "a' and a lone " stay as they are.
std::string_view Unquote(std::string_view raw) {
  if (raw.size() >= 2 && IsQuote(raw.front()) && raw.front() == raw.back()) return raw.substr(1, raw.size() - 2);
  return raw;
}

// The text that reads back as value: line breaks become blanks, and a value that reading
// would change (blanks at its ends, enclosing quotes) is put in quotes.
std::string Stored(std::string_view value) {
  // Blanks at the ends would be trimmed on reading, and a quoted value would lose its quotes. So "
  // x" is stored as "  x" in quotes, and "a" in quotes is stored inside a second pair of quotes,
  // which Unquote strips back to the first pair.
  std::string text(value);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const bool changedByReading =
      !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()) ||
                        (text.size() >= 2 && IsQuote(text.front()) && text.front() == text.back()));
  return changedByReading ? "\"" + text + "\"" : text;
}

std::string OneLine(std::string_view name) {
  std::string text(Trim(name));
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// Only a missing file gives nullopt; any other failure throws rather than reading as empty.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
  }
  std::string content;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // errno is saved first because close may change it.
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot read " + path.string());
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

}  // namespace

TIniFile::TIniFile(std::filesystem::path path) : path_(std::move(path)) {
  // A missing file leaves onDisk_ empty, so the first UpdateFile writes the file even when the
  // text is empty.
  onDisk_ = ReadWholeFile(path_);
  Parse(onDisk_ ? std::string_view(*onDisk_) : std::string_view());
}

void TIniFile::Parse(std::string_view content) {
  // The first entry always exists and holds the lines before the first header, so the name
  // searches start at 1.
  sections_.assign(1, Section{});
  // The mark is dropped here and is not written back by Text.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);  // a byte order mark
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view text = content.substr(0, end);
    // A last line without '\n' is still read. A final '\n' adds no empty line, because content is
    // empty after it.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (text.ends_with('\r')) text.remove_suffix(1);

    const std::string_view trimmed = Trim(text);
    if (trimmed.starts_with('[')) {
      std::string_view name = trimmed.substr(1);
      // The name runs to the first ']', or to the end of the line when there is none.
      name = Trim(name.substr(0, name.find(']')));
      sections_.push_back(Section{std::string(name), {RawLine(text)}});
      continue;
    }
    Line line = RawLine(text);
    const std::size_t equals = trimmed.find('=');
    // A key needs a section header above it and must not start with ';'. For example, " a = b "
    // gives key a and value b.
    if (sections_.size() > 1 && equals != std::string_view::npos && !trimmed.starts_with(';')) {
      line.isKey = true;
      line.key = Trim(trimmed.substr(0, equals));
      line.value = Trim(trimmed.substr(equals + 1));
    }
    sections_.back().lines.push_back(std::move(line));
  }
}

// With duplicate names, the first section wins, and later ones are never read.
const TIniFile::Section* TIniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (SameName(sections_[i].name, section)) return &sections_[i];
  }
  return nullptr;
}

TIniFile::Section* TIniFile::FindSection(std::string_view section) {
  return const_cast<Section*>(std::as_const(*this).FindSection(section));
}

const TIniFile::Line* TIniFile::FindKey(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (!found) return nullptr;
  for (const Line& line : found->lines) {
    if (line.isKey && SameName(line.key, key)) return &line;
  }
  return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  const Line* line = FindKey(section, key);
  return std::string(line ? Unquote(line->value) : defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
  const Line* line = FindKey(section, key);
  if (!line) return defaultValue;
  return ParseWholeNumber(Unquote(line->value)).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The default goes in as 1 or 0, and a value that is not a number, such as true, reads as that
  // default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);
  return names;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string stored = Stored(value);
  Section* target = FindSection(section);
  if (!target) {
    const std::string name = OneLine(section);
    sections_.push_back(Section{name, {RawLine("[" + name + "]")}});
    target = &sections_.back();
  }
  for (Line& line : target->lines) {
    if (line.isKey && SameName(line.key, key)) {
      // A value that is unchanged leaves the line's exact text alone. A changed value rebuilds the
      // line as key=value, with no spacing.
      if (line.value != stored) {
        line.value = stored;
        line.text = line.key + "=" + stored;
      }
      return;
    }
  }
  // After the section's last line that is not blank, so blank lines before the next
  // section stay where they are.
  std::size_t at = target->lines.size();
  while (at > 1 && Trim(target->lines[at - 1].text).empty()) --at;
  const std::string name = OneLine(key);
  target->lines.insert(target->lines.begin() + static_cast<std::ptrdiff_t>(at),
                       Line{name + "=" + stored, true, name, stored});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Only the first matching line goes; a duplicate below it then becomes the one that is read.
void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* target = FindSection(section);
  if (!target) return;
  for (auto it = target->lines.begin(); it != target->lines.end(); ++it) {
    if (it->isKey && SameName(it->key, key)) {
      target->lines.erase(it);
      return;
    }
  }
}

std::string TIniFile::Text() const {
  std::string text;
  for (const Section& section : sections_) {
    for (const Line& line : section.lines) {
      text += line.text;
      // Every line ends in '\n', and since Parse removed each '\r', a file with CRLF endings is
      // written back with LF.
      text += '\n';
    }
  }
  return text;
}

bool TIniFile::UpdateFile() {
  std::string text = Text();
  // Equal text skips the write. onDisk_ changes only after the write succeeds, because a throw
  // leaves it as it was.
  if (onDisk_ && *onDisk_ == text) return false;
  WriteFileAtomically(path_, text, 0600);
  onDisk_ = std::move(text);
  return true;
}

}  // namespace platform
