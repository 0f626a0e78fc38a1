/*
 * Hands out a number for each format name, in order of first request, and moves bytes to and from
 * the Qt clipboard under the MIME type of the name behind a number. Setting copies every format
 * the clipboard already holds into a new QMimeData before adding the new bytes, so the earlier
 * formats stay. Both calls return 0 for a number that GetClipboardFormatType never gave.
 */
#include "components/ClipboardComponent.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// The first name registered gets this number and each new name gets the next one, so the third
// distinct name gets 0xC002.
constexpr unsigned kFirstFormat = 0xC000;

// Entries are only ever added, so the map's size before an insert is a number that no earlier name
// holds.
std::map<std::string, unsigned>& Formats() {
  static std::map<std::string, unsigned> formats;  // main thread only, as the clipboard
  return formats;
}

// A name that is a MIME type already is used as it is; others get a type of their own.
std::string MimeTypeOfName(const std::string& name) {
  return name.find('/') != std::string::npos ? name : "application/x-clipboard-format;value=\"" + name + "\"";
}

}  // namespace

unsigned TClipboardComponent::GetClipboardFormatType(const std::string& name) {
  auto& formats = Formats();
  const auto found = formats.find(name);
  if (found != formats.end()) return found->second;
  const unsigned format = kFirstFormat + static_cast<unsigned>(formats.size());
  formats.emplace(name, format);
  return format;
}

std::string TClipboardComponent::MimeTypeOf(unsigned format) {
  for (const auto& [name, number] : Formats()) {
    if (number == format) return MimeTypeOfName(name);
  }
  return {};
}

int TClipboardComponent::SetDataToClipboard(void*, unsigned format, const unsigned char* data, std::size_t size) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const std::string type = MimeTypeOf(format);
  // A null data pointer is accepted only with size 0, which stores an empty entry under the type.
  if (!clipboard || type.empty() || (!data && size != 0)) return 0;
  // The clipboard takes one set of data: it gets a copy of what it holds plus ours.
  auto combined = std::make_unique<QMimeData>();
  if (const QMimeData* current = clipboard->mimeData()) {
    for (const QString& held : current->formats()) combined->setData(held, current->data(held));
  }
  combined->setData(QString::fromStdString(type),
                    QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  // The clipboard takes ownership of the QMimeData passed to it, so the unique_ptr lets go of it
  // instead of deleting it.
  clipboard->setMimeData(combined.release());
  return 1;
}

int TClipboardComponent::GetDataFromClipboard(void*, unsigned format, unsigned char* buffer, std::size_t size) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const std::string type = MimeTypeOf(format);
  if (!clipboard || type.empty()) return 0;
  const QMimeData* current = clipboard->mimeData();
  const QString mime = QString::fromStdString(type);
  // A missing type and an empty entry both give 0.
  if (!current || !current->hasFormat(mime)) return 0;
  const QByteArray bytes = current->data(mime);
  if (buffer && size != 0) {
    // At most size bytes are copied, but the full size is returned, so a call with a null buffer
    // tells the caller how much room to provide.
    std::memcpy(buffer, bytes.constData(), std::min(static_cast<std::size_t>(bytes.size()), size));
  }
  return static_cast<int>(bytes.size());
}
