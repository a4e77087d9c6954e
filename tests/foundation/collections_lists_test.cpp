// Plain lists and stores: cursor moves, growth sequence, removal, and that a
// store frees each item exactly once while a plain list frees none.
#include "foundation/object_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts constructions and destructions across the whole test binary. A missed free leaves alive
// above zero, and a double free pushes destroyed past the number of items created.
struct Counted {
    static inline int alive = 0;
    static inline int destroyed = 0;
    int value;
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() {
        --alive;
        ++destroyed;
    }
};

class ListTest : public ::testing::Test {
protected:
    // The counters are static and shared by every test in this fixture, so they are reset before
    // each test. That way each test's counts start from zero.
    void SetUp() override { Counted::alive = Counted::destroyed = 0; }
};

// Walks the list with its own cursor, using First and then Next until Next returns null. Calling
// this moves the list's current position as a side effect.
std::vector<int> Values(TObjectList<Counted>& list) {
    std::vector<int> out;
    for (Counted* c = list.First(); c; c = list.Next())
        out.push_back(c->value);
    return out;
}

// The test expects each growth step to multiply capacity by 1.3 and truncate: 10→13, 13→16 (16.9),
// 16→20 (20.8), 20→26, 26→33 (33.8), 33→42 (42.9), 42→54 (54.6). The 43rd append passes 42, so 54
// is the last step reached.
TEST_F(ListTest, CapacityGrowsByThirtyPercentAndNeverShrinks) {
    ObjectList list;
    static int dummy[60];
    std::vector<int> capacities{list.Capacity()};
    for (int i = 0; i < 43; ++i) {
        list.Append(&dummy[i]);
        // Records a capacity only when it changes, so the vector holds the growth sequence rather
        // than one entry per append.
        if (list.Capacity() != capacities.back()) capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{10, 13, 16, 20, 26, 33, 42, 54}));
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(list.At(i), &dummy[i]) << "pointer " << i << " lost while growing";
    // RemoveRange returns how many pointers it took out. ForgetAll then drops the last three
    // without freeing them, and the capacity stays at 54.
    EXPECT_EQ(list.RemoveRange(0, 40), 40);
    list.ForgetAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 54);
}

TEST_F(ListTest, CursorWalksBothWaysAndStopsAtTheEnds) {
    TObjectStore<Counted> store;
    EXPECT_EQ(store.First(), nullptr);
    EXPECT_EQ(store.Last(), nullptr);
    for (int i = 0; i < 3; ++i)
        store.Append(new Counted(i));
    EXPECT_EQ(store.CurrentIndex(), 2) << "append moves the cursor to the new item";
    EXPECT_EQ(store.First()->value, 0);
    // Prev from index 0 gives null and leaves the cursor at -1. Next from -1 then lands on the
    // first item again.
    EXPECT_EQ(store.Prev(), nullptr);
    EXPECT_EQ(store.CurrentIndex(), -1);
    EXPECT_EQ(store.Next()->value, 0);
    EXPECT_EQ(store.Last()->value, 2);
    // Stepping past the last item gives null, and Current reports null afterwards too.
    EXPECT_EQ(store.Next(), nullptr);
    EXPECT_EQ(store.Current(), nullptr);
    EXPECT_EQ(store.Get(1)->value, 1);
    EXPECT_EQ(store.CurrentIndex(), 1);
    EXPECT_EQ(store.At(7), nullptr);
    EXPECT_EQ(store.At(-1), nullptr);
}

TEST_F(ListTest, InsertAtClampsAndShiftsTheTail) {
    TObjectStore<Counted> store;
    store.Append(new Counted(1));
    store.Append(new Counted(3));
    // The order builds [1,3] → [1,2,3] → [1,2,3,4], where index 99 is clamped to an append. Then 0
    // goes in at the front, and the cursor follows the newest insert.
    store.InsertAt(new Counted(2), 1);
    store.InsertAt(new Counted(4), 99); // beyond the end appends
    store.InsertAt(new Counted(0), 0);
    EXPECT_EQ(store.CurrentIndex(), 0);
    std::vector<int> got;
    for (Counted* c = store.First(); c; c = store.Next())
        got.push_back(c->value);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ListTest, RemoveGivesThePointerBackWithoutFreeingIt) {
    TObjectList<Counted> list;
    Counted a(1), b(2), c(3), d(4);
    for (Counted* p : {&a, &b, &c, &d})
        list.Append(p);
    EXPECT_EQ(list.Remove(1), &b);
    // Index 3 is one past the end of the three remaining items, so nothing is removed and null
    // comes back.
    EXPECT_EQ(list.Remove(3), nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4}));

    // Each case starts from a fresh [1,3,4]. For example, {1,10} is clamped to the two items that
    // exist, leaving {1}. A negative index, an index equal to the count, or n of 0 removes
    // nothing.
    struct Case {
        int index, n, removed;
        std::vector<int> left;
    } cases[] = {
        {0, 2, 2, {4}},       {1, 10, 2, {1}},      {-1, 1, 0, {1, 3, 4}},
        {3, 1, 0, {1, 3, 4}}, {0, 0, 0, {1, 3, 4}}, {2, 1, 1, {1, 3}},
    };
    for (const Case& k : cases) {
        TObjectList<Counted> l;
        for (Counted* p : {&a, &c, &d})
            l.Append(p);
        EXPECT_EQ(l.RemoveRange(k.index, k.n), k.removed) << k.index << "," << k.n;
        EXPECT_EQ(Values(l), k.left) << k.index << "," << k.n;
    }
    // a to d live on the stack. So a list that freed them would both bump destroyed and delete
    // memory it does not own.
    EXPECT_EQ(Counted::destroyed, 0) << "a plain list must never free its items";
}

TEST_F(ListTest, ReplaceAtSwapsOnePointerInPlace) {
    TObjectList<Counted> list;
    Counted a(1), b(2), c(3);
    list.Append(&a);
    list.Append(&b);
    EXPECT_EQ(list.ReplaceAt(1, &c), &b);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.ReplaceAt(2, &b), nullptr);
    EXPECT_EQ(list.ReplaceAt(-1, &b), nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(Counted::destroyed, 0);
}

// The tally: 12 created and 1 freed by DeleteCurrent. Remove(0) hands one back unfreed, and Clear
// frees the other 10, making 11. Deleting kept makes 12, and the 5 freed by the destructor make
// 17. Capacity 13 is the first growth step past 10.
TEST_F(ListTest, StoreFreesEachItemExactlyOnce) {
    {
        TObjectStore<Counted> store;
        for (int i = 0; i < 12; ++i)
            store.Append(new Counted(i));
        store.Get(3);
        store.DeleteCurrent();
        EXPECT_EQ(Counted::destroyed, 1);
        EXPECT_EQ(store.Count(), 11);
        EXPECT_EQ(store.At(3)->value, 4);

        // With the cursor set to an index that does not exist, DeleteCurrent finds no current item
        // and frees nothing.
        store.Get(50);
        store.DeleteCurrent(); // out of range: nothing
        EXPECT_EQ(Counted::destroyed, 1);

        Counted* kept = store.Remove(0);
        store.Clear();
        EXPECT_EQ(Counted::destroyed, 11);
        EXPECT_EQ(store.Count(), 0);
        EXPECT_EQ(store.Capacity(), 13) << "clearing keeps the pointer array";
        delete kept;

        for (int i = 0; i < 5; ++i)
            store.Append(new Counted(i));
    }
    EXPECT_EQ(Counted::alive, 0) << "the destructor frees what is left";
    EXPECT_EQ(Counted::destroyed, 17);
}

// A store whose FreeItem does not delete (the items live elsewhere); it
// clears itself in its destructor as the header asks.
class RecordingStore : public TObjectStore<Counted> {
public:
    // Virtual calls made from the base destructor would reach the base FreeItem, not this
    // override. Clearing here is what sends the remaining items through the recording version.
    ~RecordingStore() override { Clear(); }
    // Item values in the order FreeItem was called.
    std::vector<int> freed;

protected:
    // Only records the value. The items are the test's stack objects and must never be deleted
    // here.
    void FreeItem(Counted* item) override { freed.push_back(item->value); }
};

TEST_F(ListTest, OverriddenFreeItemIsUsedForClearAndDestruction) {
    Counted a(1), b(2), c(3);
    {
        RecordingStore store;
        store.Append(&a);
        store.Append(&b);
        store.Clear();
        EXPECT_EQ(store.freed, (std::vector<int>{1, 2}));
        store.Append(&c);
        // Emptied so that the next check sees only what DeleteCurrent passed to FreeItem.
        store.freed.clear();
        store.Get(0);
        store.DeleteCurrent();
        EXPECT_EQ(store.freed, (std::vector<int>{3}));
        // This item is left for the destructor's Clear. destroyed staying 0 shows it was recorded,
        // not deleted.
        store.Append(&a);
    }
    EXPECT_EQ(Counted::destroyed, 0);
}

} // namespace
