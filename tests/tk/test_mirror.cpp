// The copy of a text widget's lines must read as the widget's own text after any mix of edits,
// by any index form, by scripts and bindings, undo and redo included.
#include <random>

#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

using MirrorTest = gui::GuiTest;

std::vector<std::string> widget_lines(const std::string& w) {
  const std::string all = tk::call({w, "get", "1.0", "end -1c"});
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = all.find('\n', from)) != std::string::npos; from = at + 1)
    out.push_back(all.substr(from, at - from));
  out.push_back(all.substr(from));
  return out;
}

std::string make_text(std::mt19937& rng) {
  static const char* const pieces[] = {"a", "apple>core", "#12", "\n",  "\n\n", "é",
                                       "\xF0\x9F\x98\x80", " ", "x\ny", "{", "$v", "[z]"};
  std::string s;
  const int n = std::uniform_int_distribution<int>(1, 4)(rng);
  for (int i = 0; i < n; ++i) s += pieces[std::uniform_int_distribution<int>(0, 11)(rng)];
  return s;
}

std::string some_index(const std::string& w, std::mt19937& rng) {
  const int lines = std::stoi(tk::call({w, "index", "end"})) - 1;
  const int line = std::uniform_int_distribution<int>(1, lines + 1)(rng);
  const int col = std::uniform_int_distribution<int>(0, 6)(rng);
  switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
    case 0: return "insert";
    case 1: return "end";
    case 2: return std::to_string(line) + ".0 lineend";
    case 3: return "1.0 + " + std::to_string(col * 7) + " chars";
    case 4: return "end -1c";
    default: return std::to_string(line) + "." + std::to_string(col);
  }
}

TEST_F(MirrorTest, FollowsEveryKindOfEditAsTheWidgetReadsIt) {
  const std::string w = ".mirror";
  tk::call({"text", w, "-undo", "1"});
  tk::call({w, "insert", "1.0", "first\nsecond\nthird"});
  tk::call({w, "tag", "configure", "t", "-foreground", "red"});
  tk::call({"image", "create", "photo", "mirror_img", "-width", "2", "-height", "2"});
  tk::call({"label", ".mirror_label"});
  std::mt19937 rng(7);
  ASSERT_EQ(tk::text_lines(w), widget_lines(w));
  for (int step = 0; step < 3000; ++step) {
    const int kind = std::uniform_int_distribution<int>(0, 13)(rng);
    const std::string a = some_index(w, rng), b = some_index(w, rng);
    const std::string text = make_text(rng);
    switch (kind) {
      case 0: case 1: case 2: tk::try_call({w, "insert", a, text}); break;
      case 3: tk::try_call({w, "ins", a, text, "t", make_text(rng), {}, "z"}); break;
      case 4: case 5: tk::try_call({w, "delete", a}); break;
      case 6: tk::try_call({w, "del", a, b}); break;
      case 7: tk::try_call({w, "delete", a, b, "1.0", "1.2"}); break;
      case 8: tk::try_call({w, "replace", a, b, text, "t"}); break;
      case 9: tk::call({w, "edit", "separator"}); break;
      case 10: tk::try_call({w, "edit", step % 2 ? "undo" : "redo"}); break;
      case 11: tk::try_call({w, "mark", "set", "insert", a}); break;
      case 12: tk::try_call({w, "tag", "add", "t", "1.0", b}); break;
      default:
        if (step % 2) tk::try_call({w, "image", "create", a, "-image", "mirror_img"});
        else tk::try_call({w, "window", "create", a, "-window", ".mirror_label"});
    }
    // An edit Tk refuses (ranges that overlap, an image on no line) leaves the text as it was.
    // Reads come between some edits and not others, so edits land on a copy that is partly
    // known, wholly known and wholly stale.
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
      ASSERT_EQ(tk::text_lines(w), widget_lines(w)) << "after step " << step << " kind " << kind;
    }
  }
  // A burst of edits with no read between them, as a Replace All makes.
  for (int i = 0; i < 500; ++i) tk::call({w, "insert", some_index(w, rng), i % 50 ? "r" : "r\n"});
  EXPECT_EQ(tk::text_lines(w), widget_lines(w));
  EXPECT_EQ(tk::text_content(w), tk::call({w, "get", "1.0", "end -1c"}));
  tk::call({w, "delete", "1.0", "end"});
  EXPECT_EQ(tk::text_lines(w), std::vector<std::string>{""});
  tk::call({"destroy", w});
  tk::call({"image", "delete", "mirror_img"});
}

TEST_F(MirrorTest, EditsFromBindingsPeersAndANewWidgetOfTheSameName) {
  const std::string w = ".mirror2";
  tk::call({"text", w});
  tk::call({w, "insert", "1.0", "one\ntwo\nthree"});
  ASSERT_EQ(tk::text_lines(w), widget_lines(w));

  // A binding that edits while the widget reports its edit: the edit inside must not be lost.
  tk::call({w, "edit", "modified", "0"});
  tk::eval(R"(bind .mirror2 <<Modified>> {
    .mirror2 insert 1.0 "A\nB\n"
    bind .mirror2 <<Modified>> {}
  })");
  tk::call({w, "insert", "3.0", "x\n"});
  tk::update();
  ASSERT_EQ(widget_lines(w)[0], "A");
  EXPECT_EQ(tk::text_lines(w), widget_lines(w));

  // Keys typed into the widget go through its class bindings and its command.
  gui::type(w, "new\ncard");
  EXPECT_EQ(tk::text_lines(w), widget_lines(w));

  const std::string peer = ".mirror2peer";
  tk::call({w, "peer", "create", peer});
  tk::call({peer, "insert", "2.0", "from the peer\n"});
  EXPECT_EQ(tk::text_lines(w), widget_lines(w));
  tk::call({"destroy", peer});

  tk::call({"destroy", w});
  tk::call({"text", w});
  tk::call({w, "insert", "1.0", "another\nwidget"});
  EXPECT_EQ(tk::text_lines(w), (std::vector<std::string>{"another", "widget"}));
  tk::call({w, "insert", "end", "\nmore"});
  EXPECT_EQ(tk::text_lines(w), (std::vector<std::string>{"another", "widget", "more"}));
  tk::call({"destroy", w});
}

}  // namespace
