// Picker: a floating tool window (HoverFrame) holding one column of rows, one per choice: a named
// choice or a colour swatch. A click or Return on a row calls that row's action; the pointer and
// the Up and Down keys move the focus mark (a solid border and the keyboard focus) from row to
// row; Escape closes the window.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/hoverframe.h"

class Picker : public HoverFrame {
 public:
  using Action = std::function<void(const Event&)>;

  explicit Picker(const std::string& master, const std::vector<std::string>& options = {});
  ~Picker() override;

  // Appends a row. color, bg and fg are Tk colours; an empty text counts as no value. A colour
  // alone makes a swatch (text and background both in that colour). A colour Tk does not know
  // throws tk::error and adds nothing.
  void add(const std::optional<std::string>& color, Action func,
           const std::optional<std::string>& text = std::nullopt,
           const std::optional<std::string>& bg = std::nullopt,
           const std::optional<std::string>& fg = std::nullopt);
  // Moves the focus mark to row num; nothing happens when num is not a row number.
  void hilite(int num);
  // Fires the marked row, as a click on it does (the window's own Return).
  void handle_return(const Event& event = {});

  // The rows' path names in the order added; a row's index is its row number.
  std::vector<std::string> labs;
  int in_focus = 0;
  int top_cell = 0;

 private:
  void fire(int row, const Event& event);

  std::string picker_command_;
  std::vector<Action> actions_;
  // Whether hilite() has marked a row yet: in_focus is 0 both before and after marking row 0.
  bool marked_ = false;
};
