// Mouse and keyboard into control events: the frame's mouse event, text
// editing, repeated pushes while the left button is held, and the hit-test
// of every shown control's areas.
#include <bit>
#include <cmath>

#include "controls/controls.h"
#include "controls/layer.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace zv {

// Turns a window event or the polled mouse into one FrameEvent and tries it on the areas of the
// shown controls. HandleControlInput refills the queue, sets the event and the mouse position,
// then walks down from the root holder; a binding that fires changes its control's design and
// effect and, if named, joins the queue. The caller then steps with NextQueuedControlEvent and
// reads GetCurrentControlNumber. Without a window, UpdateMouseButtons has to run first, since its
// flags supply press and release.
InputRecord& Input = *new InputRecord();

namespace {

int32_t Now() { return static_cast<int32_t>(plat::Ticks()); }

std::string* EditedText() {
  ControlLayerRecord& L = ControlLayer;
  ControlInstance* c = L.EditControl;
  // Keystrokes are dropped when nothing is edited or the slot lies outside the control's memory.
  if (!c || !c->Memory || L.EditVariableSlot < 0 || L.EditVariableSlot >= c->Memory->Size()) return nullptr;
  return &c->Memory->Slots[static_cast<size_t>(L.EditVariableSlot)].Text;
}

// The game may change the edited text meanwhile: the cursor stays inside it.
size_t Cursor(const std::string& text) {
  // The clamp is written back through the reference, so callers can count on from it: a cursor of
  // 9 in a text of 4 becomes 4.
  int32_t& cursor = ControlLayer.EditCursor;
  if (cursor < 0) cursor = 0;
  if (static_cast<size_t>(cursor) > text.size()) cursor = static_cast<int32_t>(text.size());
  return static_cast<size_t>(cursor);
}

void EditCharacter(int32_t c) {
  std::string* text = EditedText();
  // One byte is stored per character, so codes above 255 have no place in the text; control codes
  // stay out as well.
  if (!text || c < 32 || c > 255) return;
  text->insert(Cursor(*text), 1, static_cast<char>(c));
  ++ControlLayer.EditCursor;
}

void EditKey(int32_t key, bool ctrl) {
  std::string* text = EditedText();
  if (!text) return;
  int32_t& cursor = ControlLayer.EditCursor;
  // The paste goes in at the cursor, which then moves past it: 3 characters pasted at 2 leave it
  // at 5. The key runs on into the switch, where no case takes it.
  if (ctrl && key == 0x56) {
    std::string paste = plat::ClipboardText();
    text->insert(Cursor(*text), paste);
    cursor += static_cast<int32_t>(paste.size());
  }
  size_t at = Cursor(*text);
  switch (key) {
    case 8:
      if (at > 0) {
        text->erase(at - 1, 1);
        --cursor;
      }
      break;
    // Erases the character after the cursor, so unlike case 8 the cursor stays put.
    case 46:
      if (at < text->size()) text->erase(at, 1);
      break;
    case 37:
      if (at > 0) --cursor;
      break;
    case 39:
      if (at < text->size()) ++cursor;
      break;
    case 36: cursor = 0; break;
    case 35: cursor = static_cast<int32_t>(text->size()); break;
    default: break;
  }
}

// An index is only unique within one control, so both parts must match.
bool Captured(const ControlInstance* c, int32_t index) {
  return ControlLayer.CapturedControl == c && ControlLayer.CapturedIndex == index;
}

void Capture(ControlInstance* c, int32_t index) {
  ControlLayer.CapturedControl = c;
  ControlLayer.CapturedIndex = index;
}

// Evaluates the running effect's terms with the type's time slot set to each step's progress. The
// steps share that slot, so it is written anew before each term. With Length 200, an elapsed time
// of 50 gives 0.25, and 200 or more gives 1.
void AdvanceEffect(ControlInstance* c, int32_t now) {
  EffectRecord* effect = c->RunningEffect;
  if (!effect) return;
  bool done = true;
  for (const FunctionStep& step : effect->Functions) {
    const int32_t elapsed = now - c->EffectStart;
    float t = 1.0f;
    // A step of length 0 never gets to the division while the elapsed time is 0 or more; it counts
    // as finished.
    if (step.Length > elapsed) t = static_cast<float>(elapsed) / static_cast<float>(step.Length);
    else t = 1.0f;
    if (t != 1.0f) done = false;
    if (c->Type->TimeSlot >= 0 && c->Type->TimeSlot < c->Memory->Size())
      c->Memory->Slots[static_cast<size_t>(c->Type->TimeSlot)].Value = std::bit_cast<uint32_t>(t);
    EvalScriptNodeAny(step.Term, c->Memory);
  }
  // Cleared only after every term has run at 1, so the variables reach their end values. An effect
  // without steps ends here on its first pass.
  if (done) c->RunningEffect = nullptr;
}

// Matches one binding against the frame's event and records entering and pressing as it does so.
// The condition comes first, so a false one leaves those records untouched. w is the area's word:
// 1 once the mouse has been taken as inside, 0 otherwise.
bool Fires(const EventBinding& b, ControlInstance* c, int32_t i, int32_t w, bool inside) {
  ControlLayerRecord& L = ControlLayer;
  if (b.Condition && EvalScriptNodeInt(b.Condition, c->Memory) == 0) return false;
  const bool nothingCaptured = L.CapturedControl == nullptr;
  if (!inside) {
    // Leaving needs an earlier entry (w 1). While an area is captured neither enter nor leave
    // fires, so dragging off a pressed button keeps its word until after the release.
    if (b.EventFlag == kFrameLeave && w == 1 && nothingCaptured) {
      c->AreaWords[static_cast<size_t>(i)] = 0;
      return true;
    }
    return false;
  }
  switch (b.EventFlag) {
    case kFrameMove: return L.FrameEvent == kFrameMove;
    case kFrameEnter:
      if (w == 0 && nothingCaptured) {
        c->AreaWords[static_cast<size_t>(i)] = 1;
        return true;
      }
      return false;
    case kFrameDown:
      if (L.FrameEvent != kFrameDown) return false;
      // From here on repeated pushes go to this area alone, until the button is released.
      Capture(c, i);
      return true;
    case kFramePush:
      if (L.FrameEvent == kFramePush && Captured(c, i)) return true;
      // A push binding answers the press itself at once; the repeats above follow only while the
      // mouse is over the captured area.
      if (L.FrameEvent == kFrameDown) {
        Capture(c, i);
        return true;
      }
      return false;
    case kFrameUp: return L.FrameEvent == kFrameUp;
    case kFrameWheel: return L.FrameEvent == kFrameWheel;
    default: return false;
  }
}

// Tries each used area of one control whose origin is at x, y. Areas are independent, so
// overlapping ones can both fire, but within an area the first binding that fires ends the search:
// their order decides.
void HitTest(ControlInstance* c, int32_t x, int32_t y) {
  ControlLayerRecord& L = ControlLayer;
  ControlType* type = c->Type;
  for (size_t i = 0; i < type->EventAreas.size() && i < c->AreaWords.size(); ++i) {
    const EventAreaRecord& area = type->EventAreas[i];
    if (!area.Used) continue;
    const int32_t index = static_cast<int32_t>(i);
    const int32_t w = c->AreaWords[i];
    const int32_t ax = x + EvalScriptNodeInt(area.X, c->Memory);
    const int32_t ay = y + EvalScriptNodeInt(area.Y, c->Memory);
    const int32_t aw = EvalScriptNodeInt(area.Width, c->Memory);
    const int32_t ah = EvalScriptNodeInt(area.Height, c->Memory);
    const bool inside = PointInRect(ax, ay, aw, ah) != 0;
    if (inside && Captured(c, index) && w == 0) {
      // Back onto the pressed area after a reset: a new press.
      L.FrameEvent = kFrameDown;
      // Marks the area as entered, so the next walk does not make yet another press of it.
      c->AreaWords[i] = 1;
    }
    for (const auto& binding : area.Bindings) {
      if (Fires(*binding, c, index, w, inside)) {
        // The -1 keeps the area words as they are; another value would overwrite what Fires has
        // just recorded.
        FireControlEvent(c, *binding, -1);
        break;
      }
    }
  }
}

}  // namespace

// Left and top edges count as inside, right and bottom do not: x 10 with width 5 covers 10 to 14.
// The sums are made in 64 bits so that large script values cannot overflow.
int32_t PointInRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int64_t mx = ControlLayer.MouseWindowX, my = ControlLayer.MouseWindowY;
  return mx >= x && my >= y && mx < static_cast<int64_t>(x) + width && my < static_cast<int64_t>(y) + height;
}

int32_t GetMouseButtonFlags(int32_t button) {
  if (button < 1 || button > 3) return 0;
  return Input.Buttons[button].ButtonFlags;
}

int32_t UpdateMouseButtons() {
  const int32_t now = Now();
  plat::ReadMouseState();
  Input.ScreenMouseX = plat::ScreenMouseX();
  Input.ScreenMouseY = plat::ScreenMouseY();
  Input.WheelSinceRead = plat::MouseWheelDelta();
  Input.MovedSinceRead = plat::MouseMovedSinceLastRead();
  const int buttons = plat::MouseButtons();
  for (int b = 1; b <= 3; ++b) {
    MouseButtonState& s = Input.Buttons[b];
    const bool wasDown = (s.ButtonFlags & kButtonDown) != 0;
    // Only the down bit outlives a call. Pressed, released, pulse and click bits last until the
    // next one, so a second call in the same frame would lose them.
    s.ButtonFlags &= kButtonDown;
    if (buttons & (1 << (b - 1))) {
      if (wasDown) {
        // Held begins more than 500 ms after the press; pulses then come more than 100 ms apart.
        if (now - s.PressTime > kDoubleClickTime) {
          s.ButtonFlags |= kButtonHeld;
          if (now - s.PulseTime > kDoubleClickTime / 5) {
            s.PulseTime = now;
            s.ButtonFlags |= kButtonPulse;
          }
        }
      } else {
        s.ButtonFlags |= kButtonPressed;
        s.PressTime = now;
      }
      s.ButtonFlags |= kButtonDown;
    } else {
      if (wasDown) {
        s.ButtonFlags |= kButtonReleased;
        // Clicks are timed from release to release. Releases at 1000, 1300 and 1600 give none,
        // double, then double and triple together; a gap of 500 or more starts over.
        if (now - s.ReleaseTime < kDoubleClickTime) {
          s.ButtonFlags |= kButtonDoubleClick;
          if (s.QuickRelease == 1) s.ButtonFlags |= kButtonTripleClick;
          s.QuickRelease = 1;
        } else {
          s.QuickRelease = 0;
        }
        s.ReleaseTime = now;
      }
      s.ButtonFlags &= ~kButtonDown;
    }
  }
  return 0;
}

int32_t HandleControlInput(int32_t window, int32_t eventCode) {
  ControlLayerRecord& L = ControlLayer;
  const int32_t now = Now();
  const bool ctrl = plat::IsKeyDown(plat::KeyLeftControl) || plat::IsKeyDown(plat::KeyRightControl);
  L.EventQueue.clear();
  L.FrameEvent = kFrameNone;
  // Injected events go ahead of the frame's own and carry no binding. The control pointer may be
  // null for an unknown number, but the number is still delivered.
  for (int32_t n : L.Injected) L.EventQueue.push_back({ControlById(n), nullptr, n});
  L.Injected.clear();

  if (plat::AppWindowExists(window)) {
    int mx = -1, my = -1;
    plat::WindowMousePosition(window, mx, my);
    L.MouseWindowX = mx;
    L.MouseWindowY = my;
    const int32_t param = static_cast<int32_t>(plat::EventParam());
    switch (eventCode) {
      case plat::EventMouseMove: L.FrameEvent = kFrameMove; break;
      case plat::EventLeftDown:
      case plat::EventLeftDouble:
        L.FrameEvent = kFrameDown;
        L.PushTimer = now + 400;
        break;
      case plat::EventLeftClick:
        L.FrameEvent = kFrameUp;
        L.PushTimer = 0;
        break;
      case plat::EventWheel:
        L.FrameEvent = kFrameWheel;
        // Whole steps only: 0xF00000 gives 2, and a remainder is dropped.
        L.WheelNotches = param / 0x780000;
        break;
      case plat::EventChar: EditCharacter(param); break;
      case plat::EventKeyDown: EditKey(param, ctrl); break;
      default: break;
    }
  } else {
    L.MouseWindowX = static_cast<int32_t>(std::lround(Input.ScreenMouseX));
    L.MouseWindowY = static_cast<int32_t>(std::lround(Input.ScreenMouseY));
    // There is one event per frame and later tests win: wheel over release, release over press,
    // press over move.
    if (Input.MovedSinceRead) L.FrameEvent = kFrameMove;
    if (Input.Buttons[1].ButtonFlags & kButtonPressed) L.FrameEvent = kFrameDown;
    if (Input.Buttons[1].ButtonFlags & kButtonReleased) L.FrameEvent = kFrameUp;
    if (Input.WheelSinceRead != 0) {
      L.FrameEvent = kFrameWheel;
      L.WheelNotches = Input.WheelSinceRead;
    }
  }

  // Pressed at 1000, the timer stands at 1400, so the first push comes after 1500 and the next
  // after 1600. Moving the timer by 100 instead of setting it to now keeps the pace when a frame
  // is late.
  if (L.PushTimer != 0 && now - L.PushTimer > 100) {
    L.FrameEvent = kFramePush;
    L.PushTimer += 100;
  }
  UpdateControlEvents(L.RootHolder, 0, 0, 0);
  // Dropped after the walk, so enter and leave are still held back during the release frame and
  // resume in the next.
  if (L.FrameEvent == kFrameUp) {
    L.CapturedControl = nullptr;
    L.CapturedIndex = -1;
  }
  // The cursor stands before the first entry: NextQueuedControlEvent has to be called before a
  // number can be read.
  L.QueueCursor = -1;
  return static_cast<int32_t>(L.EventQueue.size());
}

int32_t NextQueuedControlEvent() {
  ControlLayerRecord& L = ControlLayer;
  if (L.QueueCursor + 1 >= static_cast<int32_t>(L.EventQueue.size())) {
    // Parked past the end, so GetCurrentControlNumber gives 0 once the queue is used up.
    L.QueueCursor = static_cast<int32_t>(L.EventQueue.size());
    return 0;
  }
  ++L.QueueCursor;
  return 1;
}

int32_t GetCurrentControlNumber() {
  ControlLayerRecord& L = ControlLayer;
  if (L.QueueCursor < 0 || L.QueueCursor >= static_cast<int32_t>(L.EventQueue.size())) return 0;
  return L.EventQueue[static_cast<size_t>(L.QueueCursor)].Number;
}

int32_t UpdateControlEvents(ControlHolder* holder, int32_t x, int32_t y, int32_t disabled) {
  ControlLayerRecord& L = ControlLayer;
  if (!holder) return 0;
  const int32_t now = Now();
  L.MouseLocalX = L.MouseWindowX - x;
  L.MouseLocalY = L.MouseWindowY - y;
  for (auto& owned : holder->Controls) {
    ControlInstance* c = owned.get();
    L.CurrentControl = c;
    // A state other than 0 skips the control with everything below it, and its effect stands still
    // too.
    if (c->State != 0) continue;
    AdvanceEffect(c, now);
    // Disabling only withholds the hit-test; effects go on running.
    if (c->OwnDisabled == 0 && disabled == 0) HitTest(c, x, y);
    // The control's own disabled value takes precedence over the inherited one on the way down.
    const int32_t inner = c->OwnDisabled != 0 ? c->OwnDisabled : disabled;
    if (c->ChildHolder)
      UpdateControlEvents(c->ChildHolder, x + EvalScriptNodeInt(c->Type->ContentX, c->Memory),
                          y + EvalScriptNodeInt(c->Type->ContentY, c->Memory), inner);
    // Items are tested from the control's own origin, while children are shifted by ContentX and
    // ContentY.
    if (c->ItemHolder) UpdateControlEvents(c->ItemHolder, x, y, inner);
  }
  return 0;
}

int32_t FireControlEvent(ControlInstance* c, const EventBinding& binding, int32_t value) {
  ControlLayerRecord& L = ControlLayer;
  // Passing 0 makes all areas count as not entered, as showing, enabling and disabling do.
  if (value != -1)
    for (int32_t& w : c->AreaWords) w = value;
  if (binding.DesignRef) c->CurrentDesign = binding.DesignRef;
  // A running effect is first brought to its end values at time 1, so the new effect's changes do
  // not start from a half-way state.
  if (EffectRecord* running = c->RunningEffect) {
    if (c->Type->TimeSlot >= 0 && c->Type->TimeSlot < c->Memory->Size())
      c->Memory->Slots[static_cast<size_t>(c->Type->TimeSlot)].Value = std::bit_cast<uint32_t>(1.0f);
    for (const FunctionStep& step : running->Functions) EvalScriptNodeAny(step.Term, c->Memory);
  }
  if (EffectRecord* effect = binding.Effect) {
    for (ScriptRecord* change : effect->Changes) EvalScriptNodeAny(change, c->Memory);
    for (const EffectSound& s : effect->Sounds)
      if (s.Sound != 0) plat::PlaySoundChannel(s.Sound, 2, EvalScriptNodeInt(s.Volume, c->Memory));
    // The new effect's functions are not evaluated here; the next AdvanceEffect does that,
    // counting from this moment.
    c->EffectStart = Now();
    c->RunningEffect = effect;
  }
  if (!binding.Name.empty()) L.EventQueue.push_back({c, &binding, c->Number});
  return 0;
}

}  // namespace zv
