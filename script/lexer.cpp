/*
 * Splits the source text into the flat token list that the parser reads. One loop looks at the
 * current byte, lets the matching branch consume a whole token, blank or comment, and moves the
 * position past it. The first error puts a message in the state and ends the scan with 0.
 */
#include <bit>
#include <string>

#include "script/compiler.h"
#include "script/value.h"

namespace zv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// '/' is missing here because it may open a comment, so the scanner tests it separately.
bool IsOperatorByte(char c) {
  switch (c) {
    case '&': case '|': case '!': case '=': case '<': case '>': case '+': case '-':
    case '*': case '^': case '.': case ';':
      return true;
    default:
      return false;
  }
}

TokenNode& Append(CompileState& state, int32_t kind, int64_t value, std::string text) {
  TokenNode& t = state.Tokens.emplace_back();
  t.Kind = kind;
  t.Value = value;
  t.Text = std::move(text);
  return t;
}

// Keeps the low 32 bits and extends their sign: 4294967295 becomes -1.
int64_t Low32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

int32_t TokenizeScript(CompileState& state) {
  const std::string& s = state.Source;
  // The text ends at its end or at a zero byte.
  size_t n = s.find('\0');
  if (n == std::string::npos) n = s.size();
  size_t i = 0;
  while (i < n) {
    const char c = s[i];
    // The '$' stays in the slice that is parsed, and a '$' without digits still makes a token.
    if (c == '$') {
      size_t j = i + 1;
      while (j < n && IsHex(s[j])) ++j;
      Append(state, kNodeInteger, Low32(ParseInteger64(s.substr(i, j - i))), "");
      i = j;
    } else if (IsDigit(c)) {
      size_t j = i;
      while (j < n && IsDigit(s[j])) ++j;
      // "1." is a float, but ".5" is an operator followed by the integer 5.
      if (j < n && s[j] == '.') {
        ++j;
        while (j < n && IsDigit(s[j])) ++j;
        float f = TextToFloat(s.substr(i, j - i));
        // Value carries the float's bits, which the emitter turns back into a float.
        Append(state, kNodeFloat, std::bit_cast<uint32_t>(f), "");
      } else {
        Append(state, kNodeInteger, Low32(ParseInteger64(s.substr(i, j - i))), "");
      }
      i = j;
    } else if (IsLetter(c)) {
      size_t j = i + 1;
      while (j < n && (IsLetter(s[j]) || IsDigit(s[j]))) ++j;
      Append(state, kNodeIdentifier, 0, s.substr(i, j - i));
      i = j;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      size_t j = i + 2;
      while (j < n && s[j] != '\r' && s[j] != '\n') ++j;
      i = j < n ? j + 1 : n;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      i = (end == std::string::npos || end >= n) ? n : end + 2;
    } else if (IsOperatorByte(c) || c == '/') {
      // The pair is tried first, or "<=" would become two tokens. Its value is 0x3C3D, both bytes
      // side by side.
      if ((c == '!' || c == '=' || c == '<' || c == '>') && i + 1 < n && s[i + 1] == '=') {
        Append(state, kNodeOperator, (static_cast<int64_t>(c) << 8) + '=', s.substr(i, 2));
        i += 2;
      } else {
        Append(state, kNodeOperator, c, std::string(1, c));
        ++i;
      }
    } else if (c == ',' || c == '(' || c == ')') {
      Append(state, kNodePunctuation, c, std::string(1, c));
      ++i;
    } else if (c == '\'') {
      std::string text;
      size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        // A backslash takes the next byte as it is: \' gives a quote and \n the letter n. As the
        // last byte it leaves the text unclosed.
        if (s[j] == '\\') {
          if (j + 1 >= n) break;
          text += s[j + 1];
          j += 2;
        } else if (s[j] == '\'') {
          closed = true;
          break;
        } else {
          text += s[j++];
        }
      }
      if (!closed) {
        state.Error = "Lexikalischer Fehler: Nicht abgeschlossene Zeichenkette";
        return 0;
      }
      Append(state, kNodeText, 0, std::move(text));
      i = j + 1;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else {
      state.Error = std::string("Lexikalischer Fehler: Ung\xFCltiges Zeichen \"") + c + "\"";
      return 0;
    }
  }
  // A source of nothing but blanks and comments is an error too.
  if (state.Tokens.empty() && state.Error.empty()) state.Error = "Lexikalischer Fehler: Kein Code gefunden.";
  return state.Error.empty() ? 1 : 0;
}

}  // namespace zv
