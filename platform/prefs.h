#pragma once
// Preferences files: text of "[Section]" lines followed by "key = value"
// lines, written with CR LF line ends; when read, CR LF, LF and a lone CR all
// end a line. Lines starting with ";" are comments; they, blank lines and
// anything else not understood are kept as they stand. A file that
// starts with the UTF-8 signature EF BB BF is read as UTF-8 and written back
// with the signature; otherwise it is 8-bit text. Keys and section names
// given to and returned from this service are Windows-1252.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class PreferencesFile {
 public:
  // Reads an existing file; false when there is none (or it is a folder or
  // unreadable). Any file still open here is closed first.
  bool Open(const std::string& path);
  // Starts an empty, unsaved file at `path` without touching the disk.
  bool Create(const std::string& path);
  // Writes the file back when it was created or changed, then forgets it.
  // False when a needed write failed.
  bool Close();
  bool IsOpen() const { return open_; }

  // Section scan in file order: Start puts the scan before the first section,
  // Advance moves to the next section line (false after the last).
  void StartSectionScan();
  bool AdvanceSection();
  std::string SectionName() const;

  // The value of `key` (case-blind) in the section the scan stands at, blanks
  // around it removed; `def` when the key is absent.
  std::string ReadText(const std::string& key, const std::string& def) const;

  // Selects the first section of that name without regard to case; when there
  // is none, the next write appends it.
  void SelectSection(const std::string& name);
  // Selects the section the scan stands at, so writes go to that one even
  // when an earlier section has the same name.
  void SelectScannedSection();
  // Replaces the key's value in the selected section, or appends a key line.
  // Line ends inside the value become blanks.
  void WriteText(const std::string& key, const std::string& value);

  // The file's text as it would be written (for tests and diagnostics).
  std::string Serialize() const;

 private:
  struct Line {
    std::string text;  // in the file's encoding, without the line end
  };
  int FindSectionLine(const std::string& name) const;  // -1 when missing
  int SectionEnd(int sectionLine) const;               // index past its last line
  int FindKeyLine(int sectionLine, const std::string& key) const;
  std::string ToFile(const std::string& cp1252) const;
  std::string FromFile(const std::string& text) const;

  std::string path_;
  std::vector<Line> lines_;
  bool open_ = false;
  bool utf8_ = false;
  bool dirty_ = false;
  bool created_ = false;
  int scan_ = -1;          // line index of the scanned section, -1 before the first
  bool scanDone_ = false;
  std::string selected_;   // the name given to SelectSection
  int selectedLine_ = -1;  // line of the scanned section chosen, -1 by name
};

// The game's integer reader: leading blanks, an optional sign, then decimal
// digits, or "$" and hexadecimal digits, or "%" and binary digits; stops at the
// first other character; 0 without digits. Wraps like 64-bit arithmetic.
int64_t ParseInteger64(const std::string& s);

}  // namespace plat
