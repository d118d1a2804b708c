// Takes a picture of the running application with a 30-card index in the preview and saves it
// as a PNG (the Img extension reads the window; Tk writes the PNG). Usage: preview_screenshot OUT.png [runin]
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/preview/app_setup.h"
#include "corvane/settings/settings.h"

namespace {

// Renders a fixed set of cards in an application started in a temporary program folder, then
// captures its main window. The style has to be set before the render that uses it, and the event
// loop must settle before the capture, because the picture is read from the window as drawn.
const char* cards =
    "Apple>cultivation#12-14\n"
    "Apple>history#3, 5\n"
    "Apple>varieties>Bramley#15\n"
    "Apple>varieties>Cox's Orange Pippin#16\n"
    "Apple+Fruit trees\n"
    "Apricot#22\n"
    "Banana#45-47\n"
    "Banana>ripening#48\n"
    "Blackberry=Bramble\n"
    "Bramble#51\n"
    "Cherry, wild#77\n"
    "Cherry>blossom#78-80\n"
    "_Citrus_ species#90\n"
    "Citrus>lemon#91\n"
    "Citrus>orange#92, 95\n"
    "Damson#101\n"
    "Date palm#104\n"
    "Elderberry#110\n"
    "Fig#115\n"
    "Fruit trees#1-2\n"
    "Fruit trees>pruning#8\n"
    "Gooseberry#120\n"
    "Grape>wine#124-130\n"
    "Grape>table grapes#131\n"
    "Kiwi fruit#140\n"
    "Mango#150\n"
    "M\u00fcller-Thurgau (grape)#129\n"
    "Pear#160\n"
    "Pear>storage#162\n"
    "%USDA% hardiness zones#200\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: preview_screenshot OUT.png [runin]\n");
    return 2;
  }
  // Made absolute before start-up, so a relative path is tied to the caller's working directory.
  const std::string out = std::filesystem::absolute(argv[1]).string();
  const auto dir = preview_bench::start_app();
  if (argc > 2) corvane::style = argv[2];
  preview_bench::set_cards(cards);
  corvane::do_preview();
  preview_bench::wait_idle();
  // Tk counts lines from 1 and characters from 0, so 2.3 lies between "App" and "le" in
  // "Apple>history#3, 5".
  tk::call({corvane::input_text, "mark", "set", "insert", "2.3"});
  corvane::jump_to_preview();
  // "after 10" only sleeps, so each pause needs an update to handle events and redraw, at least
  // 200 ms in all.
  for (int i = 0; i < 20; ++i) {
    tk::call({"after", "10"});
    tk::update();
  }
  tk::eval("package require img::window");
  const std::string img = tk::call({"image", "create", "photo", "-format", "window", "-data", "."});
  tk::call({img, "write", out, "-format", "png"});
  std::filesystem::remove_all(dir);
  std::printf("%s\n", out.c_str());
  return 0;
}
