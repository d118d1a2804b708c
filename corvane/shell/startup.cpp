// Start-up: the one entry of the core. Nothing here runs when the library is loaded; every piece
// of state is set by start_up, in the order the later steps rely on.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "corvane/cards/cards.h"
#include "corvane/clipboard/clipboard.h"
#include "corvane/commands/commands.h"
#include "corvane/dialogs/dialogs.h"
#include "corvane/editpane/editpane.h"
#include "corvane/export/export.h"
#include "corvane/files/files.h"
#include "corvane/find/find.h"
#include "corvane/groups/groups.h"
#include "corvane/highlights/highlights.h"
#include "corvane/interchange/interchange.h"
#include "corvane/pages/pages.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "corvane/spelling/spelling.h"
#include "corvane/ui/ui.h"
#include "corvane/validation/validation.h"
#include "launcher/paths.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* untitled_window_title = "Lexmora 2.1 - Untitled";
constexpr const char* app_user_model_id = "tallowmere.lexmora.release.2.0";

// Step 1: an untitled, blank index with no tool window open.
void reset_document_state() {
  cur_path.reset();
  for (Handle* h : {&help_window, &abbrevs_dlog, &realpha_dlog, &fw_dlog, &dict_dlog, &charmap_dlog,
                    &find_dlog, &print_dlog, &options_dlog, &styles_dlog, &edit_dlog,
                    &add_highlights_popup, &find_highlights_popup, &group_highlights_popup,
                    &new_group_dlog, &ask_heading_dlog, &delete_group_dlog, &scratchpad, &about,
                    &error_dlog})
    h->reset();
  highlight_num = 0;
  highlights.clear();
  date_tags.clear();
  error_text.reset();
  error_num = 0;
  my_path.clear();
  saved_autosave.reset();
  saved_cur_path.reset();
  hide_subs = hide_subsubs = hide_locs = false;
}

// Step 9: what the preview hands to jumps and edits, the dictionary and autocomplete.
void reset_jump_targets() {
  dict_words.reset();
  match_num = 0;
  insert_delete_dlog.reset();
  text_for_jump.reset();
  ref_text_for_jump.reset();
  type_for_edit.reset();
  target_for_edit.reset();
  id_for_preview_jump.reset();
}

// Step 12.
void reset_window_positions() {
  highlight_colors_used.clear();
  for (auto* p : {&edit_x, &edit_y, &add_hi_x, &add_hi_y, &find_hi_x, &find_hi_y, &group_hi_x,
                  &group_hi_y, &groups_x, &groups_y})
    p->reset();
}

// Step 14: the preview queue exists before the preview's load-finished event is bound.
void reset_preview_and_groups() {
  html_lock = false;
  preview_queued = false;
  jumps_queued = 0;
  jump_queue.clear();
  groups.clear();
  current_group.reset();
  group_ranges.clear();
  editing_group = false;
  groups_popup.reset();
  highlight_groups.clear();
  hilites_showing = true;
  preview_style = "alpha";
  editing_sorted = false;
  prev_newline = false;
}

// The shipped data tree that the program reads and writes beside its settings.
constexpr const char* data_tree[] = {"Configs", "Dictionaries", "Epub", "Previews"};

bool writable_folder(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

// Copies the shipped files the user's folder lacks; files already there are the user's and are
// never replaced. The copies are the user's to change, whatever the installed files allowed.
void seed_data_folder(const fs::path& from, const fs::path& to) {
  for (const char* sub : data_tree) {
    std::error_code ec;
    if (!fs::is_directory(from / sub, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(from / sub, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const fs::path target = to / fs::relative(it->path(), from, ec);
      std::error_code step;
      if (it->is_directory(step)) {
        fs::create_directories(target, step);
      } else if (it->is_regular_file(step) && !fs::exists(target, step)) {
        fs::create_directories(target.parent_path(), step);
        fs::copy_file(it->path(), target, step);
        if (!step) fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                                   fs::perm_options::add, step);
      }
      if (step) lg::warning("main: could not copy " + it->path().string() + ": " + step.message());
    }
  }
}

// On Linux the data lives in the program folder while that can be written (a copy unpacked by
// the user), else in the user's own data folder, so that an installed copy in a read-only
// folder can still keep settings, backups and preview pages.
std::string linux_data_folder() {
  if (writable_folder(my_path)) return my_path;
  const fs::path user = paths::user_data_dir("Lexmora");
  seed_data_folder(my_path, user);
  return user.string();
}

std::string data_folder() {
  if (platform == "win32") {
    const char* env = std::getenv("APPDATA");
    if (!env) throw std::runtime_error("main: the environment variable APPDATA is not set");
    return text::replace_all(env, "\\", "/") + "/Lexmora";
  }
  if (platform == "linux") return linux_data_folder();
  return my_path;
}

// Errors raised by Tcl scripts of bindings and timers reach the same hook as C++ ones.
void install_exception_hook() {
  tk::set_exception_handler([](const std::exception& e) { handle_exception(e); });
  tk::command("::corvane::bgerror", [](const tk::Args& a) {
    std::string message = a.size() > 1 ? a[1] : "";
    std::string trace;
    if (a.size() > 2)
      trace = tk::try_call({"dict", "get", a[2], "-errorinfo"}).value_or("");
    handle_exception("TclError", message, trace);
    return std::string();
  });
  tk::call({"interp", "bgerror", "", "::corvane::bgerror"});
}

void register_shell_commands() {
  tk::command("::corvane::schedule_release_lock", [](const tk::Args&) {
    schedule_release_lock();
    return std::string();
  });
  tk::command("::corvane::release_lock", [](const tk::Args&) {
    release_lock();
    return std::string();
  });
  tk::command("::corvane::set_up_transliteration", [](const tk::Args&) {
    if (uni2ascii) text::set_up_transliteration();
    return std::string();
  });
}

void remove_stale_untitled_backup() {
  fs::path bak = bak_folder + "__untitled.bak";
  std::error_code ec;
  if (fs::is_regular_file(bak, ec) && !fs::remove(bak, ec))
    lg::warning("main: Could not delete " + bak.string() + ": " + ec.message());
}

// The settings name appdata's Backups folder until the user chooses another; the data tree does
// not ship it, so a first start makes it, and the settings dialog accepts the default as it is.
void make_default_backup_folder() {
  const fs::path folder = appdata + "/Backups";
  std::error_code ec;
  if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec) && ec)
    lg::warning("main: Could not create " + folder.string() + ": " + ec.message());
}

void copy_blank_preview() {
  fs::path blank = appdata + "/Previews/blank.html";
  fs::path page = preview_page_path();
  try {
    fs::copy_file(blank, page, fs::copy_options::overwrite_existing);
    fs::permissions(page, fs::status(blank).permissions());
  } catch (const std::exception& e) {
    lg::error(std::string("main: Error copying file: ") + e.what());
  }
}

// A missing icon leaves the toolkit's own; it is no reason to stop the program.
void set_window_icon() {
  std::string icon = my_path + "/icons/lexmora_icon6.png";
  try {
    tk::call({"image", "create", "photo", "::corvane::icon", "-file", icon});
    tk::call({"wm", "iconphoto", root, "-default", "::corvane::icon"});
  } catch (const tk::error& e) {
    lg::error("main: Error loading icon " + icon + ": " + e.what());
  }
}

}  // namespace

std::string core_folder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&core_folder), &info) || !info.dli_fname)
    throw std::runtime_error("main: cannot find the folder of the core library");
  return fs::absolute(info.dli_fname).parent_path().string();
}

void start_up(const Argv& argv, const std::optional<std::string>& program_folder) {
  reset_document_state();
  my_path = program_folder ? *program_folder : core_folder();
  if (platform == "win32") std::replace(my_path.begin(), my_path.end(), '\\', '/');
  appdata = data_folder();

  open_log(paths::log_dir());
  lg::info("App directory is: " + appdata);
  messages.clear();
  update_default_configs();

  tk::init();
  root = ".";
  colour_judge = [](std::string_view c) {
    // Without a running toolkit the form check alone decides.
    return !tk::interp() || tk::try_call({"winfo", "rgb", ".", std::string(c)}).has_value();
  };
  tk::call({"wm", "title", root, untitled_window_title});
  tk::call({root, "configure", "-background", "#ffffff", "-pady", "10"});
  tk::eval("namespace eval ::corvane {}");
  tk::raise_boxes_when_shown();
  install_exception_hook();
  register_shell_commands();
  reset_jump_targets();

  def_configs();
  set_defaults();
  make_default_backup_folder();
  read_config(default_config_file(), ConfigOrigin::machine);
  reset_window_positions();
  reset_preview_and_groups();
  // menus: create_menus, populate_recents, create_toolbar
  create_menus();
  populate_recents();
  create_toolbar();
  install_ui();
  register_export_command();
  register_import_command();
  layout_main_window();
  install_preview();
  install_editpane();
  install_card_services();
  // typing aids and focus enabling
  install_typing();
  // find and replace, validation
  install_find();
  install_validation();
  // help browser
  install_help();
  // clipboard card entry
  install_clipboard();
  // printing, scratchpad, About
  install_print_scratchpad_about();
  // editing commands, character map, page renumbering
  install_commands();
  install_pages();
  // groups, group editing
  install_groups();
  // highlights
  install_highlights();
  // spelling: the user dictionary
  install_spelling();
  // word-list editors
  install_wordlists();
  // styles: the edit-pane style
  install_styles();
  apply_input_style();
  // options dialog
  install_options();
  // key bindings and context menus
  install_keys();

  connect_services();
  read_realphas();
  read_abbrevs();
  read_fws();
  set_range_seps();
  // The English number-to-words engine of the sort keys is built now rather than at the first
  // preview.
  text::number_to_words("1");
  // The export driver knows the writers only through its table.
  register_text_rtf_writers();
  register_html_epub_writers();
  register_tagged_writers();
  register_interchange_writers();
  import_services.save = [] { return save(); };
  import_services.open_file = [](const std::string& p) { open_file(std::nullopt, p); };
  import_services.make_dirty = [] { make_dirty(); };
  import_services.leave_index = [](const std::string& title, const std::string& doing,
                                   const std::string& verb) {
    return close_index_windows(title, doing, verb);
  };
  import_services.do_preview = [](bool suppress) {
    if (!suppress) preview_from_top();
    do_preview(std::nullopt, true, suppress);
  };
  register_file_commands();
  autosave();
  tk::call({"wm", "protocol", root, "WM_DELETE_WINDOW", "::corvane::exit"});

  keyboard.reset();
  if (platform != "linux") keyboard = desktop::make_keyboard(platform);
  tk::call({"focus", input_frame});
  remove_stale_untitled_backup();
  claim_preview_page();
  copy_blank_preview();
  // The untitled, blank index: nothing to save, export or preview, and no New.
  set_document_commands(false, false);
  schedule_start_open(argv);
  // The engine that transliterates headings for their sort keys takes tens of milliseconds to
  // set up, which the first preview of an index would wait for (a large index has it set up on
  // another core, which a busy machine can hold back for longer): it is set up once the window
  // is drawn, while the indexer looks for an index to open.
  tk::call({"after", "idle", "::corvane::set_up_transliteration"});
  lg::info("Startup at: " + log_time_now());
  set_window_icon();
  if (platform == "win32") desktop::set_app_user_model_id(platform, app_user_model_id);
}

void run_event_loop() { tk::main_loop(); }

void main(const Argv& argv) {
  start_up(argv);
  run_event_loop();
}

}  // namespace corvane
