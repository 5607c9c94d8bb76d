// Fonts written as XML documents: the glyph picture beside the font file,
// glyphs and kerning pairs as elements of the root.
#include <expat.h>

#include <cstring>
#include <string>

#include "platform/gfx.h"
#include "platform/prefs.h"
#include "render/font.h"

namespace zv {

namespace {

struct XmlFontReader {
  FontObject* font = nullptr;
  std::string folder;
  int depth = 0;
  // The root child being read: a Character with a valid index, or nothing.
  bool inCharacter = false;
  int32_t index = 0;
  bool haveSource = false, haveOutlay = false;
  int32_t source[4] = {0, 0, 0, 0};
  int32_t outlay[4] = {0, 0, 0, 0};
};

const char* Attribute(const XML_Char** atts, const char* name) {
  for (int i = 0; atts[i]; i += 2)
    if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
  return nullptr;
}

int32_t Number(const XML_Char** atts, const char* name) {
  const char* v = Attribute(atts, name);
  return v ? static_cast<int32_t>(static_cast<uint32_t>(plat::ParseInteger64(v))) : 0;
}

void ReadBox(const XML_Char** atts, int32_t out[4]) {
  out[0] = Number(atts, "X");
  out[1] = Number(atts, "Y");
  out[2] = Number(atts, "Width");
  out[3] = Number(atts, "Height");
}

void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** atts) {
  XmlFontReader& r = *static_cast<XmlFontReader*>(user);
  ++r.depth;
  FontData* fd = r.font->data;
  if (r.depth == 1) {
    const char* image = Attribute(atts, "Image");
    const std::string path = r.folder + (image ? image : "");
    const plat::TextureId tex = plat::LoadTextureFile(path);
    if (tex) {
      fd->texture = tex;
      fd->quad = plat::CreateQuad(tex);
    }
    return;
  }
  if (r.depth == 2) {
    r.inCharacter = false;
    if (std::strcmp(name, "KerningPair") == 0) {
      AddKerningPair(r.font->number, Number(atts, "Left"), Number(atts, "Right"),
                     Number(atts, "Amount"));
    } else if (std::strcmp(name, "Character") == 0) {
      r.index = Number(atts, "Index");
      r.inCharacter = r.index >= 0 && r.index <= 255;
      r.haveSource = r.haveOutlay = false;
      for (int i = 0; i < 4; ++i) r.source[i] = r.outlay[i] = 0;
    }
    return;
  }
  if (r.depth == 3 && r.inCharacter) {
    if (!r.haveSource && std::strcmp(name, "Source") == 0) {
      ReadBox(atts, r.source);
      r.haveSource = true;
    } else if (!r.haveOutlay && std::strcmp(name, "Outlay") == 0) {
      ReadBox(atts, r.outlay);
      r.haveOutlay = true;
    }
  }
}

void XMLCALL End(void* user, const XML_Char*) {
  XmlFontReader& r = *static_cast<XmlFontReader*>(user);
  // A Character counts once it is complete: one cut off in the middle of
  // the file is not taken.
  if (r.depth == 2 && r.inCharacter) {
    FontData* fd = r.font->data;
    GlyphRecord& g = fd->glyphList.emplace_back();
    g = GlyphRecord{r.index,     r.outlay[0], r.outlay[1], r.outlay[2], r.outlay[3],
                    r.source[0], r.source[1], r.source[2], r.source[3]};
    fd->glyphs[static_cast<size_t>(r.index)] = &g;
    r.inCharacter = false;
  }
  --r.depth;
}

}  // namespace

FontObject* ReadXmlFont(FontObject* font, const uint8_t* data, size_t size,
                        const std::string& folder) {
  if (!font || !font->data) return font;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (!parser) return nullptr;
  XmlFontReader reader;
  reader.font = font;
  reader.folder = folder;
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, Start, End);
  // One unfinished piece: a cut-off document is no error, and a syntax
  // error only ends the reading where it stands.
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t left = data ? size : 0;
  while (left > 0) {
    const int piece = left > (1u << 30) ? (1 << 30) : static_cast<int>(left);
    if (XML_Parse(parser, bytes, piece, 0) != XML_STATUS_OK) break;
    bytes += piece;
    left -= static_cast<size_t>(piece);
  }
  XML_ParserFree(parser);
  return font;
}

}  // namespace zv
