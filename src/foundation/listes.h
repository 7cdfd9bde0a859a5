// Typed lists: ordered, growable lists of the value types, and lists of such lists.
//
// Every list owns its elements. Value lists keep their elements contiguously (point lists hold
// every polygon of every sail, so they must stay cheap to walk and to copy); a reference or
// pointer to an element stays valid until the list is next changed. Lists of lists own their
// inner lists through separate objects, so an inner list handed out by a getter stays where it
// is while the outer list grows or shrinks, until it is itself removed.
//
// Each list offers two levels of operations:
// - the primitives of the underlying list (Add, Insert, Delete, Items, Exchange, Sort, Clear,
//   capacity), which never call a change hook;
// - the typed operations (Ajouter, set_element, vider, ...), which follow the rules of each class
//   and, on the point lists, tell a derived class of every change through invalider().
// The point lists keep their primitives for reading only: their points change through the typed
// operations or through the editor of Edit(), which calls invalider() when it ends, so a derived
// class's cached measures cannot outlive a change of the points.
//
// Deep copies (copie) are the copy constructors; moving a list takes its storage and leaves the
// source empty; lists are not assigned (transfererFrom copies). Destruction frees every element. The
// geometric and numeric queries of these lists (sorting points, nearest searches, transforms, thinning) are
// not members: they are the free functions of the list operations (list_ops.h).
//
// Every set operation treats an index at or beyond the count as "append at the end". Getters
// return copies of the values (lists of lists: the inner list itself, still owned by the outer
// one). An index outside the list raises EListError "List index out of bounds (%d)".
#pragma once

#include "foundation/types.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tv {

class TStream;

// ---------------------------------------------------------------------------------------------
// Underlying lists
// ---------------------------------------------------------------------------------------------

// An ordered list of values held contiguously.
template <class T> class TValueList {
public:
    using value_type = T;

    TValueList() = default;
    TValueList(const TValueList&) = default;
    // Takes the source's storage; the source is left empty.
    TValueList(TValueList&& p_source) noexcept : f_items(std::move(p_source.f_items)) {
        p_source.f_items.clear();
    }
    TValueList& operator=(const TValueList&) = delete;
    TValueList& operator=(TValueList&&) = delete;
    virtual ~TValueList() = default;

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    int32_t GetCapacity() const { return static_cast<int32_t>(f_items.capacity()); }
    // Reserves room for n elements; n below the count raises "List capacity out of bounds (%d)".
    void SetCapacity(int32_t n) {
        if (n < GetCount())
            throw EListError::CapacityOutOfBounds(n);
        f_items.reserve(static_cast<size_t>(n));
    }

    // Appends and returns the new index.
    int32_t Add(const T& value) {
        f_items.push_back(value);
        return GetCount() - 1;
    }
    // Inserts before index (0..count; count appends).
    void Insert(int32_t index, const T& value) {
        if (index < 0 || index > GetCount())
            throw EListError::IndexOutOfBounds(index);
        f_items.insert(f_items.begin() + index, value);
    }
    // Removes the element at index; later elements move down.
    void Delete(int32_t index) {
        CheckIndex(index);
        f_items.erase(f_items.begin() + index);
    }
    void Exchange(int32_t i, int32_t j) {
        CheckIndex(i);
        CheckIndex(j);
        std::swap(f_items[static_cast<size_t>(i)], f_items[static_cast<size_t>(j)]);
    }
    // Moves the element at cur to position dest.
    void Move(int32_t cur, int32_t dest) {
        CheckIndex(cur);
        CheckIndex(dest);
        T value = f_items[static_cast<size_t>(cur)];
        f_items.erase(f_items.begin() + cur);
        f_items.insert(f_items.begin() + dest, value);
    }
    // In-place access to the element at index.
    T& Items(int32_t index) {
        CheckIndex(index);
        return f_items[static_cast<size_t>(index)];
    }
    const T& Items(int32_t index) const {
        CheckIndex(index);
        return f_items[static_cast<size_t>(index)];
    }
    virtual void Clear() {
        f_items.clear();
        f_items.shrink_to_fit();
    }
    // Sorts with a strict "less" predicate. Not stable: equal keys may end in any order.
    template <class Less> void Sort(Less less) { std::sort(f_items.begin(), f_items.end(), less); }

    // The whole storage, for loops over many points. Changing it bypasses the change hooks.
    std::vector<T>& Elements() { return f_items; }
    const std::vector<T>& Elements() const { return f_items; }
    auto begin() const { return f_items.begin(); }
    auto end() const { return f_items.end(); }

protected:
    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= GetCount())
            throw EListError::IndexOutOfBounds(index);
    }
    // Overwrites index 0..count-1, appends for any index from count upwards.
    void StoreOrAppend(int32_t index, const T& value) {
        if (index < 0)
            throw EListError::IndexOutOfBounds(index);
        if (index < GetCount())
            f_items[static_cast<size_t>(index)] = value;
        else
            f_items.push_back(value);
    }
    void InsertOrAppend(int32_t index, const T& value) {
        if (index >= GetCount())
            f_items.push_back(value);
        else
            Insert(index, value);
    }
    void CopyValuesFrom(const TValueList& source) {
        f_items.clear();
        f_items.reserve(source.f_items.size());
        f_items.insert(f_items.end(), source.f_items.begin(), source.f_items.end());
    }
    void SwapEnds() {
        const size_t n = f_items.size();
        for (size_t i = 0; i < n / 2; ++i)
            std::swap(f_items[i], f_items[n - 1 - i]);
    }

    std::vector<T> f_items;
};

// What an owning list does with an index outside it.
enum class OutOfRange {
    Raise,  // EListError "List index out of bounds (%d)"
    Ignore, // an item read there is null, removing or exchanging there does nothing
};

// An ordered list of objects that it owns. The objects stay where they are while the list
// changes; removing one frees it. Policy says what reading, removing or exchanging at an index
// outside the list does; inserting beyond the end always raises.
template <class T, OutOfRange Policy = OutOfRange::Raise> class TOwnedList {
public:
    TOwnedList() = default;
    TOwnedList(const TOwnedList&) = delete;
    // Takes the source's objects; the source is left empty.
    TOwnedList(TOwnedList&& p_source) noexcept : f_items(std::move(p_source.f_items)) {
        p_source.f_items.clear();
    }
    TOwnedList& operator=(const TOwnedList&) = delete;
    TOwnedList& operator=(TOwnedList&&) = delete;
    virtual ~TOwnedList() { FreeFromLast(); }

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    int32_t GetCapacity() const { return static_cast<int32_t>(f_items.capacity()); }
    void SetCapacity(int32_t n) {
        if (n < GetCount())
            throw EListError::CapacityOutOfBounds(n);
        f_items.reserve(static_cast<size_t>(n));
    }

    // Takes ownership and returns the new index.
    int32_t Add(std::unique_ptr<T> item) {
        f_items.push_back(std::move(item));
        return GetCount() - 1;
    }
    void Insert(int32_t index, std::unique_ptr<T> item) {
        if (index < 0 || index > GetCount())
            throw EListError::IndexOutOfBounds(index);
        // Appended and rotated into place: the same order as an insert, without the reallocating
        // insert in which GCC's optimiser reports a null dereference that cannot happen.
        f_items.push_back(std::move(item));
        std::rotate(f_items.begin() + index, f_items.end() - 1, f_items.end());
    }
    // Removes and frees the object at index.
    void Delete(int32_t index) {
        if (InRange(index))
            f_items.erase(f_items.begin() + index);
    }
    // Removes the object at index without freeing it and hands it to the caller.
    std::unique_ptr<T> Extract(int32_t index) {
        if (!InRange(index))
            return nullptr;
        std::unique_ptr<T> item = std::move(f_items[static_cast<size_t>(index)]);
        f_items.erase(f_items.begin() + index);
        return item;
    }
    // Hands every object to the caller, in order, without freeing any; the list is left empty.
    std::vector<std::unique_ptr<T>> ExtractAll() {
        std::vector<std::unique_ptr<T>> items = std::move(f_items);
        f_items.clear();
        return items;
    }
    // Frees every object, from the last, and takes p_items in their place.
    void ReplaceAll(std::vector<std::unique_ptr<T>> p_items) {
        FreeFromLast();
        f_items = std::move(p_items);
    }
    void Exchange(int32_t i, int32_t j) {
        if (InRange(i) && InRange(j))
            std::swap(f_items[static_cast<size_t>(i)], f_items[static_cast<size_t>(j)]);
    }
    // The object at index, still owned by the list.
    T* Items(int32_t index) const {
        return InRange(index) ? f_items[static_cast<size_t>(index)].get() : nullptr;
    }
    // Frees every object, from the last.
    virtual void Clear() {
        FreeFromLast();
        f_items.shrink_to_fit();
    }
    // Empties the list, then appends a copy of each source object, made by p_copier(copy, source)
    // into a default-made T (without a copier, by T's TransfererFrom). The copies are made before
    // the old objects go, since the source may be owned by one of them; a list copied from itself
    // stays as it is.
    void CopyItemsFrom(const TOwnedList& p_source) {
        CopyItemsFrom(p_source, [](T& p_copy, const T& p_item) { p_copy.TransfererFrom(p_item); });
    }
    template <class Copier> void CopyItemsFrom(const TOwnedList& p_source, Copier p_copier) {
        if (&p_source == this)
            return;
        std::vector<std::unique_ptr<T>> copies;
        copies.reserve(p_source.f_items.size());
        for (const auto& item : p_source.f_items) {
            auto copy = std::make_unique<T>();
            p_copier(*copy, *item);
            copies.push_back(std::move(copy));
        }
        ReplaceAll(std::move(copies));
    }

    // The owned objects in order, for reading.
    auto begin() const { return f_items.cbegin(); }
    auto end() const { return f_items.cend(); }

protected:
    // Whether index names an object; outside the list, raises when the policy says so.
    bool InRange(int32_t index) const {
        if (index >= 0 && index < GetCount())
            return true;
        if constexpr (Policy == OutOfRange::Raise)
            throw EListError::IndexOutOfBounds(index);
        return false;
    }
    void CheckIndex(int32_t index) const { InRange(index); }
    void FreeFromLast() {
        while (!f_items.empty())
            f_items.pop_back();
    }

    std::vector<std::unique_ptr<T>> f_items;
};

// Reverses the order of the items of any list (nothing for fewer than two).
template <class L> void list_reverse(L& list) {
    const int32_t n = list.GetCount();
    for (int32_t i = 0; i < n / 2; ++i)
        list.Exchange(i, n - 1 - i);
}

// ---------------------------------------------------------------------------------------------
// Point lists: every change through the typed operations calls invalider()
// ---------------------------------------------------------------------------------------------

// Raw write access to the points of a point list, for work on many points at once: the points
// as a std::vector while the editor lives, and the list's invalider() once when it ends (also
// when an exception ends it). Keep it no longer than the change: `{ auto edit = poly.Edit();
// ... }`, or `poly.Edit()->push_back(P)` for one statement. Not `for (auto& P : *poly.Edit())`:
// that editor ends before the loop runs.
template <class List, class T> class TPointsEditor {
public:
    TPointsEditor(List& p_list, std::vector<T>& p_points) : f_list(p_list), f_points(p_points) {}
    TPointsEditor(const TPointsEditor&) = delete;
    TPointsEditor& operator=(const TPointsEditor&) = delete;
    ~TPointsEditor() { f_list.invalider(); }

    std::vector<T>& Points() { return f_points; }
    std::vector<T>& operator*() { return f_points; }
    std::vector<T>* operator->() { return &f_points; }
    // The point at index; an index outside the list raises EListError.
    T& Items(int32_t p_index) {
        if (p_index < 0 || p_index >= static_cast<int32_t>(f_points.size()))
            throw EListError::IndexOutOfBounds(p_index);
        return f_points[static_cast<size_t>(p_index)];
    }
    // Removes the point at index; later points move down.
    void Delete(int32_t p_index) {
        Items(p_index);
        f_points.erase(f_points.begin() + p_index);
    }

private:
    List& f_list;
    std::vector<T>& f_points;
};

// 2D points. Copying: the copy constructor runs transfererFrom and then invalider of this class.
// A derived class whose own overrides must run during a copy constructs its base empty and then
// calls transfererFrom(source) and invalider() from its own constructor, where they dispatch to it.
class t_liste_vect2 : public TValueList<t_vect2> {
public:
    using Editor = TPointsEditor<t_liste_vect2, t_vect2>;

    t_liste_vect2() = default;
    t_liste_vect2(const t_liste_vect2& p_source);
    // Takes the source's points without any hook; the source is left empty.
    t_liste_vect2(t_liste_vect2&& p_source) noexcept = default;
    ~t_liste_vect2() override = default;

    // Read access; the points change through the operations below or through Edit().
    const t_vect2& Items(int32_t p_index) const { return TValueList::Items(p_index); }
    const std::vector<t_vect2>& Elements() const { return f_items; }
    // Write access to the points; invalider() runs when the editor ends.
    Editor Edit() { return Editor(*this, f_items); }

    t_vect2 get_element(int32_t p_indice) const { return Items(p_indice); }
    // 0..count-1 overwrites, any larger index appends; then invalider.
    void set_element(int32_t p_indice, t_vect2 p_valeur);
    // Appends, invalider, returns the new index.
    int32_t Ajouter(t_vect2 p_point);
    // Inserts before p_indice (an index at or past the end appends); then invalider.
    void inserer(t_vect2 p_valeur, int32_t p_indice);
    // Removes the point, later points move down; invalider.
    void supprimer_element(int32_t p_indice);
    // Removes the points one by one from the last (one invalider each), then one more invalider.
    virtual void vider();
    // vider, then copies of all source points with no further invalider.
    virtual void transfererFrom(const t_liste_vect2& p_source);
    t_vect2 premier() const { return Items(0); }
    virtual t_vect2 dernier() const { return Items(GetCount() - 1); }
    // Reverses the order through set_element (one invalider per write), then invalider.
    void inverser();
    // Change hook: derived classes drop their cached values here.
    virtual void invalider() {}
    // Origin for an empty list; the middle point for an odd count; the midpoint of the two
    // middle points for an even count.
    t_vect2 PointIndiceMilieu() const;
    // 0 for fewer than two points; (n-1)/2 for odd n; n/2 for even n.
    int32_t IndiceMilieu() const;

protected:
    // The primitives change the points without the hook: derived classes only.
    using TValueList::Add;
    using TValueList::Clear;
    using TValueList::Delete;
    using TValueList::Exchange;
    using TValueList::Insert;
    using TValueList::Move;
    using TValueList::Sort;
};

// 3D points. Unlike t_liste_vect2, the copy constructor copies the points directly without any
// hook, and vider empties at once with a single invalider.
class t_liste_vect3 : public TValueList<t_vect3> {
public:
    using Editor = TPointsEditor<t_liste_vect3, t_vect3>;

    t_liste_vect3() = default;
    t_liste_vect3(const t_liste_vect3& p_source) = default;
    // Takes the source's points without any hook; the source is left empty.
    t_liste_vect3(t_liste_vect3&& p_source) noexcept = default;
    ~t_liste_vect3() override = default;

    // Read access; the points change through the operations below or through Edit().
    const t_vect3& Items(int32_t p_index) const { return TValueList::Items(p_index); }
    const std::vector<t_vect3>& Elements() const { return f_items; }
    // Write access to the points; invalider() runs when the editor ends.
    Editor Edit() { return Editor(*this, f_items); }

    t_vect3 get_element(int32_t p_indice) const { return Items(p_indice); }
    void set_element(int32_t p_indice, t_vect3 p_valeur);
    // Appends, invalider, returns the new index.
    int32_t ajouter(t_vect3 p_valeur);
    void inserer(t_vect3 p_valeur, int32_t p_indice);
    void supprimer_element(int32_t p_indice);
    // Frees all points, Clear, then one invalider.
    virtual void vider();
    // vider, then copies of all source points with no further invalider.
    virtual void transfererFrom(const t_liste_vect3& p_source);
    t_vect3 premier() const { return Items(0); }
    virtual t_vect3 dernier() const { return Items(GetCount() - 1); }
    void inverser();
    virtual void invalider() {}
    t_vect3 PointIndiceMilieu() const;

protected:
    // The primitives change the points without the hook: derived classes only.
    using TValueList::Add;
    using TValueList::Clear;
    using TValueList::Delete;
    using TValueList::Exchange;
    using TValueList::Insert;
    using TValueList::Move;
    using TValueList::Sort;
};

// ---------------------------------------------------------------------------------------------
// Integer lists
// ---------------------------------------------------------------------------------------------

class t_liste_entiers : public TValueList<int32_t> {
public:
    t_liste_entiers() = default;
    t_liste_entiers(const t_liste_entiers& p_source) = default;
    t_liste_entiers(t_liste_entiers&& p_source) noexcept = default;
    ~t_liste_entiers() override = default;

    int32_t get_valeur(int32_t i) const { return Items(i); }
    void SET_valeur(int32_t i, int32_t p_valeur) { StoreOrAppend(i, p_valeur); }
    int32_t ajouter(int32_t p_valeur) { return Add(p_valeur); }
    void inserer(int32_t p_valeur, int32_t p_indice) { InsertOrAppend(p_indice, p_valeur); }
    void supprimer_element(int32_t p_indice) { Delete(p_indice); }
    void inverser() { SwapEnds(); }
    void transfererFrom(const t_liste_entiers& p_source) { CopyValuesFrom(p_source); }
    // Ascending when the flag is set, descending otherwise.
    void trier(bool p_ordreCroissant);
    void vider() { Clear(); }

    // Stream form: a signed 32-bit count, then the values, all little-endian.
    void ecrire_sur_stream(TStream& p_stream) const;
    // Replaces the content with the values read. A negative count raises "List capacity out of
    // bounds (%d)"; a count larger than what remains in the stream raises the stream read error.
    // In both cases nothing is allocated and the list keeps its content.
    void Lire_Stream(TStream& p_stream);
};

// Index lists.
class t_liste_indice : public t_liste_entiers {
public:
    t_liste_indice() = default;
    t_liste_indice(const t_liste_indice& p_source) = default;
    t_liste_indice(t_liste_indice&& p_source) noexcept = default;
    ~t_liste_indice() override = default;

    // Index of the first entry equal to the value; -1 when absent.
    int32_t indice(int32_t p_val) const;
    // For an ascending list: the index of the last entry not greater than the value, found by
    // scanning from the start; -1 when the first entry is already greater or the list is empty.
    int32_t indiceValInferieure(int32_t p_val) const;
    // Number of negative entries among the indices 0..min(p_index, count-1).
    int32_t CountValNegUntilIndex(int32_t p_index) const;
    // Removes every entry equal to the value.
    void SupprimerValeur(int32_t p_val);
    // Sorts ascending and keeps each value once.
    void trierEtRetirerDoublon();
    // Closes an index loop: with more than one entry, appends a copy of entry 0.
    void fermer();
    // For a closed loop (last entry equal to the first): makes the loop start and end at the entry
    // now at p_indice. Nothing when p_indice >= count-1.
    void StartListeFermeAtIndice(int32_t p_indice);
};

// Sorts ascending (or descending) and turns the result into the cycle that starts at the first
// entry not below (ascending) or not above (descending) the value, when there is one.
void sort_indices_from_value(t_liste_indice& p_liste, int32_t p_value, bool p_ascending);

// A ragged integer matrix: one owned row list per line.
class t_Mat_entiers : public TOwnedList<t_liste_entiers> {
public:
    t_Mat_entiers() = default;
    // Deep copy.
    t_Mat_entiers(const t_Mat_entiers& p_source);
    t_Mat_entiers(t_Mat_entiers&& p_source) noexcept = default;
    ~t_Mat_entiers() override = default;

    // Takes ownership of the row; returns its index.
    int32_t Ajouter_liste(std::unique_ptr<t_liste_entiers> p_liste);
    // The row, still owned by the matrix; nullptr when the matrix has no rows at all.
    t_liste_entiers* Get_liste(int32_t i_lig) const;
    int32_t GET_valeur(int32_t i_lig, int32_t i_col) const;
    // Values in the row; 0 when the matrix has no rows at all.
    int32_t GET_count(int32_t i_lig) const;
    void supprimerLigne(int32_t i_lig) { Delete(i_lig); }
    void vider() { Clear(); }
};

class t_liste_Mat_entiers : public TOwnedList<t_Mat_entiers> {
public:
    t_liste_Mat_entiers() = default;
    t_liste_Mat_entiers(t_liste_Mat_entiers&& p_source) noexcept = default;
    ~t_liste_Mat_entiers() override = default;

    // Row j of matrix i; nullptr when matrix i has no rows at all, as Get_liste.
    t_liste_entiers* Get_valeur(int32_t i, int32_t j) const;
    // Takes ownership of the row in every case: replaces row j of matrix i (freeing the old one)
    // when both exist; appends it to matrix i when j is past its rows; appends a new matrix
    // holding only that row when i is past the matrices.
    void Set_valeur(int32_t i, int32_t j, std::unique_ptr<t_liste_entiers> p_valeur);
    void supprimer(int32_t index) { Delete(index); }
    void vider() { Clear(); }
};

// A plain integer matrix of growable rows. Rows are sized with setNbCols before SET_valeur.
class t_MatArray_entiers {
public:
    t_MatArray_entiers() = default;
    // Deep copy.
    t_MatArray_entiers(const t_MatArray_entiers& p_source) = default;
    t_MatArray_entiers(t_MatArray_entiers&& p_source) noexcept = default;
    t_MatArray_entiers& operator=(const t_MatArray_entiers&) = delete;
    virtual ~t_MatArray_entiers() = default;

    int32_t Count() const { return static_cast<int32_t>(f_Matrice.size()); }
    int32_t GET_count(int32_t i_lig) const;
    int32_t GET_valeur(int32_t i_lig, int32_t i_col) const;
    void SET_valeur(int32_t i_lig, int32_t i_col, int32_t p_valeur);
    // New rows are empty and new values 0; shrinking drops what is past the new size.
    void setNbLignes(int32_t p_nbLignes);
    void setNbCols(int32_t i_lig, int32_t p_nbCols);

    std::vector<std::vector<int32_t>> f_Matrice;

private:
    void CheckRow(int32_t i_lig) const;
};

class t_liste_int64 : public TValueList<int64_t> {
public:
    void ajouter(int64_t p_valeur) { Add(p_valeur); }
    int64_t get_valeur(int32_t i) const { return Items(i); }
    void supprimer_element(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

class t_liste_couple_entiers : public TValueList<t_couple_entier> {
public:
    t_liste_couple_entiers() = default;
    t_liste_couple_entiers(const t_liste_couple_entiers& p_source) = default;
    t_liste_couple_entiers(t_liste_couple_entiers&& p_source) noexcept = default;

    void ajouter(t_couple_entier p_valeur) { Add(p_valeur); }
    t_couple_entier get_valeur(int32_t i) const { return Items(i); }
    void transfererFrom(const t_liste_couple_entiers& p_source) { CopyValuesFrom(p_source); }
    void vider() { Clear(); }
};

class t_liste_triplet_entiers : public TValueList<t_triplet_entier> {
public:
    void ajouter(t_triplet_entier p_valeur) { Add(p_valeur); }
    t_triplet_entier get_valeur(int32_t i) const { return Items(i); }
    void vider() { Clear(); }
};

// ---------------------------------------------------------------------------------------------
// Float, flag, colour and date lists
// ---------------------------------------------------------------------------------------------

class t_liste_reels : public TValueList<float> {
public:
    t_liste_reels() = default;
    t_liste_reels(const t_liste_reels& p_source) = default;
    t_liste_reels(t_liste_reels&& p_source) noexcept = default;
    ~t_liste_reels() override = default;

    float GET_valeur(int32_t i) const { return Items(i); }
    void SET_valeur(int32_t i, float p_valeur) { StoreOrAppend(i, p_valeur); }
    int32_t Ajouter(float p_valeur) { return Add(p_valeur); }
    void inserer(float p_valeur, int32_t p_indice) { InsertOrAppend(p_indice, p_valeur); }
    // An index outside the list is ignored.
    void supprime(int32_t p_indice);
    void inverser() { SwapEnds(); }
    void transfererFrom(const t_liste_reels& p_source) { CopyValuesFrom(p_source); }
    void vider() { Clear(); }
    // Ascending.
    void trier();
};

// Flags, one byte each (0 = false).
class t_liste_Boolean : public TValueList<uint8_t> {
public:
    t_liste_Boolean() = default;
    t_liste_Boolean(const t_liste_Boolean& p_source) = default;
    t_liste_Boolean(t_liste_Boolean&& p_source) noexcept = default;
    ~t_liste_Boolean() override = default;

    void ajouter(bool p_valeur) { Add(p_valeur ? 1 : 0); }
    bool GET_valeur(int32_t i) const { return Items(i) != 0; }
    void SET_valeur(int32_t i, bool p_valeur) { StoreOrAppend(i, p_valeur ? 1 : 0); }
    void inserer(bool p_valeur, int32_t p_indice) { InsertOrAppend(p_indice, p_valeur ? 1 : 0); }
    void supprime(int32_t p_indice) { Delete(p_indice); }
    void transfererFrom(const t_liste_Boolean& p_source) { CopyValuesFrom(p_source); }
    void vider() { Clear(); }
};

class t_liste_liste_Boolean : public TOwnedList<t_liste_Boolean> {
public:
    // Takes ownership.
    void ajouter(std::unique_ptr<t_liste_Boolean> p_liste) { Add(std::move(p_liste)); }
    // The inner list, still owned by this list.
    t_liste_Boolean* GET_valeur(int32_t i) const { return Items(i); }
    bool Get_boolean(int32_t i, int32_t j) const { return Items(i)->GET_valeur(j); }
    // SET_valeur on inner list i: j at or past its count appends.
    void Set_boolean(int32_t i, int32_t j, bool p_valeur) { Items(i)->SET_valeur(j, p_valeur); }
    void supprime(int32_t index) { Delete(index); }
    // Empties this list, then appends copies of the source's inner lists.
    void transfererFrom(const t_liste_liste_Boolean& p_source);
    void vider() { Clear(); }
};

// 32-bit colour values: red in the lowest byte.
class t_liste_Color : public TValueList<uint32_t> {
public:
    int32_t ajouter(uint32_t p_valeur) { return Add(p_valeur); }
    void supprime(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

class t_liste_liste_Color : public TOwnedList<t_liste_Color> {
public:
    void supprime(int32_t index) { Delete(index); }
    void vider() { Clear(); }
};

class t_liste_CoulRGB : public TValueList<t_coulRGB> {
public:
    t_liste_CoulRGB() = default;
    t_liste_CoulRGB(const t_liste_CoulRGB& p_source) = default;
    t_liste_CoulRGB(t_liste_CoulRGB&& p_source) noexcept = default;

    int32_t ajouter(t_coulRGB p_value) { return Add(p_value); }
    t_coulRGB GET_valeur(int32_t i) const { return Items(i); }
    void supprime(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

// Date-times as days since 30 December 1899, the fraction being the time of day.
class t_liste_datetimes : public TValueList<double> {
public:
    int32_t Ajouter(double p_valeur) { return Add(p_valeur); }
    double GET_valeur(int32_t i) const { return Items(i); }
    void vider() { Clear(); }
};

class t_liste_liste_reels : public TOwnedList<t_liste_reels> {
public:
    t_liste_liste_reels() = default;
    t_liste_liste_reels(t_liste_liste_reels&& p_source) noexcept = default;

    // Takes ownership; returns the index.
    int32_t ajouter(std::unique_ptr<t_liste_reels> p_liste) { return Add(std::move(p_liste)); }
    t_liste_reels* get_liste_reels(int32_t i) const { return Items(i); }
    void supprimer(int32_t index) { Delete(index); }
    // Empties this list, then appends copies of the source's inner lists.
    void transfererFrom(const t_liste_liste_reels& p_source);
    void vider() { Clear(); }
};

class t_liste_liste_indice : public TOwnedList<t_liste_indice> {
public:
    // Takes ownership; returns the index.
    int32_t ajouter(std::unique_ptr<t_liste_indice> p_liste) { return Add(std::move(p_liste)); }
    t_liste_indice* get_liste(int32_t i) const { return Items(i); }
    // Removes the inner list and frees it.
    void supprimer_liste(int32_t index) { Delete(index); }
    void vider() { Clear(); }
};

// ---------------------------------------------------------------------------------------------
// Lists of wider vectors and matrices
// ---------------------------------------------------------------------------------------------

class t_liste_vect4 : public TValueList<t_vect4> {
public:
    void ajouter(t_vect4 p_valeur) { Add(p_valeur); }
    t_vect4 get_element(int32_t p_indice) const { return Items(p_indice); }
    void supprimer_element(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
    virtual void transfererFrom(const t_liste_vect4& p_source) { CopyValuesFrom(p_source); }
};

// Filled only by transfererFrom.
class t_liste_vect5 : public TValueList<t_vect5> {
public:
    t_vect5 get_element(int32_t p_indice) const { return Items(p_indice); }
    void supprimer_element(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
    virtual void transfererFrom(const t_liste_vect5& p_source) { CopyValuesFrom(p_source); }
};

class t_liste_vect7 : public TValueList<t_vect7> {
public:
    void ajouter(t_vect7 p_valeur) { Add(p_valeur); }
    t_vect7 get_element(int32_t p_indice) const { return Items(p_indice); }
    void supprimer_element(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
    virtual void transfererFrom(const t_liste_vect7& p_source) { CopyValuesFrom(p_source); }
};

class t_liste_mat44 : public TValueList<t_mat44> {
public:
    t_liste_mat44() = default;
    t_liste_mat44(const t_liste_mat44& p_source) = default;
    t_liste_mat44(t_liste_mat44&& p_source) noexcept = default;

    void ajouter(const t_mat44& p_valeur) { Add(p_valeur); }
    t_mat44 get_element(int32_t p_indice) const { return Items(p_indice); }
    void set_element(int32_t p_indice, const t_mat44& p_valeur) { StoreOrAppend(p_indice, p_valeur); }
    void supprimer_element(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

// ---------------------------------------------------------------------------------------------
// Points and quaternions looked up by identifier
// ---------------------------------------------------------------------------------------------

class t_liste_PointsAndQuats {
public:
    t_liste_PointsAndQuats();
    t_liste_PointsAndQuats(const t_liste_PointsAndQuats&) = delete;
    t_liste_PointsAndQuats& operator=(const t_liste_PointsAndQuats&) = delete;
    virtual ~t_liste_PointsAndQuats() = default;

    // True and the point when p_id has an entry (>= 0) in f_listeIndicePointsIds; false otherwise.
    bool FindPointFast(int32_t p_id, t_vect3& pv_point) const;
    // The same for quaternions through f_listeIndiceQuatsIds.
    bool FindQuatFast(int32_t p_id, t_vect4& pv_quat) const;

    std::unique_ptr<t_liste_vect3> f_listePoints;
    std::unique_ptr<t_liste_indice> f_listePointsIds;
    std::unique_ptr<t_liste_vect4> f_listeQuats;
    std::unique_ptr<t_liste_indice> f_listeQuatsIds;
    std::unique_ptr<t_liste_indice> f_listeIndicePointsIds;
    std::unique_ptr<t_liste_indice> f_listeIndiceQuatsIds;
};

} // namespace tv
