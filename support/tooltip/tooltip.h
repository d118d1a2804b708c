// Tooltips for Tk widgets: a small borderless window with a text that appears near the pointer
// while it rests over the widget. The tooltip belongs to its widget: it is destroyed with it,
// so a caller that attaches one needs to keep nothing.
#pragma once
#include <functional>
#include <string>

namespace tooltip {

class ToolTip {
 public:
  // Attaches a tooltip to the Tk widget `widget`, shown `delay_ms` after the pointer enters it.
  // Returns the tooltip, owned by the widget (deleted when the widget is destroyed).
  static ToolTip* attach(const std::string& widget, std::string text, int delay_ms = 500);

  virtual ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  // Shows the tip at once (when may_show allows it) or hides it.
  void show();
  void hide();
  // The path of the tip's window while it shows, else "".
  const std::string& window() const { return tip_window_; }
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }

 protected:
  ToolTip(const std::string& widget, std::string text, int delay_ms);
  // Asked each time the tip is about to show.
  virtual bool may_show() { return true; }
  // Binds the widget's events to this tooltip; called once the object is complete.
  void install();

 private:
  void enter();
  void leave();
  void forget();

  std::string widget_;
  std::string text_;
  int delay_ms_;
  std::string id_;          // unique stem of this tooltip's Tcl command names
  std::string pending_;     // the after id of a show that is waiting
  std::string watch_;       // the after id of the next check of a showing tip
  std::string tip_window_;  // the window while it shows
  bool widget_gone_ = false;
};

// A tooltip with a show condition: it shows only while `showif` yields true, asked when it is
// about to show and again while it shows (it goes as soon as the condition fails).
class MyToolTip : public ToolTip {
 public:
  static MyToolTip* attach(const std::string& widget, std::string text, int delay_ms,
                           std::function<bool()> showif);

 protected:
  MyToolTip(const std::string& widget, std::string text, int delay_ms,
            std::function<bool()> showif);
  bool may_show() override;

 private:
  std::function<bool()> showif_;
};

}  // namespace tooltip
