#pragma once
// Copies a block of bytes to or from the clipboard under a named format. Format numbers
// are handed out per name for this process (from 0xC000 on, where registered formats
// always began); the clipboard carries the bytes under the MIME type of the name.
#include <cstddef>
#include <string>

class TClipboardComponent {
 public:
  TClipboardComponent() = default;

  const std::string& FormatName() const noexcept { return formatName_; }
  void SetFormatName(std::string name) { formatName_ = std::move(name); }

  // The number of name, registered when new.
  unsigned GetClipboardFormatType(const std::string& name);
  // Adds the bytes under format to what the clipboard holds (nothing is emptied first).
  // Non-zero on success. window is not used: the clipboard belongs to the application.
  int SetDataToClipboard(void* window, unsigned format, const unsigned char* data, std::size_t size);
  // The size of the clipboard's data under format (0 when there is none); when buffer is
  // given and size is not 0, its first min(data size, size) bytes are copied into it.
  int GetDataFromClipboard(void* window, unsigned format, unsigned char* buffer, std::size_t size);

  // The MIME type a format travels under; empty for a number never handed out.
  static std::string MimeTypeOf(unsigned format);

 private:
  std::string formatName_;
};
