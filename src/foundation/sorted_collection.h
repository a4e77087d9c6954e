// Typed sorted lists: TSortedObjectList<T,K> (does not own its items) and
// TSortedCollection<T,K> (owns them and deletes them). A subclass supplies
// KeyOf(T*), giving the key K inside an item, and Compare(K*, K*), negative,
// zero or positive as strcmp. Ordering, duplicates and the binary search are
// those of SortedObjectList; growth is that of ObjectList. A collection
// deletes every item exactly once: on DeleteCurrent, Clear and in its
// destructor; a subclass that overrides FreeItem(T*) must call Clear() in
// its own destructor, since the base destructor cannot reach the override.
#pragma once

#include "foundation/object_store.h"
#include "foundation/sorted_list.h"

template <class T, class K, class Base> class TTypedSortedList : public TTypedList<T, Base> {
public:
    void SetDuplicates(Duplicates d) noexcept { this->Untyped().SetDuplicates(d); }
    void SetOrdering(Ordering o) noexcept { this->Untyped().SetOrdering(o); }
    bool AllowsDuplicates() const noexcept { return this->Untyped().AllowsDuplicates(); }
    bool IsUnsorted() const noexcept { return this->Untyped().IsUnsorted(); }

    bool Insert(T* item) { return this->Untyped().Insert(item); }
    int Search(const K* key, int& index) const { return this->Untyped().Search(key, index); }
    T* FindExact(const K* key) { return static_cast<T*>(this->Untyped().FindExact(key)); }
    T* FindAtOrAfter(const K* key) { return static_cast<T*>(this->Untyped().FindAtOrAfter(key)); }
    T* FindAtOrBefore(const K* key) { return static_cast<T*>(this->Untyped().FindAtOrBefore(key)); }
    void Sort() { this->Untyped().Sort(); }

protected:
    virtual const K* KeyOf(T* item) const = 0;
    virtual int Compare(const K* key1, const K* key2) const = 0;

private:
    const void* KeyOf(void* item) const override { return KeyOf(static_cast<T*>(item)); }
    int Compare(const void* key1, const void* key2) const override {
        return Compare(static_cast<const K*>(key1), static_cast<const K*>(key2));
    }
};

template <class T, class K>
class TSortedObjectList : public TTypedSortedList<T, K, SortedObjectList> {};

template <class T, class K>
class TSortedCollectionAbstract : public TOwningList<T, TTypedSortedList<T, K, SortedCollection>> {
};

template <class T, class K> class TSortedCollection : public TSortedCollectionAbstract<T, K> {};
