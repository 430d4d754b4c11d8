// Static text and parameter text of dialogs. A static text shows CP437 text in the static-text
// colour, broken into lines at carriage returns (0x0D) and wrapped at blanks to the view's width;
// a line that begins with 0x03 is centred. A parameter text is a static text whose format holds
// "%s", filled from a text buffer that its data names.
#ifndef FRISTWARTE_TUI_STATIC_TEXT_H_
#define FRISTWARTE_TUI_STATIC_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/view.h"

namespace tui {

constexpr char kCentreMark = 0x03;
constexpr char kLineBreak = 0x0D;

struct TextLine {
  std::string text;
  bool centred = false;
};

// Splits a text into the lines a static text of this width shows: at 0x0D (a 0x0A after it, or
// alone, breaks too), a 0x03 at a line's start centring it, long lines wrapped at the last blank
// that fits (or cut at the width when a word is longer).
std::vector<TextLine> LayoutText(std::string_view text, int width);

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string_view text);

  // The text shown; a parameter text fills in its parameter here.
  virtual std::string GetText() const;
  void set_text(std::string_view text);

  void Draw(Canvas& canvas) override;
  Palette GetPalette() const override;

 private:
  std::string text_;
};

// The data of a parameter text is the address of a counted string's stored form: a length byte
// followed by the text, such as a 256-byte text buffer of the program. The buffer must outlive
// the view; a null address shows the format with an empty parameter.
class ParamText : public StaticText {
 public:
  ParamText(const Rect& bounds, std::string_view format);

  void set_param(const void* counted_text);
  const void* param() const { return param_; }
  // Every "%s" of the format becomes the parameter's text; "%%" becomes "%".
  std::string GetText() const override;

  size_t DataSize() const override { return sizeof(const void*); }
  size_t DataAlignment() const override { return alignof(const void*); }
  void GetData(void* record) const override;
  void SetData(const void* record) override;

 private:
  std::string format_;
  const void* param_ = nullptr;
};

}  // namespace tui

#endif  // FRISTWARTE_TUI_STATIC_TEXT_H_
