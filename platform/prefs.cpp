/*
 * Holds a preferences file in memory as a list of lines and looks keys up by parsing those lines
 * afresh on each call, so text it can't parse stays in its place. Open or Create fills that state,
 * and Close turns the lines back into bytes and writes them. Two independent positions index the
 * list: reads go to the section the scan stands at, writes to the selected one. A read therefore
 * needs a successful AdvanceSection first, and a write follows a selection by name or from the
 * scan. Text stays in the file's encoding inside the list and is converted on the way in and out.
 */
#include "platform/prefs.h"

#include "platform/files.h"
#include "platform/text.h"

namespace plat {
namespace {

const char kSignature[] = "\xEF\xBB\xBF";

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool IsComment(const std::string& line) {
  std::string t = Trim(line);
  return !t.empty() && t[0] == ';';
}

// "[name]" -> name; false for any other line.
bool SectionOf(const std::string& line, std::string& name) {
  // Text after the first "]" is ignored, so " [ Main ] x" gives "Main".
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// "key = value" -> key, value; false for comments and lines without "=".
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  if (IsComment(line)) return false;
  // Only the first "=" splits, so "a = b = c" gives key "a" and value "b = c".
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty();
}

}  // namespace

bool PreferencesFile::Open(const std::string& path) {
  // The earlier file is closed before the new one is tried, so a failed Open leaves nothing open.
  if (open_) Close();
  std::string text;
  if (FileSize(path) < 0 || !ReadTextFile(path, text)) return false;
  path_ = path;
  lines_.clear();
  // A text shorter than three bytes compares unequal, so it counts as 8-bit text.
  utf8_ = text.compare(0, 3, kSignature) == 0;
  if (utf8_) text.erase(0, 3);
  // CR LF, LF and a lone CR each end a line, whatever editor wrote the file;
  // the last line's end starts no line of its own.
  std::vector<std::string> lines = SplitLines(text);
  if (lines.back().empty()) lines.pop_back();
  for (std::string& line : lines) lines_.push_back({std::move(line)});
  open_ = true;
  dirty_ = created_ = false;
  scan_ = -1;
  scanDone_ = false;
  selected_.clear();
  selectedLine_ = -1;
  return true;
}

bool PreferencesFile::Create(const std::string& path) {
  if (open_) Close();
  path_ = path;
  lines_.clear();
  open_ = true;
  utf8_ = false;
  dirty_ = false;
  created_ = true;
  scan_ = -1;
  scanDone_ = false;
  selected_.clear();
  selectedLine_ = -1;
  return true;
}

bool PreferencesFile::Close() {
  if (!open_) return true;
  bool ok = true;
  // A created file is written even if no key was ever set.
  if (dirty_ || created_) {
    std::string out = Serialize();
    ok = WriteFile(path_, out.data(), out.size());
  }
  open_ = false;
  lines_.clear();
  selectedLine_ = -1;
  return ok;
}

std::string PreferencesFile::Serialize() const {
  std::string out = utf8_ ? kSignature : "";
  for (const Line& l : lines_) out += l.text + "\r\n";
  return out;
}

std::string PreferencesFile::ToFile(const std::string& cp1252) const {
  return utf8_ ? Cp1252ToUtf8(cp1252) : cp1252;
}

std::string PreferencesFile::FromFile(const std::string& text) const {
  return utf8_ ? Utf8ToCp1252(text) : text;
}

void PreferencesFile::StartSectionScan() {
  scan_ = -1;
  scanDone_ = false;
}

bool PreferencesFile::AdvanceSection() {
  if (scanDone_) return false;
  std::string name;
  for (int i = scan_ + 1; i < static_cast<int>(lines_.size()); ++i) {
    if (SectionOf(lines_[i].text, name)) {
      scan_ = i;
      return true;
    }
  }
  // The flag stays set until StartSectionScan, so a section appended after the scan ended is not
  // found by advancing again.
  scanDone_ = true;
  return false;
}

std::string PreferencesFile::SectionName() const {
  std::string name;
  if (scanDone_ || scan_ < 0 || !SectionOf(lines_[scan_].text, name)) return "";
  return FromFile(name);
}

int PreferencesFile::SectionEnd(int sectionLine) const {
  std::string name;
  int i = sectionLine + 1;
  while (i < static_cast<int>(lines_.size()) && !SectionOf(lines_[i].text, name)) ++i;
  return i;
}

int PreferencesFile::FindKeyLine(int sectionLine, const std::string& key) const {
  std::string want = ToLower(key), k, v;
  int end = SectionEnd(sectionLine);
  // The first match wins when a key is repeated. The file's key is converted before the comparison
  // so both sides are Windows-1252.
  for (int i = sectionLine + 1; i < end; ++i)
    if (KeyOf(lines_[i].text, k, v) && ToLower(FromFile(k)) == want) return i;
  return -1;
}

std::string PreferencesFile::ReadText(const std::string& key, const std::string& def) const {
  if (!open_ || scanDone_ || scan_ < 0) return def;
  int line = FindKeyLine(scan_, key);
  if (line < 0) return def;
  std::string k, v;
  KeyOf(lines_[line].text, k, v);
  // A key that is present with nothing after "=" gives an empty string, not the default.
  return FromFile(v);
}

int PreferencesFile::FindSectionLine(const std::string& name) const {
  std::string want = ToLower(name), n;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
    if (SectionOf(lines_[i].text, n) && ToLower(FromFile(n)) == want) return i;
  return -1;
}

void PreferencesFile::SelectSection(const std::string& name) {
  selected_ = name;
  selectedLine_ = -1;
}

void PreferencesFile::SelectScannedSection() {
  std::string name;
  // With the scan on no section, the earlier selection stays in force.
  if (scanDone_ || scan_ < 0 || !SectionOf(lines_[scan_].text, name)) return;
  selected_ = FromFile(name);
  // The line index, not the name, is what tells sections of the same name apart.
  selectedLine_ = scan_;
}

void PreferencesFile::WriteText(const std::string& key, const std::string& rawValue) {
  if (!open_) return;
  // A line end inside a value would end its line and start another one that
  // could pose as a key or a section; the value could never be read back.
  std::string value = rawValue;
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  int section = selectedLine_ >= 0 ? selectedLine_ : FindSectionLine(selected_);
  if (section < 0) {
    // The new section has no keys, so the code below always goes on to insert one and marks the
    // file changed there.
    lines_.push_back({"[" + ToFile(selected_) + "]"});
    section = static_cast<int>(lines_.size()) - 1;
  }
  int line = FindKeyLine(section, key);
  if (line >= 0) {
    std::string k, v;
    KeyOf(lines_[line].text, k, v);
    // The key keeps the file's spelling, but its spacing is made uniform: writing 1 over "x=1"
    // gives "x = 1" and counts as a change.
    std::string text = k + " = " + ToFile(value);
    if (text != lines_[line].text) {
      lines_[line].text = text;
      dirty_ = true;
    }
    return;
  }
  // After the section's last key line, so trailing blanks and comments that
  // lead into the next section stay where they are.
  int end = SectionEnd(section);
  // With "[A]", "x = 1", a blank and "[B]" at 0 to 3, this starts at 1 and ends at 2, so the new
  // key goes before the blank. A section without keys gets it right under its header.
  int at = section + 1;
  std::string k, v;
  for (int i = section + 1; i < end; ++i)
    if (KeyOf(lines_[i].text, k, v)) at = i + 1;
  lines_.insert(lines_.begin() + at, Line{ToFile(key) + " = " + ToFile(value)});
  // Lines from the insertion point on move down by one, so a scan standing there must follow or it
  // would point at the wrong line. The selected line lies above that point and needs no shift.
  if (scan_ >= at) ++scan_;
  dirty_ = true;
}

int64_t ParseInteger64(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  // The sign comes before the base mark: "-$1F" gives -31, while "$-1F" stops at the "-" and gives
  // 0.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i < s.size() && s[i] == '%') {
    base = 2;
    ++i;
  }
  // Unsigned, because overflow then wraps by definition, as does the negation at the end.
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    // Ends a binary number at a digit above 1: "%102" gives 2.
    if (d >= base) break;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return static_cast<int64_t>(neg ? 0 - v : v);
}

}  // namespace plat
