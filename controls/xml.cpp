#include "controls/xml.h"

#include <expat.h>

#include <map>

#include "platform/files.h"
#include "platform/text.h"

namespace zv {

namespace {

struct Builder {
  XmlDocument* doc = nullptr;
  std::vector<XmlNode*> stack;
  // Per open element: how many children of each name it has had so far.
  std::vector<std::map<std::string, int>> seen;
};

void AddNode(Builder& b, std::unique_ptr<XmlNode> node) {
  if (b.stack.empty()) {
    if (node->Kind == kXmlElement && !b.doc->Root) b.doc->Root = std::move(node);
    return;
  }
  node->Parent = b.stack.back();
  b.stack.back()->Children.push_back(std::move(node));
}

void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** atts) {
  Builder& b = *static_cast<Builder*>(user);
  auto node = std::make_unique<XmlNode>();
  node->Name = plat::Utf8ToCp1252(name);
  for (int i = 0; atts[i]; i += 2)
    node->Attributes.emplace_back(plat::Utf8ToCp1252(atts[i]), plat::Utf8ToCp1252(atts[i + 1]));
  std::string parentPath = b.stack.empty() ? std::string() : b.stack.back()->Path;
  int n = 1;
  if (!b.seen.empty()) n = ++b.seen.back()[node->Name];
  node->Path = parentPath + "/" + node->Name + (n > 1 ? "[" + std::to_string(n) + "]" : "");
  XmlNode* raw = node.get();
  AddNode(b, std::move(node));
  b.stack.push_back(raw);
  b.seen.emplace_back();
}

void XMLCALL End(void* user, const XML_Char*) {
  Builder& b = *static_cast<Builder*>(user);
  if (!b.stack.empty()) b.stack.pop_back();
  if (!b.seen.empty()) b.seen.pop_back();
}

void XMLCALL Comment(void* user, const XML_Char* data) {
  Builder& b = *static_cast<Builder*>(user);
  auto node = std::make_unique<XmlNode>();
  node->Kind = kXmlComment;
  node->Name = plat::Utf8ToCp1252(data);
  AddNode(b, std::move(node));
}

}  // namespace

const std::string& XmlNode::Attribute(const std::string& name) const {
  static const std::string empty;
  for (const auto& [k, v] : Attributes)
    if (k == name) return v;
  return empty;
}

bool XmlNode::HasAttribute(const std::string& name) const {
  for (const auto& a : Attributes)
    if (a.first == name) return true;
  return false;
}

std::unique_ptr<XmlDocument> ParseXml(const std::string& bytes) {
  auto doc = std::make_unique<XmlDocument>();
  Builder b;
  b.doc = doc.get();
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &b);
  XML_SetElementHandler(parser, Start, End);
  XML_SetCommentHandler(parser, Comment);
  if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK) {
    doc->Status = static_cast<int32_t>(XML_GetErrorCode(parser));
    if (doc->Status == 0) doc->Status = -1;
    doc->ErrorLine = static_cast<int32_t>(XML_GetCurrentLineNumber(parser));
    doc->ErrorColumn = static_cast<int32_t>(XML_GetCurrentColumnNumber(parser)) + 1;
    const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(parser));
    doc->ErrorText = text ? text : "";
  }
  XML_ParserFree(parser);
  return doc;
}

std::unique_ptr<XmlDocument> LoadXmlFile(const std::string& path) {
  std::vector<uint8_t> data;
  if (!plat::ReadFile(path, data) || data.empty()) return nullptr;
  return ParseXml(std::string(data.begin(), data.end()));
}

}  // namespace zv
