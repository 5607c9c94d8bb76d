// Not built yet: declared in render/font.h.
#include "render/font.h"

namespace zv {

FontObject* ReadXmlFont(FontObject* font, const uint8_t*, size_t, const std::string&) {
  return font;
}

}  // namespace zv
