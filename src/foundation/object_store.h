// Typed lists over the untyped pointer arrays: TObjectList<T> (does not own
// its items) and TObjectStore<T> (owns them and deletes them).
// The untyped base is inherited privately, so only T* goes in and comes out.
// Growth and cursor rules are those of ObjectList. A store deletes every item
// exactly once: on DeleteCurrent, Clear and in its destructor; a subclass that
// overrides FreeItem(T*) must call Clear() in its own destructor, since the
// base destructor can no longer reach the override.
#pragma once

#include "foundation/object_list.h"

// The typed face of an untyped list class; the shared part of every typed
// list and collection template.
template <class T, class Base> class TTypedList : private Base {
public:
    using Base::Capacity;
    using Base::Count;
    using Base::CurrentIndex;
    using Base::ForgetAll;
    using Base::RemoveRange;

    T* At(int i) const noexcept { return static_cast<T*>(Base::At(i)); }
    T* Get(int i) noexcept { return static_cast<T*>(Base::Get(i)); }
    T* First() noexcept { return static_cast<T*>(Base::First()); }
    T* Next() noexcept { return static_cast<T*>(Base::Next()); }
    T* Prev() noexcept { return static_cast<T*>(Base::Prev()); }
    T* Last() noexcept { return static_cast<T*>(Base::Last()); }
    T* Current() const noexcept { return static_cast<T*>(Base::Current()); }
    void Append(T* item) { Base::Append(item); }
    void InsertAt(T* item, int i) { Base::InsertAt(item, i); }
    T* Remove(int i) noexcept { return static_cast<T*>(Base::Remove(i)); }
    T* RemoveCurrent() noexcept { return static_cast<T*>(Base::RemoveCurrent()); }
    T* ReplaceAt(int i, T* item) noexcept { return static_cast<T*>(Base::ReplaceAt(i, item)); }

protected:
    Base& Untyped() noexcept { return *this; }
    const Base& Untyped() const noexcept { return *this; }
};

template <class T> class TObjectList : public TTypedList<T, ObjectList> {};

// Ownership for a typed list whose untyped base is a store or a collection:
// FreeItem deletes a T, and Clear runs on destruction.
template <class T, class TypedBase> class TOwningList : public TypedBase {
public:
    ~TOwningList() override { Clear(); }

    void DeleteCurrent() { this->Untyped().DeleteCurrent(); }
    void Clear() { this->Untyped().Clear(); }

protected:
    virtual void FreeItem(T* item) { delete item; }

private:
    void FreeItem(void* item) override { FreeItem(static_cast<T*>(item)); }
};

template <class T>
class TObjectStoreAbstract : public TOwningList<T, TTypedList<T, ObjectStore>> {};

template <class T> class TObjectStore : public TObjectStoreAbstract<T> {};
