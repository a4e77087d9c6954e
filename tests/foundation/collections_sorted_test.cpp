// Sorted lists and collections: ordered insert, duplicates, binary search
// results, the three finds, the unsorted flag, re-sorting, and ownership.
#include "foundation/sorted_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// key is the sort key. tag tells apart items with equal keys, so tests can see where a duplicate
// landed.
struct Item {
    static inline int alive = 0;
    static inline int destroyed = 0;
    int key;
    int tag;
    Item(int k, int t = 0) : key(k), tag(t) { ++alive; }
    ~Item() {
        --alive;
        ++destroyed;
    }
};

// descending flips the sign of Compare. That lets Sort be tested against a changed ordering rule
// without changing any items.
class ItemCollection : public TSortedCollection<Item, int> {
public:
    bool descending = false;

protected:
    const int* KeyOf(Item* item) const override { return &item->key; }
    int Compare(const int* a, const int* b) const override {
        // Produces -1, 0 or 1 from two comparisons, where a plain subtraction could overflow for
        // keys far apart.
        const int c = (*a > *b) - (*a < *b);
        return descending ? -c : c;
    }
};

// Same key and order as ItemCollection, but built on the list type. The ownership test shows it
// never frees the items it holds.
class ItemIndex : public TSortedObjectList<Item, int> {
protected:
    const int* KeyOf(Item* item) const override { return &item->key; }
    int Compare(const int* a, const int* b) const override { return (*a > *b) - (*a < *b); }
};

// Reads by index through At rather than the cursor, so checking the keys does not disturb Current.
template <class L> std::vector<int> Keys(L& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.At(i)->key);
    return out;
}

class SortedTest : public ::testing::Test {
protected:
    void SetUp() override { Item::alive = Item::destroyed = 0; }
    // Runs after every test, so each item a test creates must be freed by its owning collection or
    // deleted by the test itself.
    void TearDown() override { EXPECT_EQ(Item::alive, 0) << "an owned item leaked"; }
};

TEST_F(SortedTest, InsertKeepsOrderAndRefusesDuplicatesByDefault) {
    ItemCollection c;
    for (int k : {50, 10, 40, 20, 30})
        EXPECT_TRUE(c.Insert(new Item(k)));
    EXPECT_EQ(Keys(c), (std::vector<int>{10, 20, 30, 40, 50}));
    Item* dup = new Item(30);
    EXPECT_FALSE(c.Insert(dup));
    EXPECT_EQ(c.Count(), 5) << "a refused duplicate leaves the list unchanged";
    delete dup; // refused items stay the caller's
}

// With duplicates allowed, the second key 2 (tag 2) lands at index 1, ahead of the tag-1 item
// already there.
TEST_F(SortedTest, DuplicateGoesBeforeTheEqualItemTheSearchFound) {
    ItemCollection c;
    c.SetDuplicates(Duplicates::Allow);
    c.Insert(new Item(1));
    c.Insert(new Item(2, 1));
    c.Insert(new Item(3));
    EXPECT_TRUE(c.Insert(new Item(2, 2)));
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(c.At(1)->tag, 2);
    EXPECT_EQ(c.At(2)->tag, 1);
}

TEST_F(SortedTest, SearchGivesMatchOrInsertionPoint) {
    ItemIndex index;
    std::vector<Item> items;
    // The index holds raw pointers into this vector. Reserving first keeps emplace_back from
    // reallocating and leaving those pointers dangling.
    items.reserve(8);
    for (int k : {10, 20, 30, 40})
        items.emplace_back(k);
    for (Item& i : items)
        index.Insert(&i);
    struct Case {
        int key, result, position;
    } cases[] = {{10, 0, 0}, {40, 0, 3}, {25, -1, 2}, {5, -1, 0}, {45, -1, 4}, {30, 0, 2}};
    for (const Case& k : cases) {
        // Starting from -7 proves Search writes position even when nothing is found.
        int position = -7;
        EXPECT_EQ(index.Search(&k.key, position), k.result) << "key " << k.key;
        EXPECT_EQ(position, k.position) << "key " << k.key;
    }
    ItemIndex empty;
    int position = -7;
    const int key = 3;
    EXPECT_EQ(empty.Search(&key, position), -1);
    EXPECT_EQ(position, 0);
}

TEST_F(SortedTest, FindsMoveTheCursorAndGiveNullBeyondTheEnds) {
    ItemCollection c;
    for (int k : {10, 20, 30})
        c.Insert(new Item(k));
    struct Case {
        int key;
        int exact, after, before; // -1: null
    } cases[] = {
        {20, 20, 20, 20}, {15, -1, 20, 10}, {5, -1, 10, -1}, {35, -1, -1, 30}, {30, 30, 30, 30},
    };
    for (const Case& k : cases) {
        const int kv = k.key;
        Item* exact = c.FindExact(&kv);
        EXPECT_EQ(exact ? exact->key : -1, k.exact) << "exact " << k.key;
        Item* after = c.FindAtOrAfter(&kv);
        EXPECT_EQ(after ? after->key : -1, k.after) << "at or after " << k.key;
        if (after) {
            EXPECT_EQ(c.Current(), after);
        }
        Item* before = c.FindAtOrBefore(&kv);
        EXPECT_EQ(before ? before->key : -1, k.before) << "at or before " << k.key;
        if (before) {
            EXPECT_EQ(c.Current(), before);
        }
    }
}

TEST_F(SortedTest, UnsortedFlagAppendsInArrivalOrder) {
    ItemCollection c;
    // In unsorted mode each Insert appends and returns true, even for the repeated 1 that sorted
    // mode would refuse by default.
    c.SetOrdering(Ordering::Unsorted);
    for (int k : {3, 1, 2, 1})
        EXPECT_TRUE(c.Insert(new Item(k)));
    EXPECT_EQ(Keys(c), (std::vector<int>{3, 1, 2, 1}));
    c.SetOrdering(Ordering::Sorted);
    c.Sort();
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 1, 2, 3}));
}

TEST_F(SortedTest, SortReordersAfterTheRuleChanged) {
    ItemCollection c;
    c.SetDuplicates(Duplicates::Allow);
    std::mt19937 random(7);
    std::vector<int> expected;
    // Sizes cover empty, single and small lists up to 200. Keys modulo 50 give many equal keys,
    // and seed 7 makes each run identical. Clear frees the previous round's items.
    for (int n : {0, 1, 2, 3, 5, 17, 200}) {
        c.Clear();
        expected.clear();
        for (int i = 0; i < n; ++i) {
            const int k = static_cast<int>(random() % 50); // many equal keys
            c.Insert(new Item(k));
            expected.push_back(k);
        }
        c.descending = true;
        c.Sort();
        std::sort(expected.begin(), expected.end(), std::greater<int>());
        EXPECT_EQ(Keys(c), expected) << n << " items";
        c.descending = false;
        c.Sort();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Keys(c), expected) << n << " items";
    }
    // Already ordered and reversed input, the classic quicksort traps.
    c.Clear();
    // Inserting 0 to 2999 builds an already ascending list. Sorting it descending must then fully
    // reverse it.
    for (int i = 0; i < 3000; ++i)
        c.Insert(new Item(i));
    c.descending = true;
    c.Sort();
    EXPECT_EQ(c.At(0)->key, 2999);
    EXPECT_EQ(c.At(2999)->key, 0);
}

TEST_F(SortedTest, CollectionOwnsItsItemsButAnIndexDoesNot) {
    {
        ItemCollection owner;
        ItemIndex index;
        for (int k : {3, 1, 2}) {
            Item* item = new Item(k);
            owner.Insert(item);
            index.Insert(item);
        }
        const int two = 2;
        owner.FindExact(&two);
        index.FindExact(&two);
        // The index drops its pointer first, so it never holds an item the owner has deleted.
        index.RemoveCurrent(); // leave the index before the owner frees it
        owner.DeleteCurrent();
        EXPECT_EQ(Item::destroyed, 1);
        EXPECT_EQ(Keys(owner), (std::vector<int>{1, 3}));
        EXPECT_EQ(Keys(index), (std::vector<int>{1, 3}));
        // The index gives up its remaining pointers without freeing them. The owner's destructor
        // then frees the last two, bringing destroyed to 3.
        index.ForgetAll();
    }
    EXPECT_EQ(Item::destroyed, 3);
}

} // namespace
