// The lists of the project records: each owns its items and offers a getter by index (null out
// of range), append (returns the index), removal by index (frees; ignored out of range) and
// emptying (frees all, first to last). Derived lists give these their own names.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

template <class T> class TOwnedItemList {
public:
    TOwnedItemList() = default;
    TOwnedItemList(const TOwnedItemList&) = delete;
    TOwnedItemList& operator=(const TOwnedItemList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }

protected:
    T* Get(int32_t p_index) const {
        return p_index >= 0 && p_index < GetCount() ? f_items[static_cast<size_t>(p_index)].get() : nullptr;
    }
    int32_t Append(std::unique_ptr<T> p_item) {
        f_items.push_back(std::move(p_item));
        return GetCount() - 1;
    }
    void Remove(int32_t p_index) {
        if (p_index >= 0 && p_index < GetCount())
            f_items.erase(f_items.begin() + p_index);
    }
    void FreeAll() {
        for (auto& item : f_items)
            item.reset();
        f_items.clear();
    }
    // Empties the list, then appends a copy of each source item made by T's TransfererFrom.
    void CopyItemsFrom(const TOwnedItemList& p_source) {
        CopyItemsFrom(p_source, [](T& copy, const T& item) { copy.TransfererFrom(item); });
    }
    template <class Copier> void CopyItemsFrom(const TOwnedItemList& p_source, Copier p_copier) {
        if (&p_source == this)
            return;
        // The copies are made before the old items go: the source may be owned by one of them.
        std::vector<std::unique_ptr<T>> copies;
        for (const auto& item : p_source.f_items) {
            auto copy = std::make_unique<T>();
            p_copier(*copy, *item);
            copies.push_back(std::move(copy));
        }
        std::swap(f_items, copies);
        for (auto& item : copies)
            item.reset();
    }

    std::vector<std::unique_ptr<T>> f_items;
};

} // namespace tv
