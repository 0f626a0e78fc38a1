#pragma once
// The settings file: an INI file read and written with the rules of the Windows profile
// functions. Sections and keys are matched without regard to case (the first one of a
// name counts), a value that is not a whole number reads as the default, and sections,
// keys, comments and lines that nobody asks for are kept as they are, in their order.
// The file is UTF-8.
//
// Reads and writes work on the copy in memory; UpdateFile writes it back whole and
// atomically (temporary file + rename, mode 0600), and only when its content changed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TIniFile {
 public:
  // Reads the file; one that does not exist reads as empty. Throws std::system_error when
  // the file exists but cannot be read, so that a later write cannot wipe what it holds.
  explicit TIniFile(std::filesystem::path path);

  const std::filesystem::path& FileName() const noexcept { return path_; }

  // The value, with the blanks around it and one pair of enclosing quotes removed.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
  // True for any whole number other than 0.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  bool SectionExists(std::string_view section) const;
  // The section names in the file's order.
  std::vector<std::string> SectionNames() const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // A new key goes after the last line of its section, a new section at the end of the
  // file. Line breaks in a value become blanks (they would start a line of their own).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void DeleteKey(std::string_view section, std::string_view key);

  // The content as UpdateFile writes it.
  std::string Text() const;
  // Writes the file when it does not exist or its content differs; returns whether it
  // wrote. Throws std::system_error when the file cannot be written (the old one stays).
  bool UpdateFile();

 private:
  struct Line {
    std::string text;  // as it stands in the file
    bool isKey = false;
    std::string key;    // as written
    std::string value;  // raw: trimmed, quotes still on
  };
  static Line RawLine(std::string_view text) { return Line{std::string(text), false, {}, {}}; }
  struct Section {
    std::string name;  // empty for the lines before the first section header
    std::vector<Line> lines;
  };

  void Parse(std::string_view content);
  const Line* FindKey(std::string_view section, std::string_view key) const;
  Section* FindSection(std::string_view section);
  const Section* FindSection(std::string_view section) const;

  std::filesystem::path path_;
  std::vector<Section> sections_;  // sections_[0] holds the lines before the first header
  std::optional<std::string> onDisk_;  // what the file holds, as last read or written
};

}  // namespace platform
