/*
 * Checks how the diary editor turns styled text into tags and how its controls change that
 * styling. Piece values describe runs of styled text, and Write inserts them into a QTextDocument
 * through one QTextCursor. Markup, or the fixture's own Markup, then reads the tags back, so each
 * expectation compares the exact tags produced for a given layout of runs. The DiaryEditorTest
 * fixture builds a TForm_DiaryPublisher over a FakeMainForm with recorded message boxes. On that
 * editor it checks the premium switch, the style panel's view of the selection, the menu and panel
 * actions, the custom colour dialog and plain-text paste.
 */
#include "windows/DiaryPublisherUnit.h"

#include "platform/RecordingUiServices.h"
#include "tests/QtApplication.h"
#include "tests/windows/FakeMainForm.h"
#include "tests/windows/ModalDialog.h"
#include "windows/Colors.h"
#include "windows/DiaryMarkup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::MessageBoxResult;
using platform::ShownMessageBox;

// A piece of styled text: P(L"text").Bold().Colour(kRed) ...
struct Piece {
  std::wstring text;
  // Only a value above zero sets a size in FormatOf, so 0 leaves the document's default.
  double points = 0;  // 0: the editor's own size
  QColor colour;      // invalid: the automatic colour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  // Each builder copies *this and changes one field, so a chain such as P(L"x").Size(18).Bold()
  // never alters a piece built earlier.
  Piece Size(double value) const { Piece piece = *this; piece.points = value; return piece; }
  Piece Colour(QColor value) const { Piece piece = *this; piece.colour = value; return piece; }
  Piece Bold() const { Piece piece = *this; piece.bold = true; return piece; }
  Piece Italic() const { Piece piece = *this; piece.italic = true; return piece; }
  Piece Underline() const { Piece piece = *this; piece.underline = true; return piece; }
  Piece StrikeOut() const { Piece piece = *this; piece.strikeOut = true; return piece; }
};

Piece P(std::wstring text) {
  Piece piece;
  piece.text = std::move(text);
  return piece;
}

// Sets only the properties the piece names and leaves the rest unset. A size of 0 or an invalid
// colour therefore adds no property, which is why the "automatic colour and size" case gives bare
// text.
QTextCharFormat FormatOf(const Piece& piece) {
  QTextCharFormat format;
  if (piece.points > 0) format.setFontPointSize(piece.points);
  if (piece.colour.isValid()) format.setForeground(piece.colour);
  if (piece.bold) format.setFontWeight(QFont::Bold);
  if (piece.italic) format.setFontItalic(true);
  if (piece.underline) format.setFontUnderline(true);
  if (piece.strikeOut) format.setFontStrikeOut(true);
  return format;
}

// The cursor starts at position 0 and moves past each insertion, so the pieces follow one another
// in order, ahead of any text the document already held.
void Write(QTextDocument& document, const std::vector<Piece>& pieces) {
  QTextCursor cursor(&document);
  for (const Piece& piece : pieces) cursor.insertText(QString::fromStdWString(piece.text), FormatOf(piece));
}

// Uses a throwaway document and fails the current test whenever BuildMarkup reports false. An
// empty piece list would fail here, since an empty body returns false.
std::wstring Markup(const std::vector<Piece>& pieces) {
  QTextDocument document;
  Write(document, pieces);
  std::wstring markup;
  EXPECT_TRUE(windows::BuildMarkup(document, markup));
  return markup;
}

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Worked order from the "every tag" case: the size span comes outermost, then the colour span,
// strong, em, u and del. Size 8 gives class small and 18 gives large; 10 points or black add no
// tag at all. In the last case 8.5 still counts as small and 18.9 as large, so only whole points
// are compared.
TEST(DiaryMarkup, RunsAndTheirTags) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    std::wstring markup;
  };
  const std::vector<Case> cases = {
      {"plain then bold", {P(L"ab"), P(L"c").Bold()}, L"ab<strong>c</strong>"},
      {"red bold large",
       {P(L"x").Size(18).Colour(kRed).Bold()},
       L"<span class=\"large\"><span style=\"color:#ff0000\"><strong>x</strong></span></span>"},
      {"every tag, outermost first",
       {P(L"y").Size(8).Colour(QColor(0x12, 0xab, 0x0c)).Bold().Italic().Underline().StrikeOut()},
       L"<span class=\"small\"><span style=\"color:#12ab0c\"><strong><em><u><del>y</del></u></em></strong></span>"
       L"</span>"},
      {"ten points, black, no style", {P(L"z").Size(10).Colour(QColor(0, 0, 0))}, L"z"},
      {"automatic colour and size", {P(L"auto")}, L"auto"},
      {"neighbouring bold runs of two colours",
       {P(L"r").Colour(kRed).Bold(), P(L"b").Colour(kBlue).Bold()},
       L"<span style=\"color:#ff0000\"><strong>r</strong></span><span style=\"color:#0000ff\"><strong>b</strong>"
       L"</span>"},
      {"text is not escaped", {P(L"<a href=\"x\">&amp;</a>").Bold()},
       L"<strong><a href=\"x\">&amp;</a></strong>"},
      {"a line break joins the run before it",
       {P(L"one\ntwo").Bold(), P(L"\nthree")},
       L"<strong>one\ntwo\n</strong>three"},
      {"a leading line break joins the first run", {P(L"\nbold").Bold()}, L"<strong>\nbold</strong>"},
      {"fractional sizes drop the remainder", {P(L"s").Size(8.5), P(L"l").Size(18.9)},
       L"<span class=\"small\">s</span><span class=\"large\">l</span>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Markup(c.pieces), c.markup);
  }
}

// BuildMarkup empties the output even when it returns false, so text the caller left in the string
// never survives.
TEST(DiaryMarkup, EmptyBodyGivesNothing) {
  QTextDocument document;
  std::wstring markup = L"left over";
  EXPECT_FALSE(windows::BuildMarkup(document, markup));
  EXPECT_EQ(markup, L"");
}

// ColourValue keeps red in the low byte: (255, 0, 0) becomes 0x0000FF. BgrColor reads the bytes
// the same way, so 0xFF00FF gives red 255, green 0 and blue 255.
TEST(DiaryMarkup, ColourValuesAreBlueGreenRed) {
  EXPECT_EQ(windows::ColourValue(QColor(255, 0, 0)), 0x0000FFu);
  EXPECT_EQ(BgrColor(0xFF00FF), QColor(255, 0, 255));
}

class DiaryEditorTest : public testing::Test {
 protected:
  // A fresh editor for every test, owned by the fixture and parented to the fake main form.
  void SetUp() override { editor = std::make_unique<TForm_DiaryPublisher>(mainForm); }
  // The editor is destroyed before the members it uses. The clipboard is cleared so pasted data
  // never reaches the next test.
  void TearDown() override {
    editor.reset();
    QApplication::clipboard()->clear();
  }

  // Writes the pieces into the body and selects [start, end).
  void Body(const std::vector<Piece>& pieces, int start, int end) {
    // The editor's document holds nothing yet, so the pieces fill it from its first position.
    Write(*editor->DiaryBody_Edit->document(), pieces);
    QTextCursor cursor = editor->DiaryBody_Edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor->DiaryBody_Edit->setTextCursor(cursor);
    // Called directly so the panel reflects the new selection before any assertion reads it.
    editor->UpdateStylePanel();
  }

  std::wstring Markup() const {
    std::wstring markup;
    // The return value is ignored: an empty body simply gives an empty string.
    editor->BuildMarkup(markup);
    return markup;
  }

  // Members are built in declaration order. The application exists before any widget is created,
  // and the recorded boxes are installed before the editor is built in SetUp.
  testing_support::QtApplication application;
  platform::RecordingUiServices ui;
  platform::ScopedUiServices installedUi{ui};
  testsupport::FakeMainForm mainForm;
  std::unique_ptr<TForm_DiaryPublisher> editor;
};

TEST_F(DiaryEditorTest, PremiumSwitch) {
  // A new editor starts plain, with the style panel hidden.
  EXPECT_FALSE(editor->Premium());
  EXPECT_TRUE(editor->Panel_StyleMenu->isHidden());
  editor->SetPremium();
  EXPECT_TRUE(editor->CheckBox_juboPremium->isChecked());
  EXPECT_FALSE(editor->Panel_StyleMenu->isHidden());
  Body({P(L"ab").Colour(kRed).Bold()}, 0, 2);

  // Cleared and answered No: the styles and the panel stay.
  ui.QueueAnswers({MessageBoxResult::No});
  editor->CheckBox_juboPremium->click();
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{
                            {"premiumを解除するとスタイル情報が削除されます。よろしいですか？", "確認",
                             platform::MessageBoxButtons::YesNo}}));
  EXPECT_TRUE(editor->Premium());
  EXPECT_FALSE(editor->Panel_StyleMenu->isHidden());
  // Answering No leaves both the red colour and the bold on the text.
  EXPECT_EQ(Markup(), L"<span style=\"color:#ff0000\"><strong>ab</strong></span>");

  // Yes: every style goes, the text stays and counts as changed.
  editor->DiaryBody_Edit->document()->setModified(false);
  ui.QueueAnswers({MessageBoxResult::Yes});
  editor->CheckBox_juboPremium->click();
  EXPECT_FALSE(editor->Premium());
  EXPECT_TRUE(editor->Panel_StyleMenu->isHidden());
  EXPECT_EQ(Markup(), L"ab");
  EXPECT_EQ(editor->DiaryBody_Edit->toPlainText(), QStringLiteral("ab"));
  EXPECT_TRUE(editor->Modified());
}

// Selecting 0 to 3 covers just "big", so every control shows its styles.
TEST_F(DiaryEditorTest, StylePanelShowsTheSelection) {
  editor->SetPremium();
  Body({P(L"big").Size(18).Colour(kRed).Bold().Underline(),
        P(L"mixed").Colour(kBlue).Italic()},
       0, 3);
  EXPECT_TRUE(editor->Panel_StyleLarge->Pressed());
  EXPECT_FALSE(editor->Panel_StyleMid->Pressed());
  EXPECT_TRUE(editor->N_LargeFont->isChecked());
  EXPECT_TRUE(editor->Panel_StyleBold->Pressed());
  EXPECT_TRUE(editor->N_Bold->isChecked());
  EXPECT_TRUE(editor->Panel_StyleUnderline->Pressed());
  EXPECT_FALSE(editor->Panel_StyleItalic->Pressed());
  EXPECT_TRUE(editor->N_ColorRed->isChecked());
  EXPECT_EQ(editor->Panel_CustomColor->palette().color(QPalette::WindowText), kRed);

  // Over both runs: sizes and colours differ, nothing is the same.
  QTextCursor cursor = editor->DiaryBody_Edit->textCursor();
  // Positions 1 to 6 cover "ig" and "mix". The sizes (18 and the default) differ and so do the
  // colours, so the size falls back to medium, no colour item is checked and the custom colour
  // panel shows black.
  cursor.setPosition(1);
  cursor.setPosition(6, QTextCursor::KeepAnchor);
  editor->DiaryBody_Edit->setTextCursor(cursor);
  editor->UpdateStylePanel();
  EXPECT_TRUE(editor->Panel_StyleMid->Pressed());
  EXPECT_TRUE(editor->N_MidiumFont->isChecked());
  EXPECT_FALSE(editor->Panel_StyleBold->Pressed());
  for (QAction* item : {editor->N_ColorRed, editor->N_ColorBlue, editor->N_ColorBlack}) EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(editor->Panel_CustomColor->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(DiaryEditorTest, MenuAndPanelsApplyAndSwitch) {
  editor->SetPremium();
  Body({P(L"ab").Bold(), P(L"cd")}, 0, 2);
  // Bold acts as a toggle: the whole selection is already bold, so applying it removes bold.
  editor->N_BoldClick();  // the selection is bold: bold goes
  EXPECT_EQ(Markup(), L"abcd");
  EXPECT_FALSE(editor->Panel_StyleBold->Pressed());

  QTextCursor cursor = editor->DiaryBody_Edit->textCursor();
  // Positions 1 to 3 span "b" from the first run and "c" from the second. The next three actions
  // apply across both runs, producing one small, pink, italic stretch.
  cursor.setPosition(1);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  editor->DiaryBody_Edit->setTextCursor(cursor);
  editor->Panel_StyleItalicClick();
  editor->Panel_StyleSmallClick();
  editor->N_ColorPinkClick();
  EXPECT_EQ(Markup(), L"a<span class=\"small\"><span style=\"color:#ff00ff\"><em>bc</em></span></span>d");
  EXPECT_TRUE(editor->N_ColorPink->isChecked());
  EXPECT_TRUE(editor->N_SmallFont->isChecked());
  // Medium size and black are the defaults, so they remove the size and colour tags and leave only
  // em.
  editor->Panel_StyleMidClick();
  editor->N_ColorBlackClick();
  EXPECT_EQ(Markup(), L"a<em>bc</em>d");
}

TEST_F(DiaryEditorTest, CustomColourCancelledOverMixedColoursMakesBlack) {
  editor->SetPremium();
  Body({P(L"r").Colour(kRed), P(L"b").Colour(kBlue)}, 0, 2);
  // Cancelling over two colours still sets black, and black produces no tag.
  testsupport::OnNextModalDialog<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
  editor->Panel_CustomColorClick();
  EXPECT_EQ(Markup(), L"rb");

  // Confirmed: the panel and the selection take the colour.
  testsupport::OnNextModalDialog<QColorDialog>([](QColorDialog* dialog) {
    dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
    dialog->accept();
  });
  editor->Panel_CustomColorClick();
  EXPECT_EQ(Markup(), L"<span style=\"color:#102030\">rb</span>");
  EXPECT_EQ(editor->Panel_CustomColor->palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
}

// The clipboard holds both HTML and plain text; the body must take only the plain text.
TEST_F(DiaryEditorTest, PasteIsPlainText) {
  editor->SetPremium();
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>bold</b>"));
  data->setText(QStringLiteral("bold"));
  // setMimeData hands ownership of data to the clipboard, so the test never deletes it.
  QApplication::clipboard()->setMimeData(data);
  editor->DiaryBody_Edit->setFocus();
  // keyClick sends both the press and the release, and the release clears the pasting flag.
  QTest::keyClick(editor->DiaryBody_Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->DiaryBody_Edit->toPlainText(), QStringLiteral("bold"));
  EXPECT_EQ(Markup(), L"bold");
  EXPECT_FALSE(editor->pasting);  // the key's release ends it

  // Dropped or pasted any other way, rich text arrives plain as well.
  editor->DiaryBody_Edit->clear();
  editor->DiaryBody_Edit->insertPlainText(QString());
  // This paste path does not go through the key handling, yet the bold still arrives as plain
  // text.
  editor->DiaryBody_Edit->paste();
  EXPECT_EQ(Markup(), L"bold");
}

}  // namespace
