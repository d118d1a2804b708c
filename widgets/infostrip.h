// InfoStrip: the one-line status bar along the bottom of the main window. It is handed ready-made
// words through four setters and shows them as
// "Style: <style> | Alphabetization: <alpha> | Export: <export> | Group: <group>",
// an empty or absent export or group showing as "None".
#pragma once
#include <optional>
#include <string>
#include <vector>

class InfoStrip {
 public:
  // Creates the frame as a new child of parent (options are Tk frame options, unchanged) and
  // packs it there, below what the parent packed before.
  explicit InfoStrip(const std::string& parent, const std::vector<std::string>& options = {});
  ~InfoStrip();
  InfoStrip(const InfoStrip&) = delete;
  InfoStrip& operator=(const InfoStrip&) = delete;

  void update_status();
  // Wraps the label at the strip's width and gives the strip the height the wrapped text needs,
  // one line's height at least.
  void fit();
  void set_style(const std::string& text);
  void set_alpha(const std::string& text);
  void set_group(const std::optional<std::string>& text);
  void set_export(const std::optional<std::string>& text);
  // The group exactly as stored: "" before the first set_group, no value if that was given.
  std::optional<std::string> get_group() const { return group; }

  // The status text update_status() shows for the current fields.
  std::string status_text() const;
  const std::string& path() const { return path_; }

  std::string status_lab;
  std::string style;
  std::string alpha;
  std::optional<std::string> export_ = std::string();
  std::optional<std::string> group = std::string();

 private:
  std::string path_;
};
