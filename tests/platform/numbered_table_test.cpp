// The numbered-object index: where numbers end and handles begin, checked
// handles, and what happens to a number or handle that is used again.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/numbered_table.h"

namespace plat {
namespace {

// Empty on purpose: the table is judged by addresses alone, and distinct objects have distinct
// ones.
struct Thing {};

TEST(NumberedTable, OnlyZeroTo0xFFFFAreNumbers) {
  Thing a;
  struct Case {
    int32_t id;
    bool number;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{0xFFFF, true}, Case{0x10000, false},
                        Case{-1, false}, Case{-2, false}, Case{INT32_MIN, false},
                        Case{INT32_MAX, false}}) {
    // A new table for each id, so no earlier entry can answer for a later one.
    NumberedTable<Thing> table;
    EXPECT_EQ(table.Put(c.id, &a), c.number) << c.id;
    EXPECT_EQ(table.Find(c.id), c.number ? &a : nullptr) << c.id;
  }
}

TEST(NumberedTable, UnknownNumbersAndHandlesFindNothing) {
  Thing a, b;
  NumberedTable<Thing> table;
  table.Put(3, &a);
  const int32_t handle = table.PutUnnumbered(&b);
  EXPECT_GT(handle, 0xFFFF);
  EXPECT_EQ(table.Find(handle), &b);
  for (int32_t id : {2, 4, 0xFFFF, handle + 1, handle - 1, 0x7FFFFFFF, -1})
    EXPECT_EQ(table.Find(id), nullptr) << id;
  // Removing what is not there, or under another id, changes nothing.
  table.Remove(4, &a);
  // The right object under a wrong id, then the right id with a wrong object: an entry goes only
  // when both match.
  table.Remove(handle + 1, &b);
  table.Remove(handle, &a);
  EXPECT_EQ(table.Find(3), &a);
  EXPECT_EQ(table.Find(handle), &b);
}

TEST(NumberedTable, RangesKeepTwoKindsOfHandleApart) {
  Thing a, b;
  NumberedTable<Thing> low;
  // Starts its handles at 0x40000000, so a handle from one table finds nothing in the other.
  NumberedTable<Thing> high(0x40000000);
  const int32_t lowHandle = low.PutUnnumbered(&a);
  const int32_t highHandle = high.PutUnnumbered(&b);
  EXPECT_GE(highHandle, 0x40000000);
  EXPECT_EQ(high.Find(lowHandle), nullptr);
  EXPECT_EQ(low.Find(highHandle), nullptr);
}

TEST(NumberedTable, ANumberUsedAgainNamesTheNewObject) {
  Thing old, fresh;
  NumberedTable<Thing> table;
  table.Put(7, &old);
  table.Put(7, &fresh);
  EXPECT_EQ(table.Find(7), &fresh);
  // Remove compares the stored object with the one passed. Number 7 now names fresh, so passing
  // old does nothing.
  table.Remove(7, &old);  // the old object's late removal leaves the new one
  EXPECT_EQ(table.Find(7), &fresh);
  table.Remove(7, &fresh);
  EXPECT_EQ(table.Find(7), nullptr);
}

TEST(NumberedTable, AFreedHandleStaysDeadUntilTheRangeComesRound) {
  Thing things[4];
  const int32_t first = 0x10000;
  // The upper bound is included: 0x10000 to 0x10002 makes three handles, few enough to use up.
  NumberedTable<Thing> table(first, first + 2);
  const int32_t a = table.PutUnnumbered(&things[0]);
  const int32_t b = table.PutUnnumbered(&things[1]);
  table.Remove(a, &things[0]);
  EXPECT_EQ(table.Find(a), nullptr) << "a stale handle finds nothing";
  // Takes the third handle although a is free again, so a stale copy of a does not at once name
  // another object.
  const int32_t c = table.PutUnnumbered(&things[2]);
  EXPECT_EQ(std::set<int32_t>({a, b, c}).size(), 3u) << "the freed handle is not given next";
  // The range starts over and skips the handles still in use.
  EXPECT_EQ(table.PutUnnumbered(&things[3]), a);
  // Zero reports failure; it can be a number but lies below the range that handles come from.
  EXPECT_EQ(table.PutUnnumbered(&things[0]), 0) << "every handle in use";
  EXPECT_EQ(table.Find(b), &things[1]);
  EXPECT_EQ(table.Find(c), &things[2]);
}

TEST(NumberedTable, ClearForgetsEverythingAndStartsTheHandlesOver) {
  Thing a, b;
  NumberedTable<Thing> table;
  table.Put(0, &a);
  const int32_t handle = table.PutUnnumbered(&b);
  // Moves the next handle one further, so that getting the first one again after Clear shows a
  // real restart.
  table.PutUnnumbered(&b);
  table.Clear();
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.Find(handle), nullptr);
  EXPECT_EQ(table.PutUnnumbered(&a), handle);
}

}  // namespace
}  // namespace plat
