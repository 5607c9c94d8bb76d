// The design file: its resources (pictures, typefaces, sounds) and the control
// types built from its ControlType elements. The first failure ends the load
// and becomes its result; the caller decides what follows.
#include <optional>
#include <string>

#include "controls/controls.h"
#include "controls/layer.h"
#include "controls/xml.h"
#include "platform/sound.h"
#include "render/font.h"
#include "render/sprite.h"
#include "script/host.h"
#include "script/registry.h"
#include "script/value.h"
#include "shell/base/assets.h"

namespace zv {

namespace {

// The part of a path after its last "/" or "\".
std::string FileNamePart(const std::string& path) {
  // Both separators count, so "a/b\c.png" gives "c.png". A path that ends in a separator gives an
  // empty name, since substr may start exactly at the end.
  size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

// A failure deep in the load, carried up to LoadDesignFile with its text.
struct DesignRefusal {
  std::string Text;
};

// LoadDesignFile holds the matching catch. The loader functions below let the refusal pass through
// them, so whatever they have built must already have an owner when they call this.
[[noreturn]] void Refuse(const std::string& text) { throw DesignRefusal{text}; }

// A fault of the file itself, worded like the XML parser's own.
[[noreturn]] void DesignSyntaxFailure(int32_t line, int32_t column, const std::string& text) {
  Refuse("Designdatei '" + ControlLayer.DesignFileName + "' enth\xE4lt einen XML-Syntax-Fehler:\n" +
                       "  Position " + std::to_string(line) + ", " + std::to_string(column) + " : " + text +
                       "\n");
}

[[noreturn]] void ResourceFailure(const XmlNode& node, const char* what, const std::string& file) {
  Refuse("Pfad: " + node.Path() + ".File\n" + what + " '" + FileNamePart(file) +
                       "' konnte nicht geladen werden!");
}

// Bounds TypefaceIdTable, which is resized to ID + 1 entries: the highest accepted ID leaves a
// table of 65536.
constexpr int32_t kMaxTypefaceId = 0xFFFF;
// The design's pictures together, decoded: a file that names one picture in
// many ways, or many large ones, ends with the Graphic that passes it.
constexpr int64_t kMaxDesignPictureBytes = int64_t{512} << 20;

// The object a File text stands for: the one cached under that text, else
// the one loaded from the same file under another spelling, else a new load
// of path (0 when that fails). The text is cached either way.
template <typename Load>
int32_t LoadOnce(std::unordered_map<std::string, int32_t>& byText, std::map<plat::FileIdentity, int32_t>& byFile,
                 const std::string& file, const std::string& path, Load load) {
  // The text is tried first because it needs no access to the file. Two spellings of one file meet
  // one step later: the second misses here, is found by its identity and gets the first one's
  // number.
  auto cached = byText.find(file);
  if (cached != byText.end()) return cached->second;
  // An empty File would leave path as the bare directory. The 0 makes the caller report the
  // resource as failed.
  if (file.empty()) return 0;
  plat::FileIdentity identity;
  const bool identified = plat::IdentifyFile(path, identity);
  auto same = identified ? byFile.find(identity) : byFile.end();
  // A file that could not be identified has end() here and is therefore loaded; from then on it is
  // found by its text alone.
  int32_t number = same != byFile.end() ? same->second : load(path);
  if (number == 0) return 0;
  // When the number came from byFile, emplace finds the key taken and changes nothing.
  if (identified) byFile.emplace(identity, number);
  byText.emplace(file, number);
  return number;
}

// A picture as a sprite, counted against the design's pixel budget by its
// own size (what it takes decoded, whether or not the pixels stay).
int32_t LoadDesignPicture(const std::string& path) {
  SpriteObject* loaded = LoadGraphicFile(-1, path);
  if (!loaded) return 0;
  // The first frame's image size stands for the whole picture in the budget.
  const SpriteFrame& frame = loaded->frames[0];
  // The widening comes before the multiplication so that large sizes do not overflow 32 bits. At 4
  // bytes a pixel, 8192 x 8192 counts 268435456 bytes: two such pictures fill the budget exactly
  // and a third is refused.
  const int64_t bytes = int64_t{frame.imageWidth} * frame.imageHeight * 4;
  // The size is known only after loading, so a picture over the limit has to be freed again. The 0
  // keeps it out of LoadOnce's caches and becomes a ResourceFailure.
  if (ControlLayer.PictureBytes + bytes > kMaxDesignPictureBytes) {
    FreeSprite(loaded->number);
    return 0;
  }
  // LoadOnce calls this function just for new loads, so a picture that several Graphic elements
  // share is charged once.
  ControlLayer.PictureBytes += bytes;
  return loaded->number;
}

// Expressions work on the variables of the scope they are compiled in, not on their own. That lets
// the drawing step evaluate them on the memory of each single control.
constexpr int32_t kExpressionFlags = kShareParentMap | kShareParentMemory;
// Declarations run once while they compile and are then released. CompileDeclarations therefore
// tests the returned pointer for null and does not keep it.
constexpr int32_t kDeclarationFlags = kShareParentMap | kShareParentMemory | kRunOnCompile | kFreeAfterRun;

// A declaration list compiled into a type's scope. Texts that are present but
// do not compile are design errors like any other expression; an absent one
// declares nothing.
void CompileDeclarations(const XmlNode& node, const std::string& attribute, const std::string& text,
                         ScriptRecord* scope) {
  if (text.empty()) return;
  if (!CompileScript(-1, text, kDeclarationFlags, scope))
    Refuse("!Scriptfehler!\nPfad: " + node.Path() + "." + attribute + "\nFehler: " + GetLastScriptError());
}

// The script returned here becomes the type's Scope, the parent of its declarations and
// expressions. A type without Parameters still needs one, hence the stand-alone "0".
ScriptRecord* CompileScope(const XmlNode& node, int32_t flags, ScriptRecord* parent) {
  const std::string& text = node.Attribute("Parameters");
  if (text.empty()) return CompileScript(-1, "0", flags, parent);
  ScriptRecord* scope = CompileScript(-1, text, flags, parent);
  if (!scope)
    Refuse("!Scriptfehler!\nPfad: " + node.Path() + ".Parameters\nFehler: " + GetLastScriptError());
  return scope;
}

// The map keeps ownership; the result is a plain pointer, null for an unknown name. Using find
// instead of [] keeps a misspelt name from adding an empty entry. The object sits behind a smart
// pointer, so the result stays valid when the map grows.
template <typename Map>
auto* Lookup(Map& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

// Names are resolved at once against what the type holds so far. A Design or Effect has to stand
// before the element that refers to it, otherwise the binding gets null.
void ReadStateBinding(const XmlNode& node, ControlType& type, EventBinding& binding) {
  binding = EventBinding();
  binding.DesignRef = Lookup(type.Designs, XmlAttributeText(node, "Design", ""));
  binding.Effect = Lookup(type.Effects, XmlAttributeText(node, "Effect", ""));
}

void ReadDesignItem(const XmlNode& node, DesignItem& item, ScriptRecord* scope) {
  const int32_t flags = kExpressionFlags;
  // A missing attribute has its default text compiled like a written one, so the drawing step
  // finds a script in these fields and needs no null test.
  auto compile = [&](const char* name, const std::string& def, int32_t want) {
    return XmlAttributeScript(node, name, def, flags | want, scope);
  };
  // Here absence has to stay visible: null tells the drawing step to skip the expression instead
  // of evaluating a default.
  auto optional = [&](const char* name, int32_t want) -> ScriptRecord* {
    if (node.Attribute(name).empty()) return nullptr;
    return compile(name, "", want);
  };
  // One source is chosen in the order Graphic, Typeface, Sprite3D. An item that names both a
  // Graphic and a Typeface is a graphic, even if that graphic is unknown.
  const std::string graphic = XmlAttributeText(node, "Graphic", "");
  const std::string typeface = XmlAttributeText(node, "Typeface", "");
  const GraphicResource* own = nullptr;
  if (!graphic.empty()) {
    item.Kind = kItemGraphic;
    item.Graphic = Lookup(ControlLayer.GraphicResources, graphic);
    // An unknown name does not end the load. The item keeps its kind and its scripts, but without
    // a source StepItem passes over it.
    item.HasSource = item.Graphic != nullptr;
    own = item.Graphic;
  } else if (!typeface.empty()) {
    item.Kind = kItemTypeface;
    item.Typeface = Lookup(ControlLayer.TypefaceResources, typeface);
    item.HasSource = item.Typeface != nullptr;
  } else if (!node.Attribute("Sprite3D").empty()) {
    item.Kind = kItemSprite3D;
    item.Quad = compile("Sprite3D", "0", kWantInteger);
    item.HasSource = true;
  }
  item.Condition = optional("Condition", kWantInteger);
  item.Begin = optional("Begin", 0);
  item.Iteration = optional("Iteration", 0);
  item.X = compile("X", "0", kWantInteger);
  item.Y = compile("Y", "0", kWantInteger);
  item.Width = compile("Width", "-1", kWantInteger);
  item.Height = compile("Height", "-1", kWantInteger);
  // One of the four attributes is enough to switch to clipping; the others then take their
  // defaults. For a graphic of 64 x 32 at 0, 0, ClipX="16" alone gives a clip of 64 x 32 at 16, 0.
  const bool clip = !node.Attribute("ClipWidth").empty() || !node.Attribute("ClipHeight").empty() ||
                    !node.Attribute("ClipX").empty() || !node.Attribute("ClipY").empty();
  if (clip) {
    // Without a graphic of its own the clip defaults to 0.
    item.Flags |= kClipSet;
    // These four fields have two uses. With kClipSet they hold integer scripts for the clip
    // rectangle, otherwise float scripts for alignment, size and slant, so kClipSet must be tested
    // before they are read as a clip.
    item.ClipWidthOrAlignH = compile("ClipWidth", IntegerToText(own ? own->Width : 0), kWantInteger);
    item.ClipHeightOrAlignV = compile("ClipHeight", IntegerToText(own ? own->Height : 0), kWantInteger);
    item.ClipXOrItalic = compile("ClipX", IntegerToText(own ? own->X : 0), kWantInteger);
    item.ClipYOrSize = compile("ClipY", IntegerToText(own ? own->Y : 0), kWantInteger);
  } else {
    item.ClipWidthOrAlignH = compile("AlignH", "0.0", kWantFloat);
    item.ClipHeightOrAlignV = compile("AlignV", "0.0", kWantFloat);
    item.ClipYOrSize = compile("Size", "-65535.0", kWantFloat);
    item.ClipXOrItalic = compile("Italic", "-65535.0", kWantFloat);
  }
  item.Transparency = compile("Transparency", "255", kWantInteger);
  item.Color = compile("Color", "-65535", kWantInteger);
  item.Text = compile("Text", "''", kWantString);
  item.LetterSpace = compile("LetterSpace", "0.0", kWantFloat);
}

void ReadEffect(const XmlNode& node, EffectRecord& effect, ScriptRecord* scope) {
  // The record is emptied in place, so a second Effect of the same name replaces the first while
  // bindings that already point to it stay valid.
  effect = EffectRecord();
  for (const auto& child : node.Children) {
    if (child->Kind != kXmlElement) continue;
    if (child->Name == "Function") {
      FunctionStep step;
      step.Term = XmlAttributeScript(*child, "Term", "0", kExpressionFlags, scope);
      // Unlike Term, the length is a plain number read at load time, not an expression.
      step.Length = XmlAttributeInt(*child, "Length", 0);
      effect.Functions.push_back(step);
    } else if (child->Name == "Change") {
      effect.Changes.push_back(XmlAttributeScript(*child, "Term", "0", kExpressionFlags, scope));
    } else if (child->Name == "Sound") {
      const SoundResource* res = Lookup(ControlLayer.SoundResources, XmlAttributeText(*child, "Sound", ""));
      EffectSound s;
      // An unknown sound stays in the list with number 0 and a default volume of 0; it does not
      // end the load.
      s.Sound = res ? res->Sound : 0;
      // The resource's volume is turned into text so that it can serve as the default script: a
      // volume of 80 compiles as "80".
      s.Volume = XmlAttributeScript(*child, "Volume", IntegerToText(res ? res->Volume : 0),
                                    kExpressionFlags | kWantInteger, scope);
      effect.Sounds.push_back(s);
    }
  }
}

void ReadEventArea(const XmlNode& node, ControlType& type) {
  ScriptRecord* scope = type.Scope;
  int32_t index;
  // The first EventArea element fills the record the list already has; each further one is
  // appended. This relies on a new ControlType having at least one entry.
  if (!type.EventAreas[0].Used) {
    index = 0;
  } else {
    type.EventAreas.emplace_back();
    index = static_cast<int32_t>(type.EventAreas.size()) - 1;
  }
  // Taken after the append, because growing the vector may move its records and would leave an
  // earlier reference dangling.
  EventAreaRecord& area = type.EventAreas[static_cast<size_t>(index)];
  area.Used = 1;
  const int32_t want = kExpressionFlags | kWantInteger;
  // Without a rectangle of its own the area starts at -32768 and is 65535 wide and high, so it
  // reaches far beyond the control on all sides.
  area.X = XmlAttributeScript(node, "X", "-$8000", want, scope);
  area.Y = XmlAttributeScript(node, "Y", "-$8000", want, scope);
  area.Width = XmlAttributeScript(node, "Width", "$FFFF", want, scope);
  area.Height = XmlAttributeScript(node, "Height", "$FFFF", want, scope);
  for (const auto& child : node.Children) {
    if (child->Kind != kXmlElement) continue;
    auto b = std::make_unique<EventBinding>();
    // The binding's kind comes from the Type attribute; the child's element name is not looked at.
    // An unknown Type gives flag 0.
    auto flag = ControlLayer.EventFlagMap.find(XmlAttributeText(*child, "Type", ""));
    b->EventFlag = flag == ControlLayer.EventFlagMap.end() ? 0 : flag->second;
    b->Name = XmlAttributeText(*child, "Name", "");
    if (!child->Attribute("Condition").empty())
      b->Condition = XmlAttributeScript(*child, "Condition", "", want, scope);
    b->DesignRef = Lookup(type.Designs, XmlAttributeText(*child, "Design", ""));
    b->Effect = Lookup(type.Effects, XmlAttributeText(*child, "Effect", ""));
    // The area is noted by index, which stays right when a later EventArea makes the vector move
    // its records.
    b->AreaIndex = index;
    area.Bindings.push_back(std::move(b));
  }
}

}  // namespace

// The record lives on the heap behind a reference, so static destruction at exit does not take it
// away from code that still runs then.
ControlLayerRecord& ControlLayer = *new ControlLayerRecord();

// A missing and an empty attribute are treated alike here and in the three readers below: Size=""
// gives the default, Size="0" gives 0.
float XmlAttributeFloat(const XmlNode& node, const std::string& name, float def) {
  const std::string& t = node.Attribute(name);
  return t.empty() ? def : TextToFloat(t);
}

int32_t XmlAttributeInt(const XmlNode& node, const std::string& name, int32_t def) {
  const std::string& t = node.Attribute(name);
  return t.empty() ? def : TextToInteger(t);
}

std::string XmlAttributeText(const XmlNode& node, const std::string& name, const std::string& def) {
  const std::string& t = node.Attribute(name);
  return t.empty() ? def : t;
}

// Does not return null: text that fails to compile ends the load with the node's path and
// attribute name. The parent may be a scope or, as for the Resources variables, -1.
ScriptRecord* XmlAttributeScript(const XmlNode& node, const std::string& name, const std::string& def,
                                 int32_t flags, ScriptRef parent) {
  const std::string& t = node.Attribute(name);
  ScriptRecord* script = CompileScript(-1, t.empty() ? def : t, flags, parent);
  if (!script)
    Refuse("!Scriptfehler!\nPfad: " + node.Path() + "." + name + "\nFehler: " + GetLastScriptError());
  return script;
}

void LoadDesignResources(const XmlNode& node, const std::string& folder) {
  std::string directory = XmlAttributeText(node, "Directory", "");
  // Leading backslashes are dropped so that the directory stays below the design file's folder:
  // with folder "data/", the directory "\gfx" gives "data/gfx\". A directory of nothing but
  // backslashes counts as empty.
  size_t lead = directory.find_first_not_of('\\');
  directory = lead == std::string::npos ? std::string() : directory.substr(lead);
  std::string dir = folder + directory;
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  // These variables go to the main script's map and memory, not to a type. Since all Resources are
  // read before the control types, the types' scripts can already use them.
  XmlAttributeScript(node, "Variables", "0", kShareMainMap | kShareMainMemory | kRunOnCompile | kFreeAfterRun, -1);

  ControlLayerRecord& L = ControlLayer;
  for (const auto& childPtr : node.Children) {
    const XmlNode& child = *childPtr;
    if (child.Kind != kXmlElement) continue;
    const std::string file = XmlAttributeText(child, "File", "");
    const std::string name = XmlAttributeText(child, "Name", "");
    if (child.Name == "Graphic") {
      const int32_t picture = LoadOnce(L.GraphicFileCache, L.GraphicFiles, file, dir + file, LoadDesignPicture);
      if (!picture) ResourceFailure(child, "Grafik", file);
      // When a name comes again, the existing GraphicResource is refilled instead of replaced,
      // because design items keep plain pointers to it. Its old sprite is freed first, as the
      // reset below forgets the number.
      auto& slot = L.GraphicResources[name];
      if (!slot) slot = std::make_unique<GraphicResource>();
      GraphicResource& g = *slot;
      if (g.Sprite) FreeSprite(g.Sprite);
      g = GraphicResource();
      // Each Graphic gets its own clone. Clip, borders and colour are set on the sprite itself, so
      // two names for one file would otherwise overwrite each other's settings, and those of the
      // cached picture.
      SpriteObject* clone = CloneSprite(picture, -1);
      if (!clone) ResourceFailure(child, "Grafik", file);
      g.Sprite = clone->number;
      SetSpriteOrigin(g.Sprite, 0, 0);
      g.X = XmlAttributeInt(child, "X", 0);
      g.Y = XmlAttributeInt(child, "Y", 0);
      // Width and height default to the whole first frame of the cached picture.
      g.Width = XmlAttributeInt(child, "Width", GetSpriteFrameWidth(picture, 0));
      g.Height = XmlAttributeInt(child, "Height", GetSpriteFrameHeight(picture, 0));
      // StepGraphic notes the same four values as the clip to restore after an item has used its
      // own, so sprite and resource must agree on them.
      SetSpriteClip(g.Sprite, static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Width),
                    static_cast<float>(g.Height), 0);
      SetSpriteBorders(g.Sprite, static_cast<float>(XmlAttributeInt(child, "Top", 0)),
                       static_cast<float>(XmlAttributeInt(child, "Right", 0)),
                       static_cast<float>(XmlAttributeInt(child, "Bottom", 0)),
                       static_cast<float>(XmlAttributeInt(child, "Left", 0)), 0);
      g.Color = XmlAttributeInt(child, "Color", 0xFFFFFF);
      SetSpriteColour(g.Sprite, g.Color, 0);
      g.Transparency = XmlAttributeInt(child, "Transparency", 255);
    } else if (child.Name == "Typeface") {
      const int32_t font = LoadOnce(L.FontFileCache, L.FontFiles, file, dir + file, [](const std::string& path) {
        FontObject* loaded = LoadFontFile(-1, path);
        return loaded ? loaded->number : 0;
      });
      if (!font) ResourceFailure(child, "Schrift", file);
      auto& slot = L.TypefaceResources[name];
      if (!slot) slot = std::make_unique<TypefaceResource>();
      TypefaceResource* t = slot.get();
      const std::string& idText = child.Attribute("ID");
      if (!idText.empty()) {
        // The table is indexed by ID: a large one would take its size.
        const int32_t id = TextToInteger(idText);
        // The message literals are split because a hex escape takes in all hex digits that follow;
        // the "e" of "erhalb" would otherwise become part of \xDF.
        if (id < 0 || id > kMaxTypefaceId)
          DesignSyntaxFailure(child.Line, child.Column, "Typeface-ID au\xDF" "erhalb 0\x96" "65535");
        // ID 5 on an empty table makes six entries. If two typefaces give the same ID, the later
        // one takes the entry.
        if (static_cast<size_t>(id) >= L.TypefaceIdTable.size()) L.TypefaceIdTable.resize(static_cast<size_t>(id) + 1);
        L.TypefaceIdTable[static_cast<size_t>(id)] = t;
      }
      if (t->Font) FreeFont(t->Font);
      // As with graphics, the cached font stays untouched and colour, size and slant belong to the
      // clone of this name.
      FontObject* clone = CloneFont(font, -1);
      if (!clone) ResourceFailure(child, "Schrift", file);
      t->Font = clone->number;
      SetFontColour(t->Font, XmlAttributeInt(child, "Color", 0xFFFFFF));
      SetFontSize(t->Font, XmlAttributeFloat(child, "Size", 1.0f), 1);
      SetFontRotation(t->Font, XmlAttributeFloat(child, "Rotation", 0.0f), 0, 0);
      SetFontBendRadius(t->Font, XmlAttributeFloat(child, "BendRadius", 0.0f));
      SetFontTransparency(t->Font, XmlAttributeInt(child, "Transparency", 255));
      SetFontItalic(t->Font, XmlAttributeFloat(child, "Italic", 0.0f));
    } else if (child.Name == "Sound") {
      const int32_t sound = LoadOnce(L.SoundFileCache, L.SoundFiles, file, dir + file,
                                     [](const std::string& path) { return plat::LoadSoundFile(-1, path); });
      if (!sound) ResourceFailure(child, "Sound", file);
      auto& slot = L.SoundResources[name];
      if (!slot) slot = std::make_unique<SoundResource>();
      // Sounds are not cloned: names for the same file share one sound number and differ just in
      // their volume.
      slot->Sound = sound;
      slot->Volume = XmlAttributeInt(child, "Volume", 100);
    }
  }
}

ControlType* ParseControlType(const XmlNode& node, ControlType* parent) {
  auto fresh = std::make_unique<ControlType>();
  ControlType* type = fresh.get();
  if (!parent) {
    auto& slot = ControlLayer.ControlTypes[XmlAttributeText(node, "Name", "")];
    // A redefined type is set aside, not destroyed, because existing controls point to their type
    // and go on using its scripts.
    if (slot) ControlLayer.RetiredTypes.push_back(std::move(slot));
    // The layer owns the type before anything is compiled, so a refusal further down leaks
    // nothing. The raw pointer stays good, as moving the smart pointer does not move the object.
    slot = std::move(fresh);
    type->Scope = CompileScope(node, kRunOnCompile, nullptr);
    // The built-in variables are declared ahead of the file's own, and the slot is looked up after
    // both, since the index exists once the name is declared.
    CompileDeclarations(node, "Variables", "Disable.i, Time.f", type->Scope);
    CompileDeclarations(node, "Variables", node.Attribute("Variables"), type->Scope);
    type->TimeSlot = GetVariableIndex(type->Scope, "Time", nullptr);
  } else {
    // An item template has no entry by name; this list owns it and the parent type merely points
    // to it.
    ControlLayer.ItemTemplates.push_back(std::move(fresh));
    type->Scope = CompileScope(node, kRunOnCompile | kLinkParentMap, parent->Scope);
    CompileDeclarations(node, "Variables", "Time.f, Item.i", type->Scope);
    CompileDeclarations(node, "Variables", node.Attribute("Variables"), type->Scope);
    type->TimeSlot = GetVariableIndex(type->Scope, "Time", nullptr);
    // StepHolder writes each item's position into this slot before it runs the item's scripts.
    type->ItemSlot = GetVariableIndex(type->Scope, "Item", nullptr);
  }
  ScriptRecord* scope = type->Scope;

  // Children are handled in file order, and elements with other names are passed over.
  for (const auto& childPtr : node.Children) {
    const XmlNode& child = *childPtr;
    if (child.Kind != kXmlElement) continue;
    const std::string& n = child.Name;
    if (n == "Content") {
      auto kind = ControlLayer.ContentTypeMap.find(XmlAttributeText(child, "Type", ""));
      type->ContentKind = kind == ControlLayer.ContentTypeMap.end() ? 0 : kind->second;
      if (type->ContentKind == 1) {
        type->ContentX = XmlAttributeScript(child, "X", "0", kExpressionFlags | kWantInteger, scope);
        type->ContentY = XmlAttributeScript(child, "Y", "0", kExpressionFlags | kWantInteger, scope);
      } else if (type->ContentKind == 2) {
        // The Content element is itself read as a type, with this one as parent, so an item may
        // have its own designs, event areas and even further items.
        type->ItemTemplate = ParseControlType(child, type);
      }
    } else if (n == "Evaluate") {
      type->Evaluate = XmlAttributeScript(child, "Term", "0", kExpressionFlags, scope);
    } else if (n == "Condition") {
      type->Condition = XmlAttributeScript(child, "Term", "0", kExpressionFlags | kWantInteger, scope);
    } else if (n == "Design") {
      auto& slot = type->Designs[XmlAttributeText(child, "Name", "")];
      if (!slot) slot = std::make_unique<Design>();
      // Emptied in place like an effect: bindings made earlier keep pointing to the design and see
      // its new items.
      slot->clear();
      for (const auto& itemNode : child.Children) {
        if (itemNode->Kind != kXmlElement) continue;
        slot->emplace_back();
        ReadDesignItem(*itemNode, slot->back(), scope);
      }
    } else if (n == "Effect") {
      auto& slot = type->Effects[XmlAttributeText(child, "Name", "")];
      if (!slot) slot = std::make_unique<EffectRecord>();
      ReadEffect(child, *slot, scope);
    } else if (n == "EventArea") {
      ReadEventArea(child, *type);
    } else if (n == "Visible") {
      ReadStateBinding(child, *type, type->Visible);
    } else if (n == "Disable") {
      ReadStateBinding(child, *type, type->Disable);
    } else if (n == "Enable") {
      ReadStateBinding(child, *type, type->Enable);
    } else if (n == "Active") {
      ReadStateBinding(child, *type, type->Active);
    }
  }
  return type;
}

std::optional<std::string> LoadDesignFile(const std::string& path) {
  // The start-up registers the host earlier; a loader run on its own must
  // still find the control built-ins.
  if (!CurrentScriptHost()) RegisterHostBuiltins(ControlScriptHost());
  std::unique_ptr<XmlDocument> doc = LoadXmlFile(path);
  ControlLayerRecord& L = ControlLayer;
  // The root holder, Pi and the name tables are set up before the document is checked, so they are
  // there even when the load fails.
  L.ChildHolders.push_back(std::make_unique<ControlHolder>());
  L.RootHolder = L.ChildHolders.back().get();
  L.ParentStack.push_back(L.RootHolder);
  SetFloatVariable(-1, "Pi", 3.1415927f, nullptr);
  // MouseUp and MouseClick share the value 32, so a binding under either name reacts to the same
  // event.
  L.EventFlagMap = {{"MouseWheel", 1}, {"MouseEnter", 2},  {"MouseLeave", 4},
                  {"MouseMove", 8},  {"MouseDown", 16},  {"MouseUp", 32},
                  {"MouseClick", 32}, {"MouseDoubleClick", 64}, {"MousePush", 128}};
  L.ContentTypeMap = {{"Controls", 1}, {"Items", 2}};
  // Set before the first possible failure, because the messages quote it.
  L.DesignFileName = FileNamePart(path);
  if (!doc) return "Designdatei '" + L.DesignFileName + "' konnte nicht geladen werden!";
  try {
    if (doc->Status != 0) DesignSyntaxFailure(doc->ErrorLine, doc->ErrorColumn, doc->ErrorText);
    // The folder keeps its separator: "design/main.xml" gives "design/", and a bare file name
    // gives an empty folder.
    size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (doc->Root) {
      // Two passes over the same children: items look up their pictures and typefaces while they
      // are read, so the resources must be complete first, wherever they stand in the file.
      for (const auto& child : doc->Root->Children)
        if (child->Kind == kXmlElement && child->Name == "Resources") LoadDesignResources(*child, folder);
      for (const auto& child : doc->Root->Children)
        if (child->Kind == kXmlElement && child->Name == "ControlType") ParseControlType(*child, nullptr);
    }
  } catch (const DesignRefusal& refusal) {
    return refusal.Text;
  }
  return std::nullopt;
}

}  // namespace zv
