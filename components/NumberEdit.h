#pragma once
// A right-aligned edit for a whole number. Typed letters, signs and Enter are swallowed
// (Enter never reaches the dialog, so it never confirms it); leaving the edit reads its
// text back as Value, 0 when it is not a whole number, and shows that.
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
