#pragma once
// A small read-only XML document over expat, as the design-file loader needs
// it: elements and comments in document order, attributes by name and the
// node's path for messages. Texts are handed out in Windows-1252. Elements
// nest at most kMaxXmlDepth deep: a deeper document is not well-formed.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv {

enum XmlNodeKind : int32_t { kXmlElement = 1, kXmlComment = 2 };

// The game's own design file needs a handful of levels.
inline constexpr int32_t kMaxXmlDepth = 256;
inline constexpr char kXmlTooDeep[] = "zu tief verschachtelt";

struct XmlNode {
  int32_t Kind = kXmlElement;
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<std::unique_ptr<XmlNode>> Children;
  XmlNode* Parent = nullptr;
  int32_t Line = 0;    // where the element's tag begins
  int32_t Column = 0;  // 1-based

  // "/Root/Child[2]/Leaf", built when asked: only messages need it.
  std::string Path() const;

  // The attribute's text, "" when absent.
  const std::string& Attribute(const std::string& name) const;
  bool HasAttribute(const std::string& name) const;
};

struct XmlDocument {
  int32_t Status = 0;  // 0 well-formed
  int32_t ErrorLine = 0;
  int32_t ErrorColumn = 0;  // 1-based
  std::string ErrorText;
  std::unique_ptr<XmlNode> Root;
};

// Null when the file is missing, empty or unreadable.
std::unique_ptr<XmlDocument> LoadXmlFile(const std::string& path);
// Parses a document held in memory (never null).
std::unique_ptr<XmlDocument> ParseXml(const std::string& bytes);

}  // namespace zv
