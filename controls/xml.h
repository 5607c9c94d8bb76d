#pragma once
// A small read-only XML document over expat, as the design-file loader needs
// it: elements and comments in document order, attributes by name and the
// node's path for messages. Texts are handed out in Windows-1252.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv {

enum XmlNodeKind : int32_t { kXmlElement = 1, kXmlComment = 2 };

struct XmlNode {
  int32_t Kind = kXmlElement;
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<std::unique_ptr<XmlNode>> Children;
  XmlNode* Parent = nullptr;
  std::string Path;  // "/Root/Child[2]/Leaf"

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
