/*
 * Carries out the changes, searches and copies of the typed lists that are too long for the class
 * bodies. On the point lists a typed operation alters the storage through a primitive that knows
 * nothing of the hook, then calls invalider() so that a derived class can drop its cached
 * measures; a primitive that raises leaves before the hook. Integer and float lists have no hook
 * and work on f_items directly. Lists of lists are copied by building a new inner list for each
 * source one, so the two sides share nothing. The lookup by identifier goes through an index list
 * that turns an identifier into a position.
 */
#include "foundation/listes.h"

#include "foundation/vect_math.h"
#include "platform/stream.h"

#include <cmath>
#include <functional>

namespace tv {

// ---------------------------------------------------------------------------------------------
// t_liste_vect2
// ---------------------------------------------------------------------------------------------

t_liste_vect2::t_liste_vect2(const t_liste_vect2& p_source) : TValueList<t_vect2>() {
    // Virtual calls made while the base is being constructed stop at this class, so no derived
    // override of vider, transfererFrom or invalider runs here.
    transfererFrom(p_source);
    invalider();
}

// A negative index raises in StoreOrAppend, before anything is written and before the hook.
void t_liste_vect2::set_element(int32_t p_indice, t_vect2 p_valeur) {
    StoreOrAppend(p_indice, p_valeur);
    invalider();
}

int32_t t_liste_vect2::Ajouter(t_vect2 p_point) {
    const int32_t index = Add(p_point);
    invalider();
    return index;
}

void t_liste_vect2::inserer(t_vect2 p_valeur, int32_t p_indice) {
    InsertOrAppend(p_indice, p_valeur);
    invalider();
}

void t_liste_vect2::supprimer_element(int32_t p_indice) {
    Delete(p_indice);
    invalider();
}

void t_liste_vect2::vider() {
    // Going from the last index down means no erase has to move later points. The hook runs after
    // each removal, so an override sees the list at every intermediate size.
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        supprimer_element(i);
    // This call also gives an already empty list its one notification.
    invalider();
}

// The hook last runs inside vider, while the list is empty. A caller that needs it to run on the
// new points calls invalider() afterwards, as the copy constructor does.
void t_liste_vect2::transfererFrom(const t_liste_vect2& p_source) {
    // Without this test vider would empty the source before it is copied.
    if (&p_source == this)
        return;
    vider();
    CopyValuesFrom(p_source);
}

void t_liste_vect2::inverser() {
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n / 2; ++i) {
        // Both points are read by value before either write, since the first set_element
        // overwrites one of them. With 5 points the pairs are 0-4 and 1-3, and point 2 stays in
        // place.
        const t_vect2 a = get_element(i);
        const t_vect2 b = get_element(n - 1 - i);
        set_element(i, b);
        set_element(n - 1 - i, a);
    }
    invalider();
}

t_vect2 t_liste_vect2::PointIndiceMilieu() const {
    const int32_t n = GetCount();
    if (n == 0)
        return {0.0f, 0.0f};
    if (n % 2 == 1)
        return get_element((n - 1) / 2);
    // With 4 points this is the midpoint of points 1 and 2, generally not a point of the list.
    return vect2_middle(get_element(n / 2 - 1), get_element(n / 2));
}

int32_t t_liste_vect2::IndiceMilieu() const {
    const int32_t n = GetCount();
    // An empty list also gives 0, which is not a valid index there, so check the count before
    // using the result.
    if (n <= 1)
        return 0;
    // An even count takes the upper of the two middle points: 4 points give 2, 5 points also give
    // 2.
    return n % 2 == 1 ? (n - 1) / 2 : n / 2;
}

// ---------------------------------------------------------------------------------------------
// t_liste_vect3
// ---------------------------------------------------------------------------------------------

void t_liste_vect3::set_element(int32_t p_indice, t_vect3 p_valeur) {
    StoreOrAppend(p_indice, p_valeur);
    invalider();
}

int32_t t_liste_vect3::ajouter(t_vect3 p_valeur) {
    const int32_t index = Add(p_valeur);
    invalider();
    return index;
}

void t_liste_vect3::inserer(t_vect3 p_valeur, int32_t p_indice) {
    InsertOrAppend(p_indice, p_valeur);
    invalider();
}

void t_liste_vect3::supprimer_element(int32_t p_indice) {
    Delete(p_indice);
    invalider();
}

void t_liste_vect3::vider() {
    Clear();
    invalider();
}

void t_liste_vect3::transfererFrom(const t_liste_vect3& p_source) {
    // As for 2D points, vider would otherwise destroy the source of the copy.
    if (&p_source == this)
        return;
    vider();
    CopyValuesFrom(p_source);
}

void t_liste_vect3::inverser() {
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n / 2; ++i) {
        const t_vect3 a = get_element(i);
        const t_vect3 b = get_element(n - 1 - i);
        set_element(i, b);
        set_element(n - 1 - i, a);
    }
    invalider();
}

t_vect3 t_liste_vect3::PointIndiceMilieu() const {
    const int32_t n = GetCount();
    if (n == 0)
        return {0.0f, 0.0f, 0.0f};
    if (n % 2 == 1)
        return get_element((n - 1) / 2);
    return vect3_middle(get_element(n / 2 - 1), get_element(n / 2));
}

// ---------------------------------------------------------------------------------------------
// Integer lists
// ---------------------------------------------------------------------------------------------

void t_liste_entiers::trier(bool p_ordreCroissant) {
    if (p_ordreCroissant)
        Sort(std::less<int32_t>());
    else
        Sort(std::greater<int32_t>());
}

void t_liste_entiers::ecrire_sur_stream(TStream& p_stream) const {
    p_stream.WriteInt32(GetCount());
    for (int32_t value : f_items)
        p_stream.WriteInt32(value);
}

void t_liste_entiers::Lire_Stream(TStream& p_stream) {
    const int32_t count = p_stream.ReadInt32();
    // Tested before the conversion to size_t below, where a negative count would turn into a huge
    // one.
    if (count < 0)
        throw EListError::CapacityOutOfBounds(count);
    // Each value takes 4 bytes; checking the count against the stream first keeps a corrupt count
    // from driving the reserve below.
    p_stream.CheckCount(count, 4);
    // Values are gathered in a local vector, so a read that raises midway leaves f_items as it
    // was.
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        values.push_back(p_stream.ReadInt32());
    f_items = std::move(values);
}

int32_t t_liste_indice::indice(int32_t p_val) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (f_items[static_cast<size_t>(i)] == p_val)
            return i;
    return -1;
}

// The entry before the first greater one is the answer: in {2, 5, 5, 9}, the value 5 stops at
// index 3 and gives 2, 1 gives -1 and 10 gives 3.
int32_t t_liste_indice::indiceValInferieure(int32_t p_val) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (f_items[static_cast<size_t>(i)] > p_val)
            return i - 1;
    return GetCount() - 1;
}

int32_t t_liste_indice::CountValNegUntilIndex(int32_t p_index) const {
    // A negative p_index makes last negative as well, so the loop does not run and the count is 0.
    const int32_t last = std::min(p_index, GetCount() - 1);
    int32_t count = 0;
    for (int32_t i = 0; i <= last; ++i)
        if (f_items[static_cast<size_t>(i)] < 0)
            ++count;
    return count;
}

void t_liste_indice::SupprimerValeur(int32_t p_val) {
    std::erase(f_items, p_val);
}

void t_liste_indice::trierEtRetirerDoublon() {
    // std::unique drops only adjacent repeats, hence the sort first: {3, 1, 3} becomes {1, 3, 3},
    // then {1, 3}.
    std::sort(f_items.begin(), f_items.end());
    f_items.erase(std::unique(f_items.begin(), f_items.end()), f_items.end());
}

void t_liste_indice::fermer() {
    if (GetCount() > 1)
        Add(f_items.front());
}

// The closing copy is dropped, the open cycle rotated and then closed again. For {4, 7, 9, 4} and
// p_indice 2: {4, 7, 9}, {9, 4, 7}, {9, 4, 7, 9}.
void t_liste_indice::StartListeFermeAtIndice(int32_t p_indice) {
    // Index count-1 is the closing copy of entry 0, so the loop already starts there. The bound
    // also keeps p_indice inside the list once that copy is removed.
    if (p_indice >= GetCount() - 1)
        return;
    // An empty list reaches here with a negative index: removing "the last entry" is then an
    // index error, not a pop from nothing.
    Delete(GetCount() - 1);
    if (p_indice > 0)
        std::rotate(f_items.begin(), f_items.begin() + p_indice, f_items.end());
    fermer();
}

// With {5, 1, 8, 3} and the value 4, ascending gives {5, 8, 1, 3} and descending gives {3, 1, 8,
// 5}. When no entry is on the right side, as for 9 ascending, the plain sorted order stays.
void sort_indices_from_value(t_liste_indice& p_liste, int32_t p_value, bool p_ascending) {
    if (p_liste.GetCount() == 0)
        return;
    std::vector<int32_t>& v = p_liste.Elements();
    // Moving the first entry to the end while it is on the wrong side of the value amounts to a
    // rotation to the first entry on the right side; the guard on the last entry ensures one exists.
    if (p_ascending) {
        std::sort(v.begin(), v.end());
        if (v.back() >= p_value)
            std::rotate(v.begin(), std::find_if(v.begin(), v.end(), [&](int32_t x) { return x >= p_value; }),
                        v.end());
    } else {
        std::sort(v.begin(), v.end(), std::greater<int32_t>());
        if (p_value >= v.back())
            std::rotate(v.begin(), std::find_if(v.begin(), v.end(), [&](int32_t x) { return x <= p_value; }),
                        v.end());
    }
}

// Every row of the source must be non-null, since each is dereferenced to be copied.
t_Mat_entiers::t_Mat_entiers(const t_Mat_entiers& p_source) : TOwnedList<t_liste_entiers>() {
    SetCapacity(p_source.GetCount());
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        Add(std::make_unique<t_liste_entiers>(*p_source.Items(i)));
}

int32_t t_Mat_entiers::Ajouter_liste(std::unique_ptr<t_liste_entiers> p_liste) {
    return Add(std::move(p_liste));
}

// Only a matrix without rows gives nullptr; once there is a row, a bad index raises from Items.
t_liste_entiers* t_Mat_entiers::Get_liste(int32_t i_lig) const {
    if (GetCount() == 0)
        return nullptr;
    return Items(i_lig);
}

int32_t t_Mat_entiers::GET_valeur(int32_t i_lig, int32_t i_col) const {
    return Items(i_lig)->get_valeur(i_col);
}

int32_t t_Mat_entiers::GET_count(int32_t i_lig) const {
    if (GetCount() == 0)
        return 0;
    return Items(i_lig)->GetCount();
}

t_liste_entiers* t_liste_Mat_entiers::Get_valeur(int32_t i, int32_t j) const {
    return Items(i)->Get_liste(j);
}

void t_liste_Mat_entiers::Set_valeur(int32_t i, int32_t j, std::unique_ptr<t_liste_entiers> p_valeur) {
    if (i < 0)
        throw EListError::IndexOutOfBounds(i);
    // The new matrix receives the row at index 0 whatever j is, and j is not checked on this path.
    if (i >= GetCount()) {
        auto matrix = std::make_unique<t_Mat_entiers>();
        matrix->Ajouter_liste(std::move(p_valeur));
        Add(std::move(matrix));
        return;
    }
    t_Mat_entiers& matrix = *Items(i);
    if (j < 0)
        throw EListError::IndexOutOfBounds(j);
    if (j < matrix.GetCount()) {
        // After the removal j is at most the new count, so Insert accepts it even for the last
        // row. Pointers to the old row are dead from here on.
        matrix.Delete(j);
        matrix.Insert(j, std::move(p_valeur));
    } else {
        matrix.Ajouter_liste(std::move(p_valeur));
    }
}

void t_MatArray_entiers::CheckRow(int32_t i_lig) const {
    if (i_lig < 0 || i_lig >= Count())
        throw EListError::IndexOutOfBounds(i_lig);
}

int32_t t_MatArray_entiers::GET_count(int32_t i_lig) const {
    CheckRow(i_lig);
    return static_cast<int32_t>(f_Matrice[static_cast<size_t>(i_lig)].size());
}

int32_t t_MatArray_entiers::GET_valeur(int32_t i_lig, int32_t i_col) const {
    // GET_count checks the row, so a bad row raises before it is indexed; a negative column raises
    // first, with the column's index.
    if (i_col < 0 || i_col >= GET_count(i_lig))
        throw EListError::IndexOutOfBounds(i_col);
    return f_Matrice[static_cast<size_t>(i_lig)][static_cast<size_t>(i_col)];
}

void t_MatArray_entiers::SET_valeur(int32_t i_lig, int32_t i_col, int32_t p_valeur) {
    if (i_col < 0 || i_col >= GET_count(i_lig))
        throw EListError::IndexOutOfBounds(i_col);
    f_Matrice[static_cast<size_t>(i_lig)][static_cast<size_t>(i_col)] = p_valeur;
}

void t_MatArray_entiers::setNbLignes(int32_t p_nbLignes) {
    if (p_nbLignes < 0)
        throw EListError::CapacityOutOfBounds(p_nbLignes);
    f_Matrice.resize(static_cast<size_t>(p_nbLignes));
}

void t_MatArray_entiers::setNbCols(int32_t i_lig, int32_t p_nbCols) {
    CheckRow(i_lig);
    if (p_nbCols < 0)
        throw EListError::CapacityOutOfBounds(p_nbCols);
    f_Matrice[static_cast<size_t>(i_lig)].resize(static_cast<size_t>(p_nbCols), 0);
}

// ---------------------------------------------------------------------------------------------
// Float and flag lists
// ---------------------------------------------------------------------------------------------

void t_liste_reels::supprime(int32_t p_indice) {
    // Delete raises on a bad index, so the range is tested here to make such a call do nothing.
    if (p_indice >= 0 && p_indice < GetCount())
        Delete(p_indice);
}

void t_liste_reels::trier() {
    // NaN compares false with everything, which breaks the ordering a sort relies on (and can make
    // it run off the ends); keep NaNs together after every number instead.
    Sort([](float a, float b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
}

void t_liste_liste_Boolean::transfererFrom(const t_liste_liste_Boolean& p_source) {
    if (&p_source == this)
        return;
    // Frees the inner lists held so far, so pointers obtained from GET_valeur no longer hold after
    // a transfer.
    vider();
    SetCapacity(p_source.GetCount());
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        Add(std::make_unique<t_liste_Boolean>(*p_source.Items(i)));
}

void t_liste_liste_reels::transfererFrom(const t_liste_liste_reels& p_source) {
    if (&p_source == this)
        return;
    vider();
    SetCapacity(p_source.GetCount());
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        Add(std::make_unique<t_liste_reels>(*p_source.Items(i)));
}

// ---------------------------------------------------------------------------------------------
// t_liste_PointsAndQuats
// ---------------------------------------------------------------------------------------------

t_liste_PointsAndQuats::t_liste_PointsAndQuats()
    : f_listePoints(std::make_unique<t_liste_vect3>()), f_listePointsIds(std::make_unique<t_liste_indice>()),
      f_listeQuats(std::make_unique<t_liste_vect4>()), f_listeQuatsIds(std::make_unique<t_liste_indice>()),
      f_listeIndicePointsIds(std::make_unique<t_liste_indice>()),
      f_listeIndiceQuatsIds(std::make_unique<t_liste_indice>()) {}

// p_id is itself a position in f_listeIndicePointsIds, whose value is the position in
// f_listePoints: if entry 2 holds 5, identifier 2 gives point 5. No search is made and
// f_listePointsIds is not consulted. On false, pv_point keeps its former value.
bool t_liste_PointsAndQuats::FindPointFast(int32_t p_id, t_vect3& pv_point) const {
    if (p_id < 0 || p_id >= f_listeIndicePointsIds->GetCount())
        return false;
    const int32_t entry = f_listeIndicePointsIds->get_valeur(p_id);
    if (entry < 0)
        return false;
    // An entry at or past the number of points raises EListError rather than returning false, so
    // the index list must be kept in step with the points.
    pv_point = f_listePoints->get_element(entry);
    return true;
}

bool t_liste_PointsAndQuats::FindQuatFast(int32_t p_id, t_vect4& pv_quat) const {
    if (p_id < 0 || p_id >= f_listeIndiceQuatsIds->GetCount())
        return false;
    // A negative entry marks an identifier without a quaternion, which lets the index list have
    // gaps.
    const int32_t entry = f_listeIndiceQuatsIds->get_valeur(p_id);
    if (entry < 0)
        return false;
    pv_quat = f_listeQuats->get_element(entry);
    return true;
}

} // namespace tv
