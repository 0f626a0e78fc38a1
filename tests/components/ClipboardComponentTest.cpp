/*
 * Registers named clipboard formats through TClipboardComponent and checks that raw bytes stored
 * under one sit beside the text already on the Qt clipboard rather than replacing it, and read
 * back whole or in part.
 */
#include "components/ClipboardComponent.h"

#include "tests/QtApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(ClipboardComponent, NamesGetNumbersOfTheirOwn) {
  TClipboardComponent clipboard;
  const unsigned first = clipboard.GetClipboardFormatType("Jubo Alert Items");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(clipboard.GetClipboardFormatType("Jubo Alert Items"), first);
  EXPECT_NE(clipboard.GetClipboardFormatType("Other Items"), first);
}

TEST(ClipboardComponent, BytesGoBesideWhatTheClipboardHolds) {
  testing_support::QtApplication app;
  QGuiApplication::clipboard()->setText("already there");
  TClipboardComponent clipboard;
  const unsigned format = clipboard.GetClipboardFormatType("Jubo Alert Items");
  const unsigned char data[] = {1, 2, 0, 255, 7};
  // The bytes include a zero, so the stored length must come from the size given, not from a
  // terminator.
  EXPECT_NE(clipboard.SetDataToClipboard(nullptr, format, data, sizeof data), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("already there"));

  EXPECT_EQ(clipboard.GetDataFromClipboard(nullptr, format, nullptr, 0), 5);  // the size only
  unsigned char part[3] = {};
  // A buffer shorter than the data still gets the full size, 5, as the answer and receives only
  // the first 3 bytes.
  EXPECT_EQ(clipboard.GetDataFromClipboard(nullptr, format, part, sizeof part), 5);
  EXPECT_EQ(std::vector<unsigned char>(part, part + 3), (std::vector<unsigned char>{1, 2, 0}));

  EXPECT_EQ(clipboard.GetDataFromClipboard(nullptr, clipboard.GetClipboardFormatType("Empty"), part, 3), 0);
  EXPECT_EQ(clipboard.GetDataFromClipboard(nullptr, 12345, part, 3), 0);
}

}  // namespace
