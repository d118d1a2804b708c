// The copy of a text widget's lines must read as the widget's own text after any mix of edits,
// by any index form, by scripts and bindings, undo and redo included; and text the widget's undo
// history puts back must carry the tags it had. Text put in outside the history is neither undone
// nor counted as a change once it has gone, and its owner hears of the next change first.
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

// Characters beyond the first plane are two in the toolkit's count, and a random index can fall
// between the two: with_wide puts them in, or an em dash in their place.
std::string make_text(std::mt19937& rng, bool with_wide = true) {
  static const char* const pieces[] = {"a", "apple>core", "#12", "\n",  "\n\n", "é",
                                       "\xF0\x9F\x98\x80", " ", "x\ny", "{", "$v", "[z]"};
  std::string s;
  const int n = std::uniform_int_distribution<int>(1, 4)(rng);
  for (int i = 0; i < n; ++i) {
    const int k = std::uniform_int_distribution<int>(0, 11)(rng);
    s += k == 6 && !with_wide ? "\xE2\x80\x94" : pieces[k];
  }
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

// The kept tags of every character but the final line break (which the toolkit itself strips
// of its tags when a delete reaches the end), with the text.
std::string kept_state(const std::string& w) {
  std::string out = tk::call({w, "get", "1.0", "end -1c"});
  const std::string last = tk::call({w, "index", "end -1c"});
  for (const char* tag : {"g", "h"}) {
    out += std::string("\n") + tag + ":";
    const std::vector<std::string> r = tk::split_list(tk::call({w, "tag", "ranges", tag}));
    for (std::size_t i = 0; i + 1 < r.size(); i += 2) {
      const std::string to =
          tk::call({w, "compare", r[i + 1], ">", last}) == "1" ? last : r[i + 1];
      if (tk::call({w, "compare", r[i], "<", to}) == "1") out += " " + r[i] + "-" + to;
    }
  }
  return out;
}

// Random steps of inserts with tags, deletes and replacements, each one undo step; then every
// step undone, redone and undone again must give, each time, the text and kept tags that stood
// before or after it. The tag x is not kept, and goes where the toolkit puts it.
TEST_F(MirrorTest, TheHistoryPutsTextBackWithTheTagsItHad) {
  for (const unsigned seed : {11u, 15u, 24u, 3u, 9u, 10u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string w = ".mirror3";
    tk::call({"text", w, "-undo", "1", "-autoseparators", "0"});
    tk::keep_tags_through_history(w, [](std::string_view t) { return t == "g" || t == "h"; });
    for (const char* t : {"g", "h", "x"}) tk::call({w, "tag", "configure", t, "-underline", "1"});
    tk::call({w, "insert", "1.0", "alpha\nbeta\ngamma\n", "g", "delta\n", "h x"});
    tk::call({w, "edit", "reset"});
    std::mt19937 rng(seed);
    static const std::vector<std::string> tag_lists[] = {{}, {"g"}, {"h"}, {"g", "h"}, {"x"}};
    std::vector<std::string> states{kept_state(w)};
    std::vector<std::string> done{"start"};  // each step as its words, for the failure's message
    for (int step = 0; step < 400; ++step) {
      const std::string a = some_index(w, rng), b = some_index(w, rng);
      const std::string text = make_text(rng, false);
      const std::string tags =
          tk::make_list(tag_lists[std::uniform_int_distribution<int>(0, 4)(rng)]);
      std::vector<std::string> words;
      switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0: words = {w, "insert", a, text, tags}; break;
        case 1: words = {w, "insert", a, text}; break;
        case 2: words = {w, "delete", a}; break;
        case 3: case 4: words = {w, "delete", a, b}; break;
        default: words = {w, "replace", a, b, text, tags};
      }
      tk::try_call(words);
      const std::string now = kept_state(w);
      if (now == states.back()) continue;  // refused: no step in the history
      tk::call({w, "edit", "separator"});
      states.push_back(now);
      done.push_back(tk::make_list(words));
    }
    ASSERT_GT(states.size(), 200u);
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      tk::call({w, "edit", "undo"});
      ASSERT_EQ(kept_state(w), states[i - 1]) << "undo of " << done[i];
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
      tk::call({w, "edit", "redo"});
      ASSERT_EQ(kept_state(w), states[i]) << "redo of " << done[i];
    }
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      tk::call({w, "edit", "undo"});
      ASSERT_EQ(kept_state(w), states[i - 1]) << "second undo of " << done[i];
    }
    // A new edit after an undo empties the redo side, in the toolkit and here.
    tk::call({w, "edit", "redo"});
    tk::call({w, "insert", "1.0", "new", "g"});
    EXPECT_THROW(tk::call({w, "edit", "redo"}), tk::error);
    tk::call({"destroy", w});
  }
}

// An undo or redo shows where it left the cursor, as the toolkit's own history does.
TEST_F(MirrorTest, TheHistoryShowsTheCursorWhereItEnds) {
  const std::string w = ".mirror4";
  tk::call({"text", w, "-undo", "1", "-height", "5"});
  tk::call({"pack", w});
  tk::keep_tags_through_history(w, [](std::string_view) { return true; });
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += "line " + std::to_string(i) + "\n";
  tk::call({w, "insert", "1.0", lines});
  tk::call({w, "edit", "separator"});
  for (const char* at : {"250.0", "260.0"}) tk::call({w, "delete", at, std::string(at) + " lineend"});
  tk::call({w, "edit", "separator"});
  for (const char* step : {"undo", "redo"}) {
    tk::call({w, "see", "1.0"});
    tk::call({w, "mark", "set", "insert", "1.0"});
    tk::update();
    tk::call({w, "edit", step});
    tk::update();
    const int top = std::stoi(tk::call({w, "index", "@0,0"}));
    EXPECT_GE(top, 240) << step << " left the view at line " << top;
    EXPECT_NE(tk::call({w, "bbox", "insert"}), "") << step;
  }
  tk::call({"destroy", w});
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

// Text shown outside the history (a completion on offer) comes and goes around typing: the
// history holds the typing alone, as one step, the redo stack stays, and the modified flag clears
// at the saved text again.
TEST_F(MirrorTest, TextOutsideTheHistoryIsNeitherUndoneNorCounted) {
  const std::string w = ".mirror5";
  tk::call({"text", w, "-undo", "1"});
  tk::call({w, "insert", "1.0", "saved"});
  tk::call({w, "edit", "reset"});
  tk::call({w, "edit", "modified", "0"});
  const auto modified = [&] { return tk::call({w, "edit", "modified"}); };
  const auto offer = [&](const char* text) {
    tk::outside_history(w, [&] { tk::call({w, "insert", "end -1c", text, "sel"}); });
  };
  const auto drop = [&] {
    tk::outside_history(w, [&] { tk::call({w, "delete", "sel.first", "sel.last"}); });
  };
  offer(" offer");
  EXPECT_EQ(modified(), "0");
  EXPECT_EQ(tk::text_lines(w), widget_lines(w));
  drop();
  EXPECT_EQ(modified(), "0");
  EXPECT_THROW(tk::call({w, "edit", "undo"}), tk::error);

  for (const char* typed : {" t", "y", "p", "ed"}) {
    tk::call({w, "insert", "end -1c", typed});
    offer("ping");
    ASSERT_EQ(tk::text_lines(w), widget_lines(w));
    drop();
  }
  ASSERT_EQ(tk::call({w, "get", "1.0", "end -1c"}), "saved typed");
  tk::call({w, "edit", "undo"});
  EXPECT_EQ(tk::call({w, "get", "1.0", "end -1c"}), "saved");
  EXPECT_EQ(tk::text_lines(w), widget_lines(w));
  EXPECT_EQ(modified(), "0");
  offer(" shown after the undo");
  drop();
  tk::call({w, "edit", "redo"});
  EXPECT_EQ(tk::call({w, "get", "1.0", "end -1c"}), "saved typed");
  EXPECT_EQ(modified(), "1");
  tk::call({"destroy", w});
}

TEST_F(MirrorTest, TheOwnerOfTextOutsideTheHistoryHearsOfTheNextChangeFirst) {
  const std::string w = ".mirror6";
  tk::call({"text", w, "-undo", "1"});
  tk::call({w, "insert", "1.0", "one"});
  std::vector<std::string> heard;
  const auto listen = [&] {
    tk::before_next_change(w, [&](bool by_history) {
      heard.push_back(by_history ? "history" : tk::call({w, "get", "1.0", "end -1c"}));
    });
  };
  const struct {
    std::vector<std::string> words;
    const char* heard;  // "" for nothing
  } cases[] = {
      {{"tag", "add", "sel", "1.0", "1.1"}, ""},
      {{"edit", "separator"}, ""},
      {{"edit", "modified", "1"}, ""},
      {{"insert", "end", "!"}, "one"},
      {{"delete", "1.0"}, "one!"},
      {{"replace", "1.0", "1.1", "O"}, "ne!"},
      {{"edit", "undo"}, "history"},
      {{"edit", "redo"}, "history"},
      {{"edit", "modified", "0"}, "Oe!"},
      {{"edit", "reset"}, "Oe!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    heard.clear();
    listen();
    tk::outside_history(w, [&] { tk::call({w, "insert", "1.0", "out"}); });
    tk::outside_history(w, [&] { tk::call({w, "delete", "1.0", "1.3"}); });
    std::vector<std::string> words{w};
    words.insert(words.end(), c.words.begin(), c.words.end());
    tk::call(words);
    EXPECT_EQ(heard, *c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    tk::before_next_change(w, nullptr);
  }
  // Once only, and not after it is called off.
  heard.clear();
  listen();
  tk::call({w, "insert", "end", "?"});
  tk::call({w, "insert", "end", "?"});
  EXPECT_EQ(heard, std::vector<std::string>{"Oe!"});
  listen();
  tk::before_next_change(w, nullptr);
  tk::call({w, "insert", "end", "?"});
  EXPECT_EQ(heard.size(), 1u);
  // An undo or redo with nothing to do is no change.
  tk::call({w, "edit", "reset"});
  listen();
  EXPECT_THROW(tk::call({w, "edit", "undo"}), tk::error);
  EXPECT_THROW(tk::call({w, "edit", "redo"}), tk::error);
  EXPECT_EQ(heard.size(), 1u);
  tk::call({"destroy", w});
}

}  // namespace
