/*
 * Turns XML bytes into a tree of nodes through expat's callbacks. ParseXml hands expat a Builder,
 * whose stack holds the chain of open elements: Start pushes, End pops, and new nodes hang under
 * the top. Nodes are owned by their parent's Children and the root by the document, so stack and
 * Parent are plain pointers. A failed parse still returns the document, with whatever was built
 * before the error, so Status must be checked before Root is used.
 */
#include "controls/xml.h"

#include <expat.h>

#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace zv {

namespace {

struct Builder {
  XmlDocument* doc = nullptr;
  XML_Parser parser = nullptr;
  std::vector<XmlNode*> stack;
  // Set once an element opens below the deepest allowed level; the parse
  // stops there and nothing more is built.
  bool tooDeep = false;
  int32_t tooDeepLine = 0, tooDeepColumn = 0;
};

// With no element open, only the first element is kept, as the root; a comment before or after the
// root is dropped here.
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
  if (b.tooDeep) return;
  const int32_t line = static_cast<int32_t>(XML_GetCurrentLineNumber(b.parser));
  const int32_t column = static_cast<int32_t>(XML_GetCurrentColumnNumber(b.parser)) + 1;
  // The stack holds the ancestors, so with 256 open the element at level 257 is refused.
  if (b.stack.size() >= static_cast<size_t>(kMaxXmlDepth)) {
    b.tooDeep = true;
    b.tooDeepLine = line;
    b.tooDeepColumn = column;
    // Expat may still deliver some callbacks after a stop, such as the end of an empty element,
    // hence the tooDeep checks in the handlers.
    XML_StopParser(b.parser, XML_FALSE);
    return;
  }
  auto node = std::make_unique<XmlNode>();
  node->Name = plat::Utf8ToCp1252(name);
  for (int i = 0; atts[i]; i += 2)
    node->Attributes.emplace_back(plat::Utf8ToCp1252(atts[i]), plat::Utf8ToCp1252(atts[i + 1]));
  node->Line = line;
  node->Column = column;
  // Taken before the move empties node; the address stays valid when Children reallocates.
  XmlNode* raw = node.get();
  AddNode(b, std::move(node));
  b.stack.push_back(raw);
}

void XMLCALL End(void* user, const XML_Char*) {
  Builder& b = *static_cast<Builder*>(user);
  if (!b.tooDeep && !b.stack.empty()) b.stack.pop_back();
}

void XMLCALL Comment(void* user, const XML_Char* data) {
  Builder& b = *static_cast<Builder*>(user);
  if (b.tooDeep) return;
  auto node = std::make_unique<XmlNode>();
  node->Kind = kXmlComment;
  node->Name = plat::Utf8ToCp1252(data);
  AddNode(b, std::move(node));
}

}  // namespace

const std::string& XmlNode::Attribute(const std::string& name) const {
  // Static because a reference is returned; HasAttribute tells an absent attribute from an empty
  // one.
  static const std::string empty;
  for (const auto& [k, v] : Attributes)
    if (k == name) return v;
  return empty;
}

std::string XmlNode::Path() const {
  std::vector<std::string> steps;
  for (const XmlNode* n = this; n; n = n->Parent) {
    // Counts same-named elements up to this one: the third Child gives "Child[3]", the first plain
    // "Child".
    int count = 1;
    if (n->Parent) {
      for (const auto& sibling : n->Parent->Children) {
        if (sibling.get() == n) break;
        if (sibling->Kind == kXmlElement && sibling->Name == n->Name) ++count;
      }
    }
    steps.push_back(count > 1 ? n->Name + "[" + std::to_string(count) + "]" : n->Name);
  }
  std::string path;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += "/" + *it;
  return path;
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
  b.parser = parser;
  XML_SetUserData(parser, &b);
  XML_SetElementHandler(parser, Start, End);
  XML_SetCommentHandler(parser, Comment);
  const bool ok = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
  if (!ok && b.tooDeep) {
    doc->Status = static_cast<int32_t>(XML_ERROR_ABORTED);
    doc->ErrorLine = b.tooDeepLine;
    doc->ErrorColumn = b.tooDeepColumn;
    doc->ErrorText = kXmlTooDeep;
  } else if (!ok) {
    doc->Status = static_cast<int32_t>(XML_GetErrorCode(parser));
    // Keeps a failure distinct from 0, which means well-formed.
    if (doc->Status == 0) doc->Status = -1;
    doc->ErrorLine = static_cast<int32_t>(XML_GetCurrentLineNumber(parser));
    // Expat counts columns from 0.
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
