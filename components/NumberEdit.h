#pragma once
// A right-aligned edit for a whole number. Typed letters and signs are swallowed. Leaving the
// edit reads its text back as Value, 0 when it is not a whole number, and shows that; so does
// Enter, which then goes on to the dialog, as from any line edit, for its default button.
#include <QLineEdit>

#include <string>

class TNumberEdit : public QLineEdit {
 public:
  explicit TNumberEdit(QWidget* parent = nullptr);

  int Value() const noexcept { return value_; }
  // Stores the value and always shows it anew.
  void SetValue(int value);
  // The text as shown (UTF-8).
  std::string GetText() const;
  // Shows text, then takes Value from it, which shows the value.
  void SetText(const std::string& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void TakeValueFromText();

  int value_ = 0;
};
