// Controls made from a type with a parameter text, and what the game does to
// them by number: show, hide, disable, caption.
#include "control_fixture.h"

namespace zv::test {
namespace {

using ControlInstanceTest = ControlTest;

// Counts how often each entry is applied, so a type using it must declare Shows, Offs and Ons. The
// design is empty: it lets a test see that a design was chosen without needing a graphic.
const char* kCounted =
    "<Effect Name=\"Shown\"><Change Term=\"Shows = Shows + 1\"/></Effect>"
    "<Effect Name=\"Off\"><Change Term=\"Offs = Offs + 1\"/></Effect>"
    "<Effect Name=\"On\"><Change Term=\"Ons = Ons + 1\"/></Effect>"
    "<Design Name=\"Face\"/>"
    "<Visible Design=\"Face\" Effect=\"Shown\"/><Disable Effect=\"Off\"/><Enable Effect=\"On\"/>";

TEST_F(ControlInstanceTest, ParameterTextsBindInOrderUntilATypeDiffers) {
  Load(OneType("A.i = 7, B.i = 8, C.i = 9, Text.s = 'x'", "", ""));
  // Values are taken from the left, and the first one of the wrong type ends the binding, so the 4
  // after 'no' is lost and the rest keep their defaults. $10 is hexadecimal, 16, and "2 * 3" is
  // worked out to 6, but "1+2" reads as the two values 1 and +2. A trailing comma drops the whole
  // text, and surplus values are ignored.
  struct Case {
    const char* params;
    const char *a, *b, *c, *text;
  } cases[] = {
      {"1,2,3,'t'", "1", "2", "3", "t"},
      {"1,2", "1", "2", "9", "x"},
      {"1,2,'no',4", "1", "2", "9", "x"},
      {"$10, 2 * 3", "16", "6", "9", "x"},
      {"1+2", "1", "2", "9", "x"},
      {"", "7", "8", "9", "x"},
      {"1,", "7", "8", "9", "x"},
      {"1,2,3,'t',5,6", "1", "2", "3", "t"},
  };
  for (const Case& c : cases) {
    // Number 4 is made afresh for every case, so values bound by one case cannot show up as
    // defaults in the next.
    ASSERT_EQ(CreateControl(4, "T", c.params), 4) << c.params;
    EXPECT_EQ(GetControlVariable(4, "A"), c.a) << c.params;
    EXPECT_EQ(GetControlVariable(4, "B"), c.b) << c.params;
    EXPECT_EQ(GetControlVariable(4, "C"), c.c) << c.params;
    EXPECT_EQ(GetControlVariable(4, "Text"), c.text) << c.params;
  }
}

TEST_F(ControlInstanceTest, UnknownTypesAndNumbersMakeNothing) {
  Load(OneType("A.i", "", ""));
  ASSERT_EQ(CreateControl(5, "T", "1"), 5);
  // An unknown type must fail before the control that already has the number is touched: its A is
  // still 1 afterwards.
  EXPECT_EQ(CreateControl(5, "Nope", "2"), 0);
  EXPECT_EQ(GetControlVariable(5, "A"), "1");
  // Numbers end at 0xFFFF. Of the negative ones, -1 asks for a handle and -2 is refused.
  EXPECT_EQ(CreateControl(0x10000, "T", "1"), 0);
  EXPECT_EQ(CreateControl(-2, "T", "1"), 0);
  EXPECT_FALSE(ControlExists(6));
  EXPECT_EQ(SetControlState(99, 1), 0);
  EXPECT_EQ(GetControlState(99), 0);
  EXPECT_EQ(SetControlDisabled(99, 1, 1), 0);
  EXPECT_EQ(SetControlVariable(99, "A", "3"), 0);
}

TEST_F(ControlInstanceTest, UnnumberedControlsGetCheckedHandles) {
  Load(OneType("A.i", "", ""));
  const int32_t a = CreateControl(-1, "T", "1");
  const int32_t b = CreateControl(-1, "T", "2");
  // Handles start above the range of the numbers, so the two can never be mixed up.
  EXPECT_GT(a, 0xFFFF);
  EXPECT_NE(a, b);
  EXPECT_EQ(GetControlVariable(b, "A"), "2");
  EXPECT_FALSE(ControlExists(a + 1000));
  FreeControl(a);
  EXPECT_FALSE(ControlExists(a));
  EXPECT_TRUE(ControlExists(b));
}

TEST_F(ControlInstanceTest, MakingANumberTwiceReplacesTheControl) {
  Load(OneType("A.i", "", ""));
  CreateControl(5, "T", "1");
  ControlInstance* first = ControlById(5);
  CreateControl(5, "T", "2");
  EXPECT_NE(ControlById(5), first);
  // The holder's list must lose the old control as well, or it would go on being drawn and
  // receiving input.
  EXPECT_EQ(ControlLayer.RootHolder->Controls.size(), 1u);
  EXPECT_EQ(GetControlVariable(5, "A"), "2");
}

TEST_F(ControlInstanceTest, EachControlHasItsOwnVariables) {
  Load(OneType("X.i, Text.s", "State.i", ""));
  CreateControl(1, "T", "1,'Spin'");
  CreateControl(2, "T", "2,'Back'");
  // The text is converted to the type of the variable: $10 becomes 16, a text without a number
  // becomes 0, and 12.99 is cut to 12, not rounded.
  struct Case {
    const char *name, *text, *want;
  } cases[] = {
      {"Text", "Take", "Take"}, {"State", "2", "2"}, {"State", "$10", "16"},
      {"State", "abc", "0"},    {"X", "12.99", "12"},
  };
  for (const Case& c : cases) {
    SetControlVariable(1, c.name, c.text);
    EXPECT_EQ(GetControlVariable(1, c.name), c.want) << c.name << "=" << c.text;
  }
  EXPECT_EQ(GetControlVariable(2, "Text"), "Back");
  EXPECT_EQ(GetControlVariable(2, "X"), "2");
  SetControlVariable(1, "Undeclared", "1");
  EXPECT_EQ(GetControlVariable(1, "Undeclared"), "");
  // Setting an unknown name must not declare it: the lookup still gives index 0, which stands for
  // not found.
  EXPECT_EQ(GetVariableIndex(ControlLayer.ControlTypes.at("T")->Scope, "Undeclared", nullptr), 0);
}

TEST_F(ControlInstanceTest, ShowingAppliesVisibleAgainAndResetsTheAreas) {
  Load(OneType("X.i", "Shows.i, Offs.i, Ons.i", std::string(kCounted) + "<EventArea/><EventArea/>"));
  CreateControl(1, "T", "0");
  ControlInstance* c = ControlById(1);
  EXPECT_EQ(Int(1, "Shows"), 1);
  ASSERT_EQ(c->AreaWords.size(), 2u);
  EXPECT_NE(c->CurrentDesign, nullptr);
  // Marks both areas by hand, as if the mouse had been at work in them, so that the reset can be
  // seen.
  c->AreaWords = {1, 1};
  SetControlState(1, 1);
  EXPECT_EQ(GetControlState(1), 1);
  EXPECT_EQ(Int(1, "Shows"), 1);
  // Creation counted once and hiding did not count. Showing counts each time, even when the
  // control is already shown, so two calls bring Shows to 3.
  SetControlState(1, 0);
  SetControlState(1, 0);
  EXPECT_EQ(Int(1, "Shows"), 3);
  EXPECT_EQ(c->AreaWords, (std::vector<int32_t>{0, 0}));
}

TEST_F(ControlInstanceTest, DisablingKeepsAnOwnFlagThatOnlyAnOwnEnableClears) {
  Load(OneType("X.i", "Shows.i, Offs.i, Ons.i", kCounted));
  for (int32_t n : {1, 2}) CreateControl(n, "T", "0");
  // The number -1 addresses every control. The last argument tells whether the change is the
  // control's own, kept in its flag, or comes from above.
  SetControlDisabled(-1, 1, 1);
  EXPECT_EQ(GetControlDisabled(1), 1);
  EXPECT_EQ(Int(2, "Offs"), 1);
  // Enabling from above leaves a control disabled on its own as it is.
  SetControlDisabled(1, 0, 0);
  EXPECT_EQ(Int(1, "Ons"), 0);
  EXPECT_EQ(GetControlDisabled(1), 1);
  // An own enable clears the flag. Ons is 1 and not 2 for the first control, because the earlier
  // enable from above was turned away.
  SetControlDisabled(-1, 0, 1);
  for (int32_t n : {1, 2}) {
    EXPECT_EQ(GetControlDisabled(n), 0);
    EXPECT_EQ(Int(n, "Ons"), 1);
  }
  // Not own and not disabled on its own: the look changes, the flag does not.
  SetControlDisabled(2, 1, 0);
  EXPECT_EQ(Int(2, "Offs"), 2);
  EXPECT_EQ(GetControlDisabled(2), 0);
}

}  // namespace
}  // namespace zv::test
