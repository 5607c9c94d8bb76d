#pragma once
// The control layer's records: resources of the design file, control types,
// live controls and their holders, and the per-frame input state.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/numbered_table.h"
#include "script/engine.h"

namespace zv {

struct XmlNode;

struct GraphicResource {
  int32_t Sprite = 0;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  int32_t Color = 0;
  int32_t Transparency = 0;
};

struct TypefaceResource {
  int32_t Font = 0;
};

struct SoundResource {
  int32_t Sound = 0;
  int32_t Volume = 0;
};

enum DesignItemKind : int32_t { kItemGraphic = 0, kItemTypeface = 1, kItemSprite3D = 2 };
inline constexpr int32_t kClipSet = 1;

struct DesignItem {
  int32_t Kind = kItemGraphic;
  GraphicResource* Graphic = nullptr;    // Kind 0 (null: undeclared name)
  TypefaceResource* Typeface = nullptr;  // Kind 1
  ScriptRecord* Quad = nullptr;          // Kind 2
  bool HasSource = false;
  ScriptRecord* Begin = nullptr;
  ScriptRecord* Condition = nullptr;
  ScriptRecord* Iteration = nullptr;
  int32_t Flags = 0;
  ScriptRecord *X = nullptr, *Y = nullptr, *Width = nullptr, *Height = nullptr;
  // Clip rectangle (kClipSet) or the text's alignment, slant and size.
  ScriptRecord *ClipWidthOrAlignH = nullptr, *ClipHeightOrAlignV = nullptr;
  ScriptRecord *ClipXOrItalic = nullptr, *ClipYOrSize = nullptr;
  ScriptRecord *Color = nullptr, *Transparency = nullptr, *Text = nullptr, *LetterSpace = nullptr;
};

using Design = std::vector<DesignItem>;

struct FunctionStep {
  int32_t Length = 0;
  ScriptRecord* Term = nullptr;
};

struct EffectSound {
  int32_t Sound = 0;
  ScriptRecord* Volume = nullptr;
};

struct EffectRecord {
  std::vector<FunctionStep> Functions;
  std::vector<ScriptRecord*> Changes;
  std::vector<EffectSound> Sounds;
};

struct EventBinding {
  Design* DesignRef = nullptr;
  EffectRecord* Effect = nullptr;
  std::string Name;
  int32_t EventFlag = 0;
  int32_t AreaIndex = 0;
  ScriptRecord* Condition = nullptr;
};

struct EventAreaRecord {
  int32_t Used = 0;
  ScriptRecord *X = nullptr, *Y = nullptr, *Width = nullptr, *Height = nullptr;
  std::vector<std::unique_ptr<EventBinding>> Bindings;
};

struct ControlType {
  ScriptRecord* Scope = nullptr;
  ScriptRecord* Evaluate = nullptr;
  ScriptRecord* Condition = nullptr;
  int32_t TimeSlot = 0;
  int32_t ItemSlot = 0;
  int32_t ContentKind = 0;
  ControlType* ItemTemplate = nullptr;
  ScriptRecord* ContentX = nullptr;
  ScriptRecord* ContentY = nullptr;
  // Designs and effects stay put in their maps: bindings refer to them.
  std::unordered_map<std::string, std::unique_ptr<Design>> Designs;
  std::unordered_map<std::string, std::unique_ptr<EffectRecord>> Effects;
  std::vector<EventAreaRecord> EventAreas = std::vector<EventAreaRecord>(1);
  EventBinding Visible, Disable, Enable, Active;
};

struct ControlHolder;

struct ControlInstance {
  ControlHolder* ParentHolder = nullptr;
  ControlHolder* ChildHolder = nullptr;
  ControlHolder* ItemHolder = nullptr;
  int32_t Number = 0;
  ControlType* Type = nullptr;
  VariableMemory* Memory = nullptr;
  // Keeps the memory alive for as long as the control, whatever the engine does.
  std::shared_ptr<VariableMemory> MemoryHold;
  Design* CurrentDesign = nullptr;
  EffectRecord* RunningEffect = nullptr;
  std::vector<int32_t> AreaWords;
  int32_t EffectStart = 0;
  int32_t OwnDisabled = 0;
  int32_t State = 0;
};

struct ControlHolder {
  std::list<std::unique_ptr<ControlInstance>> Controls;
};

struct ControlEventEntry {
  ControlInstance* Control = nullptr;
  const EventBinding* Binding = nullptr;
  int32_t Number = 0;
};

struct ControlLayerRecord {
  // Type texts of the design file's event bindings and Content elements;
  // filled by LoadDesignFile.
  std::map<std::string, int32_t> EventFlagMap;
  std::map<std::string, int32_t> ContentTypeMap;
  // The design file being loaded, for its syntax-error texts.
  std::string DesignFileName;
  std::unordered_map<std::string, int32_t> GraphicFileCache;
  std::unordered_map<std::string, int32_t> FontFileCache;
  std::unordered_map<std::string, int32_t> SoundFileCache;
  // What the three caches hold by the file behind the text: another spelling
  // of a file already loaded ("./a.png", "../Gfx/a.png") takes its object.
  std::map<plat::FileIdentity, int32_t> GraphicFiles, FontFiles, SoundFiles;
  // Decoded pixels of the design's pictures so far, width x height x 4 each.
  int64_t PictureBytes = 0;
  std::unordered_map<std::string, std::unique_ptr<GraphicResource>> GraphicResources;
  std::unordered_map<std::string, std::unique_ptr<TypefaceResource>> TypefaceResources;
  std::unordered_map<std::string, std::unique_ptr<SoundResource>> SoundResources;
  std::vector<TypefaceResource*> TypefaceIdTable = std::vector<TypefaceResource*>(1);
  std::unordered_map<std::string, std::unique_ptr<ControlType>> ControlTypes;
  // Types replaced by a later one of the same name stay alive: controls made
  // from them keep pointing at their designs.
  std::list<std::unique_ptr<ControlType>> RetiredTypes;
  std::list<std::unique_ptr<ControlType>> ItemTemplates;
  std::list<std::unique_ptr<ControlHolder>> ChildHolders;
  std::list<std::unique_ptr<ControlHolder>> ItemHolders;
  plat::NumberedTable<ControlInstance> ControlTable;
  ControlHolder* RootHolder = nullptr;
  std::vector<ControlHolder*> ParentStack;
  std::vector<ControlEventEntry> EventQueue;
  int32_t QueueCursor = -1;
  int32_t FrameEvent = 0;
  int32_t MouseWindowX = 0, MouseWindowY = 0;
  int32_t MouseLocalX = 0, MouseLocalY = 0;
  int32_t WheelNotches = 0;
  int32_t PushTimer = 0;
  // The captured area: its control and index (the control may go away).
  ControlInstance* CapturedControl = nullptr;
  int32_t CapturedIndex = -1;
  ControlInstance* EditControl = nullptr;
  int32_t EditVariableSlot = 0;
  int32_t EditCursor = 0;
  ControlInstance* CurrentControl = nullptr;
  // Events queued from outside the hit-test (tests); delivered by the next
  // HandleControlInput.
  std::vector<int32_t> Injected;
};

struct MouseButtonState {
  int32_t ButtonFlags = 0;
  int32_t PressTime = 0;
  int32_t PulseTime = 0;
  int32_t ReleaseTime = 0;
  int32_t QuickRelease = 0;
};

struct InputRecord {
  float ScreenMouseX = 0, ScreenMouseY = 0;
  MouseButtonState Buttons[4];
  // Read with the mouse device by UpdateMouseButtons, for the window-less mode.
  int32_t WheelSinceRead = 0;
  bool MovedSinceRead = false;
};

enum ButtonFlag : int32_t {
  kButtonDown = 1,
  kButtonHeld = 2,
  kButtonPulse = 4,
  kButtonPressed = 8,
  kButtonReleased = 16,
  kButtonDoubleClick = 32,
  kButtonTripleClick = 64,
};

enum FrameEventKind : int32_t {
  kFrameNone = 0,
  kFrameWheel = 1,
  kFrameEnter = 2,
  kFrameLeave = 4,
  kFrameMove = 8,
  kFrameDown = 16,
  kFrameUp = 32,
  kFrameDoubleClick = 64,
  kFramePush = 128,
};

inline constexpr int32_t kDoubleClickTime = 500;

extern ControlLayerRecord& ControlLayer;
extern InputRecord& Input;

// Attribute readers of the design file (an absent or empty attribute takes
// the default). A script attribute that does not compile, and any failure of
// the two readers below, ends the load: only LoadDesignFile may call them.
float XmlAttributeFloat(const XmlNode& node, const std::string& name, float def);
int32_t XmlAttributeInt(const XmlNode& node, const std::string& name, int32_t def);
std::string XmlAttributeText(const XmlNode& node, const std::string& name, const std::string& def);
ScriptRecord* XmlAttributeScript(const XmlNode& node, const std::string& name, const std::string& def,
                                 int32_t flags, ScriptRef parent);

void LoadDesignResources(const XmlNode& node, const std::string& folder);
ControlType* ParseControlType(const XmlNode& node, ControlType* parent);

// The control a number names: entry n of the table, or a handle above 0xFFFF.
ControlInstance* ControlById(int32_t number);
void FreeControl(int32_t number);
int32_t FireControlEvent(ControlInstance* c, const EventBinding& binding, int32_t value);
int32_t UpdateControlEvents(ControlHolder* holder, int32_t x, int32_t y, int32_t disabled);
int32_t PointInRect(int32_t x, int32_t y, int32_t width, int32_t height);
// The holder a number names for the drawing and hit-test walks: -1 the root.
ControlHolder* HolderById(int32_t holder);

}  // namespace zv
