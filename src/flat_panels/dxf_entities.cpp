#include "flat_panels/dxf_entities.h"

#include "curves/arc_polylines.h"
#include "curves/bezier_builders.h"
#include "curves/polygone_3d.h"
#include "flat_panels/records/dxf2005.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "flat_panels/records/dxf_text.h"
#include "foundation/remaining_indices.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

namespace tv {

namespace {

// ---- extents of one record ----------------------------------------------------------------------

struct DxfExtent {
    float left;
    float right;
    float lower;
    float upper;
};

// The extent of a record as the start search and the extremes see it; none for a text. An
// ellipse's is that of its polyline, whose points are added to pv_points.
std::optional<DxfExtent> dxf_extent(const t_element_dxf& e, int64_t& pv_points) {
    switch (e.fonction) {
    case t_fonction::F_LINE:
        return DxfExtent{std::min(e.pt1[0], e.pt2[0]), std::max(e.pt1[0], e.pt2[0]),
                         std::min(e.pt1[1], e.pt2[1]), std::max(e.pt1[1], e.pt2[1])};
    case t_fonction::F_POINT:
        return DxfExtent{e.pt1[0], e.pt1[0], e.pt1[1], e.pt1[1]};
    case t_fonction::F_CIRCLE:
        return DxfExtent{e.pt2[0], e.pt3[0], std::min(e.pt2[1], e.pt3[1]), std::max(e.pt2[1], e.pt3[1])};
    case t_fonction::F_ARC: {
        const t_vect2 C = e.pt1;
        const t_vect2 S = e.pt2;
        const t_vect2 E = e.pt3;
        const float r = std::hypot(S[0] - C[0], S[1] - C[1]);
        // Its ends coincide: they say nothing of where it goes round.
        if (e.sweep >= kWholeTurn)
            return DxfExtent{C[0] - r, C[0] + r, C[1] - r, C[1] + r};
        DxfExtent x{};
        if (E[0] > S[0]) {
            x.left = S[1] < C[1] ? S[0] : C[0] - r;
            x.right = E[1] < C[1] ? E[0] : C[0] + r;
        } else {
            x.left = E[1] > C[1] ? E[0] : C[0] - r;
            x.right = S[1] > C[1] ? S[0] : C[0] + r;
        }
        x.lower = std::min(S[1], E[1]);
        x.upper = std::max(S[1], E[1]);
        return x;
    }
    case t_fonction::F_ELLIPSE: {
        const std::unique_ptr<t_polygone_3d> poly =
            PolyEllipseArc3d({e.pt1[0], e.pt1[1], 0.0f}, {e.pt2[0], e.pt2[1], 0.0f}, {0.0f, 0.0f, 1.0f},
                             e.param1, e.param2, e.param3);
        pv_points += poly->GetCount();
        DxfExtent x{1e10f, -1e10f, 1e10f, -1e10f};
        for (int32_t i = 0; i < poly->GetCount(); ++i) {
            const t_vect3 p = poly->Items(i);
            x.left = std::min(x.left, p[0]);
            x.right = std::max(x.right, p[0]);
            x.lower = std::min(x.lower, p[1]);
            x.upper = std::max(x.upper, p[1]);
        }
        return x;
    }
    case t_fonction::F_TEXT:
        break;
    }
    return std::nullopt;
}

using DxfExtents = std::vector<std::optional<DxfExtent>>;

// The extents of the records in order, each measured once. The points that sample ellipses to
// measure them are freed at once: they take time, not room, and are counted apart from those that
// stay; past p_points of them (none when negative) the extents end before the record that passes.
DxfExtents dxf_extents(const std::vector<const t_element_dxf*>& p_records, int64_t p_points) {
    DxfExtents extents;
    extents.reserve(p_records.size());
    int64_t measured = 0;
    for (const t_element_dxf* e : p_records) {
        std::optional<DxfExtent> x = dxf_extent(*e, measured);
        if (p_points >= 0 && measured > p_points)
            break;
        extents.push_back(x);
    }
    return extents;
}

// The record of the best value of p_extreme (-1 for none) and that value in pv_valeur, from
// p_start; a text takes the value of the record before it.
template <class Extreme, class Better>
int32_t extreme_of(const DxfExtents& p_extents, float p_start, float& pv_valeur, Extreme p_extreme,
                   Better p_better) {
    pv_valeur = p_start;
    int32_t best = -1;
    float previous = p_start;
    for (size_t i = 0; i < p_extents.size(); ++i) {
        const float value = p_extents[i] ? p_extreme(*p_extents[i]) : previous;
        previous = value;
        if (p_better(value, pv_valeur)) {
            pv_valeur = value;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

float min_x(const DxfExtents& p_extents, int32_t* pv_index = nullptr) {
    float value = 0.0f;
    const int32_t i = extreme_of(
        p_extents, 1e10f, value, [](const DxfExtent& x) { return x.left; },
        [](float v, float b) { return v <= b; });
    if (pv_index != nullptr)
        *pv_index = i;
    return value;
}

float min_y(const DxfExtents& p_extents, int32_t* pv_index = nullptr) {
    float value = 0.0f;
    const int32_t i = extreme_of(
        p_extents, 1e10f, value, [](const DxfExtent& x) { return x.lower; },
        [](float v, float b) { return v <= b; });
    if (pv_index != nullptr)
        *pv_index = i;
    return value;
}

float max_x(const DxfExtents& p_extents, int32_t* pv_index = nullptr) {
    float value = 0.0f;
    const int32_t i = extreme_of(
        p_extents, -1e10f, value, [](const DxfExtent& x) { return x.right; },
        [](float v, float b) { return v > b; });
    if (pv_index != nullptr)
        *pv_index = i;
    return value;
}

float max_y(const DxfExtents& p_extents, int32_t* pv_index = nullptr) {
    float value = 0.0f;
    const int32_t i = extreme_of(
        p_extents, -1e10f, value, [](const DxfExtent& x) { return x.upper; },
        [](float v, float b) { return v > b; });
    if (pv_index != nullptr)
        *pv_index = i;
    return value;
}

bool is_vertical(const t_element_dxf& e) {
    return e.pt1[0] == e.pt2[0];
}

float abs_slope(const t_element_dxf& e) {
    return std::fabs((e.pt2[1] - e.pt1[1]) / (e.pt2[0] - e.pt1[0]));
}

std::string dxf_key(const std::string& p_text) {
    return ascii_lower(trim_text(p_text));
}

} // namespace

// ---- what a reading may build ---------------------------------------------------------------

const int64_t kDxfMaxPanelRecords = 200'000;
const int64_t kDxfMaxPanelElements = 250'000;
const int64_t kDxfMaxPanelPoints = 5'000'000;
const int64_t kDxfMaxPlainPanelPoints = 800'000;
const int64_t kDxfMaxPanelSteps = 1'000'000;

DxfPanelLimits DxfPanelLimits::Divided(int64_t p_divisor) const {
    const int64_t d = std::max<int64_t>(p_divisor, 1);
    const auto part = [d](int64_t v) { return std::max<int64_t>(v / d, 1); };
    return {part(records), part(elements), part(points), part(plainPoints), part(steps)};
}

DxfPanelBudget::DxfPanelBudget(const DxfPanelLimits& p_limits) : f_limits(p_limits) {}

int64_t DxfPanelBudget::Limit(Kind p_kind) const {
    switch (p_kind) {
    case kRecords:
        return f_limits.records;
    case kElements:
        return f_limits.elements;
    case kPoints:
        return f_limits.points;
    case kPlainPoints:
        return f_limits.plainPoints;
    case kSteps:
    case kKinds:
        break;
    }
    return f_limits.steps;
}

bool DxfPanelBudget::Spend(Kind p_kind, int64_t p_count) {
    if (f_passed[p_kind] || p_count > Limit(p_kind) - f_spent[p_kind]) {
        f_passed[p_kind] = true;
        return false;
    }
    f_spent[p_kind] += p_count;
    return true;
}

bool DxfPanelBudget::Passed() const {
    return std::find(f_passed.begin(), f_passed.end(), true) != f_passed.end();
}

int64_t DxfPanelBudget::Spent() const {
    int64_t total = 0;
    for (const int64_t spent : f_spent)
        total += spent;
    return total;
}

void DxfPanelBudget::Report(DxfLeftOut& pv_leftOut) {
    for (size_t k = 0; k < kKinds; ++k) {
        if (!f_passed[k] || f_reported[k])
            continue;
        f_reported[k] = true;
        const std::string count = DxfCountText(Limit(static_cast<Kind>(k)));
        std::string reason;
        switch (static_cast<Kind>(k)) {
        case kPlainPoints:
            reason = "it makes more than " + count +
                     " points once its blocks are placed, more than a panel drawing holds: those past them "
                     "are not "
                     "read";
            break;
        case kRecords:
            reason = "it holds more than " + count +
                     " pieces once its blocks are placed, more than a panel drawing holds: those past them "
                     "are not "
                     "read";
            break;
        case kElements:
            reason = "its outline, cut-outs, traces and lettering take more than " + count +
                     " curve elements, more than a panel drawing holds: those past them are not drawn";
            break;
        case kPoints:
            reason =
                "its curves take more than " + count +
                " points to measure and draw, more than a panel drawing holds: the pieces past them are not "
                "drawn";
            break;
        case kSteps:
        case kKinds:
            reason = "its blocks pass over more than " + count +
                     " entities and placements that draw nothing: what lies past them is not read";
            break;
        }
        Log("DXF: " + reason);
        pv_leftOut.AddCut(reason);
    }
}

// ---- the list -------------------------------------------------------------------------------------

t_liste_dxf::t_liste_dxf() = default;
t_liste_dxf::~t_liste_dxf() = default;

void t_liste_dxf::get_element(int32_t i, t_element_dxf& pv_element) const {
    if (i < 0 || i >= GetCount()) {
        ShowMessage(kDxfListReadIndexMessage);
        return;
    }
    pv_element = *f_elements[static_cast<size_t>(i)];
}

void t_liste_dxf::set_element(int32_t i, const t_element_dxf& p_element) {
    if (i >= 0 && i < GetCount())
        *f_elements[static_cast<size_t>(i)] = p_element;
    else
        ajoute(p_element);
}

void t_liste_dxf::ajoute(const t_element_dxf& p_element) {
    f_elements.push_back(std::make_unique<t_element_dxf>(p_element));
}

void t_liste_dxf::supprime(int32_t i) {
    if (i < 0 || i >= GetCount()) {
        ShowMessage(kDxfListDeleteIndexMessage);
        return;
    }
    f_elements.erase(f_elements.begin() + i);
}

namespace {

std::vector<const t_element_dxf*>
record_pointers(const std::vector<std::unique_ptr<t_element_dxf>>& p_elements) {
    std::vector<const t_element_dxf*> records;
    records.reserve(p_elements.size());
    for (const std::unique_ptr<t_element_dxf>& e : p_elements)
        records.push_back(e.get());
    return records;
}

// The record the outline starts at among the records whose extents are given.
int32_t start_record(const std::vector<const t_element_dxf*>& p_records, const DxfExtents& p_extents) {
    const float left = min_x(p_extents);
    const float right = max_x(p_extents);
    const float tolerance = (right - left) / 8000.0f;
    for (const bool withPoints : {false, true}) {
        float best = 1e10f;
        int32_t bestIndex = -1;
        for (size_t i = 0; i < p_extents.size(); ++i) {
            const t_element_dxf& e = *p_records[i];
            if (e.fonction == t_fonction::F_TEXT || (e.fonction == t_fonction::F_POINT && !withPoints))
                continue;
            const float lx = p_extents[i]->left;
            if (lx > best + tolerance)
                continue;
            if (bestIndex >= 0 && !(lx < best - tolerance)) {
                const t_element_dxf& b = *p_records[static_cast<size_t>(bestIndex)];
                if (b.fonction == t_fonction::F_LINE &&
                    (is_vertical(b) || !(is_vertical(e) || abs_slope(e) >= abs_slope(b))))
                    continue;
            }
            bestIndex = static_cast<int32_t>(i);
            best = std::min(best, lx);
        }
        if (bestIndex >= 0)
            return bestIndex;
    }
    return -1;
}

} // namespace

int32_t t_liste_dxf::MinX(float& pv_valeur) const {
    int32_t i = -1;
    pv_valeur = min_x(dxf_extents(record_pointers(f_elements), -1), &i);
    return i;
}

int32_t t_liste_dxf::MinY(float& pv_valeur) const {
    int32_t i = -1;
    pv_valeur = min_y(dxf_extents(record_pointers(f_elements), -1), &i);
    return i;
}

int32_t t_liste_dxf::MaxX(float& pv_valeur) const {
    int32_t i = -1;
    pv_valeur = max_x(dxf_extents(record_pointers(f_elements), -1), &i);
    return i;
}

int32_t t_liste_dxf::MaxY(float& pv_valeur) const {
    int32_t i = -1;
    pv_valeur = max_y(dxf_extents(record_pointers(f_elements), -1), &i);
    return i;
}

int32_t t_liste_dxf::IndiceElementDepart() const {
    const std::vector<const t_element_dxf*> records = record_pointers(f_elements);
    return start_record(records, dxf_extents(records, -1));
}

t_ecriture t_liste_dxf::ElementTexteVersEcriture(const t_element_dxf& p_element) {
    t_ecriture mark;
    if (p_element.fonction != t_fonction::F_TEXT)
        return mark;
    mark.E_texte = p_element.texte;
    mark.E_position = p_element.pt1;
    mark.E_angleRad = p_element.angle * std::numbers::pi_v<float> / 180.0f;
    mark.E_hauteur = p_element.taille;
    mark.E_facteur_largeur = 0.5f;
    mark.E_centreSurPosition = false;
    return mark;
}

void t_liste_dxf::ConvertColorToLayerIfNoLayer() {
    if (GetCount() < 2)
        return;
    const std::string layer0 = dxf_key(f_elements.front()->layer);
    const std::string colour0 = dxf_key(f_elements.front()->couleur);
    for (size_t i = 1; i < f_elements.size(); ++i)
        if (dxf_key(f_elements[i]->layer) != layer0 && dxf_key(f_elements[i]->couleur) != colour0)
            return;
    const t_element_dxf& last = *f_elements.back();
    if (dxf_key(last.layer) != layer0 || dxf_key(last.couleur) == colour0)
        return;
    for (const std::unique_ptr<t_element_dxf>& e : f_elements)
        e->layer = e->couleur;
}

namespace {

// One chain of the extraction: the path it grows and its two free ends.
struct DxfChain {
    t_bezier* path = nullptr;
    t_vect2 start{0.0f, 0.0f};
    t_vect2 end{0.0f, 0.0f};
};

// Where the ends of the lines and arcs not yet chained lie: square cells four times the joining
// distance wide, each listing its ends in record order. Two ends that join lie less than a quarter
// of a cell apart, so the few cells within a quarter cell of a point hold every end that can join
// there; looking at them in record order finds the first record that joins, which the walk through
// the records in list order found.
class DxfEndCells {
public:
    DxfEndCells(const std::vector<const t_element_dxf*>& p_records, float p_epsilon);

    // Takes the record's ends out of the cells.
    void Remove(int32_t p_record);
    // The first record (-1 for none) with an end close to p_near (PointsProches) that p_accept
    // takes, below p_before.
    template <class Close, class Accept>
    int32_t First(t_vect2 p_near, int32_t p_before, Close p_close, Accept p_accept);

private:
    struct End {
        int32_t record;
        t_vect2 point;
    };
    struct Cell {
        uint32_t begin;
        uint32_t end;
    };
    struct Key {
        int64_t x;
        int64_t y;
        bool operator==(const Key&) const = default;
    };
    // The cell of each key, in one table open to probing: a table of linked nodes cost a cache
    // miss and an allocation for every end of a drawing of loose pieces, where every end has its
    // own cell, and its lookups and frees took most of the chaining.
    class CellIndex {
    public:
        static constexpr uint32_t kNone = 0xFFFFFFFF;

        // Room for p_keys keys, the table at most half full.
        void Reserve(size_t p_keys) {
            size_t size = 16;
            while (size < 2 * p_keys)
                size *= 2;
            f_slots.assign(size, Slot{});
            f_mask = size - 1;
        }
        // The cell of p_key, given p_cell when it had none; and whether it was given.
        std::pair<uint32_t, bool> TryEmplace(const Key& p_key, uint32_t p_cell) {
            Slot& slot = f_slots[Probe(p_key)];
            if (slot.cell != kNone)
                return {slot.cell, false};
            slot = Slot{p_key, p_cell};
            return {p_cell, true};
        }
        uint32_t Find(const Key& p_key) const { return f_slots.empty() ? kNone : f_slots[Probe(p_key)].cell; }

    private:
        struct Slot {
            Key key{0, 0};
            uint32_t cell = kNone;
        };
        // Where p_key lies, or the free slot it would take.
        size_t Probe(const Key& p_key) const {
            uint64_t h = uint64_t(p_key.x) * 0x9E3779B97F4A7C15ull ^ uint64_t(p_key.y);
            h ^= h >> 31;
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 29;
            for (size_t at = size_t(h) & f_mask;; at = (at + 1) & f_mask)
                if (f_slots[at].cell == kNone || f_slots[at].key == p_key)
                    return at;
        }
        std::vector<Slot> f_slots;
        size_t f_mask = 0;
    };

    // The cell column (row) of coordinate v: floor(v / size), held within +-2^50. Up to there the
    // rounding of the quotients is far below the quarter cell the search allows for; beyond, the
    // ends share the outermost cells.
    double Quotient(float v) const { return double(v) / f_size; }
    static int64_t Column(double q) { return int64_t(std::clamp(std::floor(q), -kLimit, kLimit)); }
    // The first end still in the cells at or after position p_at of the ends.
    uint32_t Remaining(uint32_t p_at);

    static constexpr double kLimit = 1125899906842624.0; // 2^50

    double f_size = 0;
    std::vector<End> f_ends;
    std::vector<Cell> f_cells;
    CellIndex f_index;
    // The positions of each record's two ends among the ends, -1 for an end without a cell.
    std::vector<std::array<int32_t, 2>> f_endOf;
    // For each position of the ends (and one past the last), itself while its end remains, else a
    // position further on where the search for the next remaining end goes on. Ends taken out
    // are stepped over once each, however many of them pile up in one cell: a search never walks
    // past them again, where a drawing of tens of thousands of pieces on one point made every
    // search walk past all those taken before.
    std::vector<uint32_t> f_remaining;
};

bool chains_by_ends(const t_element_dxf& e) {
    return e.fonction == t_fonction::F_LINE || e.fonction == t_fonction::F_ARC;
}

// The two ends a record joins by: a line's two points, an arc's start and end.
std::array<t_vect2, 2> joining_ends(const t_element_dxf& e) {
    return e.fonction == t_fonction::F_LINE ? std::array<t_vect2, 2>{e.pt1, e.pt2}
                                            : std::array<t_vect2, 2>{e.pt2, e.pt3};
}

bool finite_point(t_vect2 p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

DxfEndCells::DxfEndCells(const std::vector<const t_element_dxf*>& p_records, float p_epsilon)
    : f_endOf(p_records.size(), {-1, -1}) {
    // No distance is below a joining distance that is not above 0, and no distance from an end
    // that is not a finite point is below any: those ends are left out.
    if (!(p_epsilon > 0.0f))
        return;
    f_size = 4.0 * double(p_epsilon);
    struct Placed {
        uint32_t cell;
        size_t record;
        size_t k;
    };
    std::vector<Placed> placed;
    f_index.Reserve(2 * size_t(std::count_if(p_records.begin(), p_records.end(),
                                             [](const t_element_dxf* e) { return chains_by_ends(*e); })));
    for (size_t r = 0; r < p_records.size(); ++r) {
        if (!chains_by_ends(*p_records[r]))
            continue;
        const std::array<t_vect2, 2> ends = joining_ends(*p_records[r]);
        for (size_t k = 0; k < 2; ++k) {
            if (!finite_point(ends[k]))
                continue;
            const Key key{Column(Quotient(ends[k][0])), Column(Quotient(ends[k][1]))};
            const auto [cell, added] = f_index.TryEmplace(key, uint32_t(f_cells.size()));
            if (added)
                f_cells.push_back({0, 0});
            ++f_cells[cell].end;
            placed.push_back({cell, r, k});
        }
    }
    // The ends grouped by cell, each cell's in record order.
    uint32_t offset = 0;
    for (Cell& c : f_cells) {
        c.begin = offset;
        offset += c.end;
        c.end = c.begin;
    }
    f_ends.assign(placed.size(), End{-1, {0.0f, 0.0f}});
    for (const Placed& p : placed) {
        const uint32_t at = f_cells[p.cell].end++;
        f_ends[at] = End{int32_t(p.record), joining_ends(*p_records[p.record])[p.k]};
        f_endOf[p.record][p.k] = int32_t(at);
    }
    f_remaining.resize(f_ends.size() + 1);
    for (uint32_t k = 0; k < f_remaining.size(); ++k)
        f_remaining[k] = k;
}

uint32_t DxfEndCells::Remaining(uint32_t p_at) {
    // Each step halves the way from the positions passed to the end found.
    while (f_remaining[p_at] != p_at) {
        f_remaining[p_at] = f_remaining[f_remaining[p_at]];
        p_at = f_remaining[p_at];
    }
    return p_at;
}

void DxfEndCells::Remove(int32_t p_record) {
    for (const int32_t at : f_endOf[size_t(p_record)])
        if (at >= 0)
            f_remaining[size_t(at)] = uint32_t(at) + 1;
}

template <class Close, class Accept>
int32_t DxfEndCells::First(t_vect2 p_near, int32_t p_before, Close p_close, Accept p_accept) {
    if (f_cells.empty() || !finite_point(p_near))
        return -1;
    int32_t best = p_before;
    // The quotients of two ends closer than the joining distance differ by less than a quarter,
    // and each is rounded by at most 2^-53 of itself.
    std::array<std::array<int64_t, 2>, 2> range{};
    for (size_t axis = 0; axis < 2; ++axis) {
        const double q = Quotient(p_near[axis]);
        const double margin = 0.25 * (1.0 + 1e-6) + 4.0 * std::ldexp(std::fabs(q) + 1.0, -53);
        range[axis] = {Column(q - margin), Column(q + margin)};
    }
    for (int64_t x = range[0][0]; x <= range[0][1]; ++x) {
        for (int64_t y = range[1][0]; y <= range[1][1]; ++y) {
            const uint32_t where = f_index.Find(Key{x, y});
            if (where == CellIndex::kNone)
                continue;
            const Cell& cell = f_cells[where];
            for (uint32_t k = Remaining(cell.begin); k < cell.end; k = Remaining(k + 1)) {
                const End& e = f_ends[k];
                if (e.record >= best)
                    break;
                if (p_close(e.point, p_near) && p_accept(e.record)) {
                    best = e.record;
                    break;
                }
            }
        }
    }
    return best < p_before ? best : -1;
}

// The points the polygons of the elements from p_first on are drawn with: a straight element's two
// ends, a curved one's samples.
int64_t polygon_points(const t_bezier& p_path, int32_t p_first) {
    int64_t points = 0;
    for (int32_t i = p_first; i < p_path.GetCount(); ++i) {
        const t_element_bezier& e = *p_path.get_element(i);
        points += e.GetSegment() ? 2 : int64_t(e.Getprecision()) + 1;
    }
    return points;
}

// The pieces joined in front of a chain, kept to be placed there at once when the chain ends.
struct DxfFrontPiece {
    const t_element_dxf* record;
    int32_t typeMatch;
};

void place_in_front(const std::vector<DxfFrontPiece>& p_pieces, t_bezier& p_path) {
    if (p_pieces.empty())
        return;
    // The last piece joined comes first; each element is a copy, as each piece placed alone was.
    t_bezier front;
    for (auto it = p_pieces.rbegin(); it != p_pieces.rend(); ++it) {
        const t_element_dxf& e = *it->record;
        if (e.fonction == t_fonction::F_LINE) {
            const t_vect2 near = it->typeMatch == 1 ? e.pt1 : e.pt2;
            const t_vect2 far = it->typeMatch == 1 ? e.pt2 : e.pt1;
            BezierAddSegment(far, near, front, 0, 0, 0, 0);
        } else {
            // Placed so that it ends on the chain's start: forward when pt3 touches it.
            BezierAddArc(e.pt1, e.pt2, e.pt3, it->typeMatch != 2, true, front, e.sweep);
        }
    }
    p_path.InsereBezierAuDebut(front, false);
}

} // namespace

void t_liste_dxf::extraire(std::unique_ptr<t_bezier>& pv_contour,
                           std::unique_ptr<t_liste_bezier>& pv_decoupes,
                           std::unique_ptr<t_liste_bezier>& pv_traces, int32_t p_facteurTolerance,
                           t_liste_ecriture* p_ecritures, int32_t p_loadingMode) {
    if (f_elements.empty()) {
        pv_contour = std::make_unique<t_bezier>();
        pv_decoupes = std::make_unique<t_liste_bezier>();
        pv_traces = std::make_unique<t_liste_bezier>();
        pv_contour->ajoute(std::make_unique<t_element_bezier>());
        ShowMessage(kDxfListEmptyMessage);
        return;
    }
    if (p_ecritures != nullptr)
        p_ecritures->vider();
    ConvertColorToLayerIfNoLayer();
    pv_contour = std::make_unique<t_bezier>();
    pv_decoupes = std::make_unique<t_liste_bezier>();
    pv_traces = std::make_unique<t_liste_bezier>();
    // Each record measured once; records past the points the budget gives to measure ellipses
    // take no part.
    std::vector<const t_element_dxf*> records = record_pointers(f_elements);
    const DxfExtents extents = dxf_extents(records, f_budget.Limits().points);
    const bool measuredAll = extents.size() == records.size();
    records.resize(extents.size());

    const float minX = min_x(extents);
    const float maxX = max_x(extents);
    const float minY = min_y(extents);
    const float maxY = max_y(extents);
    const float D = std::max(maxX - minX, maxY - minY);
    const float epsilon = D / 1000000.0f * static_cast<float>(p_facteurTolerance);
    const auto PointsProches = [epsilon](t_vect2 a, t_vect2 b) {
        return std::hypot(a[0] - b[0], a[1] - b[1]) < epsilon;
    };
    // The records not yet chained, in list order: the chains start at the first of them and, among
    // the pieces that join a chain, take the first.
    RemainingIndices travail(records.size());
    DxfEndCells ends(records, epsilon);
    const auto take = [&](int32_t p_record) {
        travail.Remove(p_record);
        ends.Remove(p_record);
    };

    int32_t depart = 0;
    if (p_loadingMode == kDxfOutlineFromLeftmost)
        depart = std::max(start_record(records, extents), 0);
    // The match kind of the last search; a first arc, before any search, runs from pt3 to pt2.
    int32_t typeMatch = -1;
    bool outline = p_loadingMode != kDxfNoOutline;
    std::string outlineLayer;
    std::vector<DxfFrontPiece> front;
    // The elements each piece adds, and the points their polygons are drawn with, are spent as
    // they are built; past the budget the chaining stops, and the pieces not yet chained are not
    // drawn.
    bool full = false;
    const auto spend = [&](const t_bezier& p_piece) {
        full = full || !f_budget.SpendElements(p_piece.GetCount()) ||
               !f_budget.SpendPoints(polygon_points(p_piece, 0));
        return !full;
    };
    // A piece is built apart and joins its path only when the budget gives it.
    const auto place = [&](t_bezier& pv_path, const auto& p_build) {
        t_bezier piece;
        p_build(piece);
        if (!spend(piece))
            return false;
        pv_path.AjouteBezier(piece, false);
        return true;
    };

    while (!travail.Empty() && !full) {
        const bool isOutline = outline;
        outline = false;
        const int32_t taken = isOutline ? depart : travail.First();
        const t_element_dxf& first = *records[size_t(taken)];
        take(taken);
        DxfChain chain;
        if (isOutline) {
            outlineLayer = first.layer;
            chain.path = pv_contour.get();
        } else if (first.fonction != t_fonction::F_TEXT) {
            // A path of its own weighs as an element: a drawing of loose pieces makes one each.
            if (!f_budget.SpendElements()) {
                full = true;
                break;
            }
            t_liste_bezier& list = trim_text(first.layer) == "11" ? *pv_decoupes : *pv_traces;
            chain.path = list.get_element(list.ajouter_element(std::make_unique<t_bezier>()));
        }
        bool grows = false;
        switch (first.fonction) {
        case t_fonction::F_LINE:
            grows = place(*chain.path,
                          [&](t_bezier& b) { BezierAddSegment(first.pt1, first.pt2, b, 0, 0, 0, 0); });
            chain.start = first.pt1;
            chain.end = first.pt2;
            break;
        case t_fonction::F_ARC: {
            const bool forward = typeMatch == 2;
            grows = place(*chain.path, [&](t_bezier& b) {
                BezierAddArc(first.pt1, first.pt2, first.pt3, forward, true, b, first.sweep);
            });
            chain.start = forward ? first.pt2 : first.pt3;
            chain.end = forward ? first.pt3 : first.pt2;
            break;
        }
        case t_fonction::F_POINT:
            place(*chain.path, [&](t_bezier& b) { BezierAddSegment(first.pt1, first.pt1, b, 0, 0, 0, 0); });
            break;
        case t_fonction::F_CIRCLE:
            place(*chain.path, [&](t_bezier& b) { BezierCircle(first.pt1, first.pt2, b); });
            break;
        case t_fonction::F_ELLIPSE:
            place(*chain.path, [&](t_bezier& b) {
                BezierFromEllipseArc(first.pt1, first.pt2, first.elev, first.param1, first.param2,
                                     first.param3, b);
            });
            break;
        case t_fonction::F_TEXT:
            if (p_ecritures != nullptr)
                p_ecritures->Ajouter(ElementTexteVersEcriture(first));
            break;
        }

        // The piece that joins is the first in list order with an end close to either end of
        // the chain; while the outline is built, the first on its layer.
        const auto onLayer = [&](int32_t p_record) {
            return !isOutline || records[size_t(p_record)]->layer == outlineLayer;
        };
        front.clear();
        while (grows && !travail.Empty()) {
            const int32_t atEnd = ends.First(chain.end, int32_t(records.size()), PointsProches, onLayer);
            const int32_t found =
                ends.First(chain.start, atEnd < 0 ? int32_t(records.size()) : atEnd, PointsProches, onLayer);
            const int32_t joined = found >= 0 ? found : atEnd;
            if (joined < 0) {
                typeMatch = -1;
                break;
            }
            const t_element_dxf& e = *records[size_t(joined)];
            // A line's kinds are 1 and 2 for pt1 and pt2, an arc's 2 and 3 for pt2 and pt3.
            const std::array<t_vect2, 2> joining = joining_ends(e);
            const int32_t kind = e.fonction == t_fonction::F_LINE ? 1 : 2;
            if (PointsProches(joining[0], chain.end))
                typeMatch = kind;
            else if (PointsProches(joining[1], chain.end))
                typeMatch = kind + 1;
            else if (PointsProches(joining[0], chain.start))
                typeMatch = kind + 10;
            else
                typeMatch = kind + 11;
            const int32_t after = travail.Next(joined);
            take(joined);
            // Kinds above 10 join at the chain's start; the kind kept is the one of its end.
            const bool atStart = typeMatch > 10;
            if (atStart)
                typeMatch -= 10;
            const t_vect2 near = joining[typeMatch == kind ? 0 : 1];
            const t_vect2 far = joining[typeMatch == kind ? 1 : 0];
            if (atStart) {
                // Placed at once when the chain ends, but spent now: a line is one element, an
                // arc is built here to be counted.
                t_bezier piece;
                if (e.fonction == t_fonction::F_LINE)
                    BezierAddSegment(far, near, piece, 0, 0, 0, 0);
                else
                    BezierAddArc(e.pt1, e.pt2, e.pt3, typeMatch != 2, true, piece);
                if (!spend(piece))
                    break;
                front.push_back({&e, typeMatch});
                chain.start = far;
            } else {
                if (!place(*chain.path, [&](t_bezier& b) {
                        if (e.fonction == t_fonction::F_LINE)
                            BezierAddSegment(near, far, b, 0, 0, 0, 0);
                        else
                            BezierAddArc(e.pt1, e.pt2, e.pt3, typeMatch == 2, true, b, e.sweep);
                    }))
                    break;
                chain.end = far;
            }
            bool closed = PointsProches(chain.end, chain.start);
            if (closed && e.fonction == t_fonction::F_LINE && after >= 0) {
                const t_element_dxf& next = *records[size_t(after)];
                if (next.fonction == t_fonction::F_LINE && next.idPolylineRef >= 0 &&
                    next.idPolylineRef == e.idPolylineRef && PointsProches(next.pt1, chain.end))
                    closed = false;
            }
            if (closed) {
                chain.path->Setferme(true);
                break;
            }
        }
        if (chain.path != nullptr) {
            place_in_front(front, *chain.path);
            chain.path->invalider_courbe();
        }
    }
    if (p_loadingMode == kDxfNoOutline)
        BezierAddSegment({0.0f, 0.0f}, {0.0f, 0.0f}, *pv_contour, 0, 0, 0, 0);
    // Records left unmeasured pass the points as surely as those not drawn.
    if (!measuredAll)
        f_budget.SpendPoints(f_budget.Limits().points + 1);
    f_budget.Report(f_leftOut);
}

// ---- where the entities lie ----------------------------------------------------------------------

t_vect2 DxfPlacement::Apply(t_vect2 p_point) const {
    return {static_cast<float>(a * p_point[0] + b * p_point[1] + e),
            static_cast<float>(c * p_point[0] + d * p_point[1] + f)};
}

t_vect2 DxfPlacement::ApplyVector(t_vect2 p_vector) const {
    return {static_cast<float>(a * p_vector[0] + b * p_vector[1]),
            static_cast<float>(c * p_vector[0] + d * p_vector[1])};
}

bool DxfPlacement::Similar() const {
    const double colonne1 = a * a + c * c;
    const double colonne2 = b * b + d * d;
    const double tolerance = 1e-9 * std::max(colonne1, colonne2);
    return std::fabs(colonne1 - colonne2) <= tolerance && std::fabs(a * b + c * d) <= tolerance;
}

double DxfPlacement::Scale() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

DxfPlacement DxfPlacement::Then(const DxfPlacement& p_outer) const {
    const DxfPlacement& o = p_outer;
    return {o.a * a + o.b * c, o.a * b + o.b * d,       o.c * a + o.d * c,
            o.c * b + o.d * d, o.a * e + o.b * f + o.e, o.c * e + o.d * f + o.f};
}

DxfPlacement DxfPlacement::ObjectFrame(t_vect3 p_extrusion, double p_elevation) {
    const double x = p_extrusion[0];
    const double y = p_extrusion[1];
    const double z = p_extrusion[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    // No direction at all reads as the drawing's own, as a missing one does.
    if (!(length > 0) || !std::isfinite(length) || (x == 0 && y == 0 && z > 0))
        return {};
    const t_vect3 n{static_cast<float>(x / length), static_cast<float>(y / length),
                    static_cast<float>(z / length)};
    t_vect3 axeX{};
    t_vect3 axeY{};
    ArbitraryAxisFrame(n, axeX, axeY);
    return {axeX[0], axeY[0], axeX[1], axeY[1], p_elevation * n[0], p_elevation * n[1]};
}

DxfPlacement DxfPlacement::Insert(t_vect2 p_base, t_vect3 p_position, double p_scaleX, double p_scaleY,
                                  double p_rotationDegrees, t_vect3 p_extrusion) {
    const double angle = p_rotationDegrees * std::numbers::pi / 180.0;
    const double cosinus = std::cos(angle);
    const double sinus = std::sin(angle);
    DxfPlacement p{cosinus * p_scaleX, -sinus * p_scaleY, sinus * p_scaleX, cosinus * p_scaleY, 0, 0};
    p.e = p_position[0] - (p.a * p_base[0] + p.b * p_base[1]);
    p.f = p_position[1] - (p.c * p_base[0] + p.d * p_base[1]);
    return p.Then(ObjectFrame(p_extrusion, p_position[2]));
}

namespace {

struct DxfScanBlock;

// One entity of the model or of a block definition, with what an INSERT says of its placement.
struct DxfScanItem {
    std::string kind;
    size_t begin = 0;
    size_t end = 0;
    // The entity's own object frame, for the kinds written in one.
    DxfPlacement frame;
    // An INSERT: the block it names (none when the file does not define it), where and how it
    // places it, and its array of columns and rows.
    std::string block;
    const DxfScanBlock* target = nullptr;
    t_vect3 position{0.0f, 0.0f, 0.0f};
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    t_vect3 extrusion{0.0f, 0.0f, 1.0f};
    int64_t columns = 1;
    int64_t rows = 1;
    double columnSpacing = 0;
    double rowSpacing = 0;
};

struct DxfScanBlock {
    t_vect2 base{0.0f, 0.0f};
    std::vector<DxfScanItem> items;
};

double scan_number(const std::string& p_value, double p_default) {
    double value = 0.0;
    const std::string_view token = trim_view(p_value);
    if (read_decimal_text(token.substr(0, token.find_first_of(" \t")), value) != 0 || !std::isfinite(value))
        return p_default;
    return value;
}

// A count of an array: at least one; a huge one is bounded by the budget anyway.
int64_t scan_count(const std::string& p_value) {
    const double value = scan_number(p_value, 1);
    return value >= 1 ? static_cast<int64_t>(std::min(value, 1e12)) : 1;
}

// The kinds written in their object frame; a POLYLINE only when it is a 2D one (no 3D polyline,
// polygon mesh or polyface mesh flag), whose vertices lie in the drawing's frame otherwise.
bool written_in_object_frame(const std::string& p_kind, int64_t p_flags) {
    if (p_kind == "POLYLINE")
        return (p_flags & (8 | 16 | 64)) == 0;
    return p_kind == "CIRCLE" || p_kind == "ARC" || p_kind == "TEXT" || p_kind == "LWPOLYLINE";
}

// The most entities read from one file, placed block entities included.
constexpr int64_t kDxfMaxEntities = 1000000;

// The model, the block definitions and the placements of a drawing's lines.
class DxfScanner {
public:
    DxfScanner(const std::vector<std::string>& p_lines, DxfPanelBudget& pv_budget,
               const std::function<void(const DxfPlacedEntity&)>& p_visit)
        : f_lines(p_lines), f_budget(pv_budget), f_visit(p_visit) {}

    DxfLeftOut Run() {
        Scan();
        Resolve();
        std::vector<const DxfScanBlock*> chaine;
        Expand(f_model, DxfPlacement{}, chaine);
        DxfLeftOut leftOut;
        const auto cut = [&leftOut](const std::string& p_reason) {
            Log("DXF: " + p_reason);
            leftOut.AddCut(p_reason);
        };
        if (f_cycles)
            cut("blocks placed inside themselves are not placed there again");
        if (f_tooDeep)
            cut("blocks placed inside one another deeper than " + std::to_string(kDxfMaxBlockNesting) +
                " levels are left out");
        if (f_truncated)
            cut("the drawing places more than " + DxfCountText(kDxfMaxEntities) +
                " entities; the others are not read");
        return leftOut;
    }

private:
    bool code0(size_t i) const { return i + 1 < f_lines.size() && trim_view(f_lines[i]) == "0"; }
    // The first pair with code 0 from the pair at i.
    size_t next_code0(size_t i) const {
        while (i + 1 < f_lines.size() && trim_view(f_lines[i]) != "0")
            i += 2;
        return i;
    }
    std::string name_at(size_t i) const { return ascii_upper(trim_view(f_lines[i + 1])); }
    void Scan() {
        const size_t n = f_lines.size();
        std::string section;
        DxfScanBlock* block = nullptr;
        DxfScanBlock ignored;
        size_t i = 0;
        while (i + 1 < n) {
            if (!code0(i)) {
                i += 2;
                continue;
            }
            const std::string name = name_at(i);
            if (name == "SECTION") {
                section = i + 3 < n && trim_view(f_lines[i + 2]) == "2"
                              ? ascii_upper(trim_view(f_lines[i + 3]))
                              : "";
                block = nullptr;
                i = next_code0(i + 2);
                continue;
            }
            if (name == "ENDSEC") {
                section.clear();
                block = nullptr;
                i += 2;
                continue;
            }
            if (name == "EOF")
                break;
            // Tables, objects and the like hold no entities.
            if (!section.empty() && section != "ENTITIES" && section != "BLOCKS") {
                i += 2;
                continue;
            }
            const size_t fin = next_code0(i + 2);
            if (name == "BLOCK") {
                std::string blockName;
                t_vect2 base{0.0f, 0.0f};
                for (size_t k = i + 2; k + 1 < fin; k += 2) {
                    const std::string_view code = trim_view(f_lines[k]);
                    if (code == "2")
                        blockName = ascii_upper(trim_view(f_lines[k + 1]));
                    else if (code == "10")
                        base[0] = static_cast<float>(scan_number(f_lines[k + 1], 0));
                    else if (code == "20")
                        base[1] = static_cast<float>(scan_number(f_lines[k + 1], 0));
                }
                // A name defined twice keeps its first definition.
                const auto [at, added] = f_blocks.try_emplace(blockName);
                ignored = DxfScanBlock{};
                block = added ? &at->second : &ignored;
                block->base = base;
                i = fin;
                continue;
            }
            if (name == "ENDBLK") {
                block = nullptr;
                i = fin;
                continue;
            }
            // The end of a POLYLINE's vertices, or of the attributes after an INSERT.
            if (name == "SEQEND" || name == "VERTEX") {
                i = fin;
                continue;
            }
            DxfScanItem item;
            item.kind = name;
            item.begin = i + 2;
            item.end = fin;
            size_t suite = fin;
            if (name == "POLYLINE") {
                size_t j = fin;
                while (code0(j) && name_at(j) == "VERTEX")
                    j = next_code0(j + 2);
                item.end = j;
                suite = j;
                if (code0(j) && name_at(j) == "SEQEND") {
                    item.end = j + 2;
                    suite = next_code0(j + 2);
                }
            }
            const bool insert = name == "INSERT";
            bool paperSpace = false;
            int64_t flags = 0;
            double elevation = 0;
            for (size_t k = i + 2; k + 1 < fin; k += 2) {
                const std::string_view code = trim_view(f_lines[k]);
                const std::string& value = f_lines[k + 1];
                if (code == "67")
                    paperSpace = scan_number(value, 0) == 1;
                else if (code == "210" || code == "220" || code == "230")
                    item.extrusion[static_cast<size_t>(code[1] - '1')] =
                        static_cast<float>(scan_number(value, code == "230" ? 1 : 0));
                else if (code == "30" || code == "38")
                    elevation = scan_number(value, 0);
                else if (code == "70" && !insert)
                    flags = static_cast<int64_t>(std::clamp(scan_number(value, 0), -1e9, 1e9));
                if (!insert)
                    continue;
                if (code == "2")
                    item.block = ascii_upper(trim_view(value));
                else if (code == "10")
                    item.position[0] = static_cast<float>(scan_number(value, 0));
                else if (code == "20")
                    item.position[1] = static_cast<float>(scan_number(value, 0));
                else if (code == "30")
                    item.position[2] = static_cast<float>(scan_number(value, 0));
                else if (code == "41")
                    item.scaleX = scan_number(value, 1);
                else if (code == "42")
                    item.scaleY = scan_number(value, 1);
                else if (code == "50")
                    item.rotation = scan_number(value, 0);
                else if (code == "70")
                    item.columns = scan_count(value);
                else if (code == "71")
                    item.rows = scan_count(value);
                else if (code == "44")
                    item.columnSpacing = scan_number(value, 0);
                else if (code == "45")
                    item.rowSpacing = scan_number(value, 0);
            }
            if (written_in_object_frame(name, flags))
                item.frame = DxfPlacement::ObjectFrame(item.extrusion, elevation);
            // An attribute definition shows nothing where its block is placed (the INSERT's own
            // attributes do).
            if (!paperSpace && !(block != nullptr && name == "ATTDEF"))
                (block != nullptr ? block->items : f_model).push_back(std::move(item));
            i = suite;
        }
    }

    // Each INSERT finds its block once.
    void Resolve() {
        const auto resolve = [this](std::vector<DxfScanItem>& p_items) {
            for (DxfScanItem& item : p_items)
                if (item.kind == "INSERT")
                    if (const auto found = f_blocks.find(item.block); found != f_blocks.end())
                        item.target = &found->second;
        };
        resolve(f_model);
        for (auto& [name, block] : f_blocks)
            resolve(block.items);
    }

    // Hands the entity over; one that builds nothing takes a step.
    void Visit(const DxfScanItem& p_item, const DxfPlacement& p_placement) {
        if (++f_visited > kDxfMaxEntities) {
            f_truncated = true;
            return;
        }
        const int64_t spent = f_budget.Spent();
        f_visit({p_item.kind, p_item.begin, p_item.end, p_item.frame.Then(p_placement)});
        if (f_budget.Spent() == spent)
            f_budget.SpendSteps();
    }

    // What a placed block brings is spent as the readers build it; a placement that brings nothing
    // (its block empty, placed already, too deep) takes a step, so that no walk goes on for ever
    // over blocks that hold nothing but placements.
    void Expand(const std::vector<DxfScanItem>& p_items, const DxfPlacement& p_placement,
                std::vector<const DxfScanBlock*>& pv_chaine) {
        for (const DxfScanItem& item : p_items) {
            if (f_budget.Passed() || f_truncated)
                return;
            if (item.target == nullptr) {
                Visit(item, p_placement);
                continue;
            }
            const DxfScanBlock* block = item.target;
            if (std::find(pv_chaine.begin(), pv_chaine.end(), block) != pv_chaine.end()) {
                f_cycles = true;
                f_budget.SpendSteps();
                continue;
            }
            if (pv_chaine.size() >= static_cast<size_t>(kDxfMaxBlockNesting)) {
                f_tooDeep = true;
                f_budget.SpendSteps();
                continue;
            }
            // A spacing of 0 puts every cell of that direction in one place: it is placed once.
            const int64_t columns = item.columnSpacing != 0 ? item.columns : 1;
            const int64_t rows = item.rowSpacing != 0 ? item.rows : 1;
            const double angle = item.rotation * std::numbers::pi / 180.0;
            const double cosinus = std::cos(angle);
            const double sinus = std::sin(angle);
            pv_chaine.push_back(block);
            for (int64_t row = 0; row < rows && !f_budget.Passed() && !f_truncated; ++row)
                for (int64_t column = 0; column < columns && !f_budget.Passed() && !f_truncated; ++column) {
                    const double x = static_cast<double>(column) * item.columnSpacing;
                    const double y = static_cast<double>(row) * item.rowSpacing;
                    const t_vect3 position{static_cast<float>(item.position[0] + x * cosinus - y * sinus),
                                           static_cast<float>(item.position[1] + x * sinus + y * cosinus),
                                           item.position[2]};
                    const int64_t spent = f_budget.Spent();
                    Expand(block->items,
                           DxfPlacement::Insert(block->base, position, item.scaleX, item.scaleY,
                                                item.rotation, item.extrusion)
                               .Then(p_placement),
                           pv_chaine);
                    if (f_budget.Spent() == spent)
                        f_budget.SpendSteps();
                }
            pv_chaine.pop_back();
        }
    }

    const std::vector<std::string>& f_lines;
    DxfPanelBudget& f_budget;
    const std::function<void(const DxfPlacedEntity&)>& f_visit;
    std::vector<DxfScanItem> f_model;
    std::map<std::string, DxfScanBlock> f_blocks;
    int64_t f_visited = 0;
    bool f_tooDeep = false;
    bool f_cycles = false;
    bool f_truncated = false;
};

} // namespace

DxfLeftOut PlaceDxfEntities(const std::vector<std::string>& p_lines, DxfPanelBudget& pv_budget,
                            const std::function<void(const DxfPlacedEntity&)>& p_visit) {
    return DxfScanner(p_lines, pv_budget, p_visit).Run();
}

// ---- the text reader ----------------------------------------------------------------------------

namespace {

enum class DxfEntityKind { Line, Polyline, Circle, Arc, LwPolyline, Point, Text, Ellipse };

std::optional<DxfEntityKind> dxf_entity_kind(std::string_view p_name) {
    static constexpr std::pair<std::string_view, DxfEntityKind> kKinds[] = {
        {"LINE", DxfEntityKind::Line},
        {"POLYLINE", DxfEntityKind::Polyline},
        {"CIRCLE", DxfEntityKind::Circle},
        {"ARC", DxfEntityKind::Arc},
        {"LWPOLYLINE", DxfEntityKind::LwPolyline},
        {"POINT", DxfEntityKind::Point},
        {"TEXT", DxfEntityKind::Text},
        {"ELLIPSE", DxfEntityKind::Ellipse}};
    for (const auto& [name, kind] : kKinds)
        if (name == p_name)
            return kind;
    return std::nullopt;
}

std::string_view first_token(std::string_view p_line) {
    p_line = trim_view(p_line);
    const size_t blank = p_line.find_first_of(" \t");
    return blank == std::string_view::npos ? p_line : p_line.substr(0, blank);
}

// Reads the entities where the drawing places them, one line pair at a time.
class DxfEntityReader {
public:
    DxfEntityReader(const std::vector<std::string>& p_lignes, const DxfPanelLimits& p_limits)
        : f_lignes(p_lignes) {
        f_liste->f_budget = DxfPanelBudget(p_limits);
    }

    std::unique_ptr<t_liste_dxf> read() {
        DxfSkipped skipped;
        DxfSkipped cut;
        f_liste->f_leftOut =
            PlaceDxfEntities(f_lignes, f_liste->f_budget, [&](const DxfPlacedEntity& placed) {
                const std::optional<DxfEntityKind> kind = dxf_entity_kind(placed.kind);
                if (!kind) {
                    skipped.Add(placed.kind);
                    return;
                }
                f_ligne = placed.begin;
                f_fin = std::min(placed.end, f_lignes.size());
                f_finLue = false;
                const int32_t first = f_liste->GetCount();
                f_cutShort = false;
                read_entity(*kind);
                if (f_cutShort)
                    cut.Add(placed.kind);
                if (!placed.placement.Identity())
                    place_records(first, placed.placement);
            });
        // What such an entity made stays, but it is no longer what the drawing shows (a closed
        // polyline is left open, a half of it missing): the caller is told.
        if (!cut.Empty()) {
            const std::string reason = "read up to their first " + DxfCountText(kDxfMaxPairsPerEntity) +
                                       " group pairs only: " + cut.Text();
            Log("DXF: " + reason);
            f_liste->f_leftOut.AddCut(reason);
        }
        f_liste->f_budget.Report(f_liste->f_leftOut);
        if (f_badNumbers > 0)
            Log("DXF: " + std::to_string(f_badNumbers) + " value(s) that are not numbers read as 0");
        if (!skipped.Empty()) {
            Log("DXF: not read: " + skipped.Text());
            f_liste->f_leftOut.AddCut("not read: " + skipped.Text());
        }
        return std::move(f_liste);
    }

private:
    // The pairs of the entity being read; past its last one, one pair "0" "ENDSEC" ends it as the
    // next entity or the section's end would.
    bool next_pair() {
        if (f_ligne + 1 >= f_fin) {
            if (f_finLue)
                return false;
            f_finLue = true;
            f_code = "0";
            f_value = f_valueLine = "ENDSEC";
            return true;
        }
        f_code = std::string(first_token(f_lignes[f_ligne]));
        f_valueLine = f_lignes[f_ligne + 1];
        f_value = std::string(first_token(f_valueLine));
        f_ligne += 2;
        return true;
    }

    // The records from p_first on, made by an entity of a block, moved where the block is placed.
    // A similar placement keeps every record's kind; otherwise a circle becomes an ellipse and an
    // arc or an ellipse a run of lines, which still join the pieces around them.
    void place_records(int32_t p_first, const DxfPlacement& p) {
        std::vector<t_element_dxf> records;
        for (int32_t i = p_first; i < f_liste->GetCount(); ++i) {
            t_element_dxf e;
            f_liste->get_element(i, e);
            records.push_back(e);
        }
        while (f_liste->GetCount() > p_first)
            f_liste->supprime(f_liste->GetCount() - 1);
        const bool similar = p.Similar();
        const double scale = p.Scale();
        for (t_element_dxf e : records) {
            switch (e.fonction) {
            case t_fonction::F_LINE:
            case t_fonction::F_POINT:
                e.pt1 = p.Apply(e.pt1);
                e.pt2 = p.Apply(e.pt2);
                break;
            case t_fonction::F_TEXT: {
                const double angle = e.angle * std::numbers::pi / 180.0;
                const t_vect2 direction =
                    p.ApplyVector({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))});
                e.angle =
                    static_cast<float>(std::atan2(direction[1], direction[0]) * 180.0 / std::numbers::pi);
                e.taille = static_cast<float>(e.taille * scale);
                e.pt1 = p.Apply(e.pt1);
                break;
            }
            case t_fonction::F_ARC:
                if (!similar) {
                    add_sampled(arc_points(e), e, p);
                    continue;
                }
                e.pt1 = p.Apply(e.pt1);
                e.pt2 = p.Apply(e.pt2);
                e.pt3 = p.Apply(e.pt3);
                // A mirror turns the arc the other way: it runs from its former end.
                if (p.Mirrors())
                    std::swap(e.pt2, e.pt3);
                break;
            case t_fonction::F_CIRCLE: {
                const float r = (e.pt3[0] - e.pt2[0]) / 2.0f;
                const t_vect2 centre = p.Apply(e.pt1);
                if (similar) {
                    const auto rs = static_cast<float>(r * scale);
                    e.pt1 = centre;
                    e.pt2 = {centre[0] - rs, centre[1]};
                    e.pt3 = {centre[0] + rs, centre[1]};
                } else {
                    e = circle_as_ellipse(e, centre, r, p);
                }
                break;
            }
            case t_fonction::F_ELLIPSE:
                if (!similar) {
                    add_sampled(ellipse_points(e), e, p);
                    continue;
                }
                e.pt1 = p.Apply(e.pt1);
                e.pt2 = p.Apply(e.pt2);
                if (p.Mirrors()) {
                    constexpr float kTour = 2.0f * std::numbers::pi_v<float>;
                    const float debut = -e.param3;
                    const float fin = -e.param2;
                    e.param2 = debut < 0.0f ? debut + kTour : debut;
                    e.param3 = fin <= 0.0f ? fin + kTour : fin;
                }
                break;
            }
            f_liste->ajoute(e);
        }
    }

    // Points along an arc record, counter-clockwise from its start to its end, one line per 5
    // degrees: the small bulges of a panel's outline, placed scaled for the cloth's stretch, take
    // a line each, as many as they take in proportion.
    static std::vector<t_vect2> arc_points(const t_element_dxf& e) {
        const t_vect2 C = e.pt1;
        const double r = std::hypot(e.pt2[0] - C[0], e.pt2[1] - C[1]);
        const double a0 = std::atan2(e.pt2[1] - C[1], e.pt2[0] - C[0]);
        double sweep = e.sweep;
        if (!(sweep > 0.0)) {
            sweep = std::atan2(e.pt3[1] - C[1], e.pt3[0] - C[0]) - a0;
            while (sweep <= 0.0)
                sweep += 2.0 * std::numbers::pi;
        }
        const int n = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 36.0))));
        std::vector<t_vect2> points;
        for (int k = 0; k <= n; ++k) {
            const double a = a0 + sweep * k / n;
            points.push_back(
                {static_cast<float>(C[0] + r * std::cos(a)), static_cast<float>(C[1] + r * std::sin(a))});
        }
        points.front() = e.pt2;
        points.back() = e.pt3;
        return points;
    }

    // Points along an ellipse record from its start parameter to its end parameter.
    static std::vector<t_vect2> ellipse_points(const t_element_dxf& e) {
        const t_vect2 C = e.pt1;
        const t_vect2 M = point2d_difference(e.pt2, C);
        const t_vect2 m{-M[1] * e.param1, M[0] * e.param1};
        const double debut = e.param2;
        const double fin = debut + EllipseSweep(e.param2, e.param3);
        constexpr int kSegments = 72;
        std::vector<t_vect2> points;
        for (int k = 0; k <= kSegments; ++k) {
            const double t = debut + (fin - debut) * k / kSegments;
            points.push_back({static_cast<float>(C[0] + std::cos(t) * M[0] + std::sin(t) * m[0]),
                              static_cast<float>(C[1] + std::cos(t) * M[1] + std::sin(t) * m[1])});
        }
        return points;
    }

    // The points, placed, as lines of one new polyline number, with the record's layer and colour.
    void add_sampled(const std::vector<t_vect2>& p_points, const t_element_dxf& p_source,
                     const DxfPlacement& p) {
        ++f_polyline;
        for (size_t k = 1; k < p_points.size(); ++k) {
            t_element_dxf e;
            e.fonction = t_fonction::F_LINE;
            e.layer = p_source.layer;
            e.couleur = p_source.couleur;
            e.pt1 = p.Apply(p_points[k - 1]);
            e.pt2 = p.Apply(p_points[k]);
            e.idPolylineRef = f_polyline;
            // The first line stands for the record, spent already.
            if (k == 1)
                f_liste->ajoute(e);
            else if (!add(e))
                return;
        }
    }

    // The image of a circle under a placement that is not similar: an ellipse whose axes are the
    // singular directions of the placement.
    static t_element_dxf circle_as_ellipse(const t_element_dxf& p_circle, t_vect2 p_centre, float p_rayon,
                                           const DxfPlacement& p) {
        const double E = (p.a + p.d) / 2;
        const double F = (p.a - p.d) / 2;
        const double G = (p.c + p.b) / 2;
        const double H = (p.c - p.b) / 2;
        const double Q = std::hypot(E, H);
        const double R = std::hypot(F, G);
        const double grand = Q + R;
        const double petit = std::fabs(Q - R);
        const double phi = (std::atan2(G, F) + std::atan2(H, E)) / 2;
        t_element_dxf e = p_circle;
        e.fonction = t_fonction::F_ELLIPSE;
        e.pt1 = p_centre;
        e.pt2 = {static_cast<float>(p_centre[0] + p_rayon * grand * std::cos(phi)),
                 static_cast<float>(p_centre[1] + p_rayon * grand * std::sin(phi))};
        e.pt3 = {0.0f, 0.0f};
        e.elev = {0.0f, 0.0f, 1.0f};
        e.param1 = grand > 0 ? static_cast<float>(petit / grand) : 1.0f;
        e.param2 = 0.0f;
        e.param3 = 6.2831855f;
        return e;
    }

    // Adds a record the budget gives; false, and the reading stopped, past it.
    bool add(const t_element_dxf& p_element) {
        if (f_full || !f_liste->f_budget.SpendRecords()) {
            f_full = true;
            return false;
        }
        f_liste->ajoute(p_element);
        return true;
    }

    float number() {
        double value = 0.0;
        if (read_decimal_text(f_value, value) != 0 || !fits_float(value)) {
            ++f_badNumbers;
            return 0.0f;
        }
        return static_cast<float>(value);
    }

    int32_t integer() {
        const float value = number();
        return std::fabs(value) < 2e9f ? static_cast<int32_t>(value) : 0;
    }

    t_element_dxf blank_element(t_fonction p_fonction) const {
        t_element_dxf e;
        e.fonction = p_fonction;
        e.layer = f_layer;
        e.couleur = f_couleur;
        return e;
    }

    // The arc from Q to P of the bulge b.
    t_element_dxf arc_from_bulge(t_vect2 Q, t_vect2 P, float b) const {
        const float theta = 2.0f * std::atan(b);
        const float dx = P[0] - Q[0];
        const float dy = P[1] - Q[1];
        const float c = std::hypot(dx, dy);
        const float rho = std::fabs(c / 2.0f / std::sin(theta));
        t_vect2 n{0.0f, 0.0f};
        if (c > 0.0f)
            n = b > 0.0f ? t_vect2{-dy / c, dx / c} : t_vect2{dy / c, -dx / c};
        const float k = rho * std::cos(theta);
        t_element_dxf e = blank_element(t_fonction::F_ARC);
        e.pt1 = {(Q[0] + P[0]) / 2.0f + k * n[0], (Q[1] + P[1]) / 2.0f + k * n[1]};
        e.pt2 = b > 0.0f ? Q : P;
        e.pt3 = b > 0.0f ? P : Q;
        return e;
    }

    void add_polyline_segment(t_vect2 Q, t_vect2 P, float p_bulge, bool p_withBulge, int32_t p_arcRef) {
        if (!p_withBulge || std::fabs(p_bulge) <= 0.0001f) {
            t_element_dxf e = blank_element(t_fonction::F_LINE);
            e.pt1 = Q;
            e.pt2 = P;
            e.idPolylineRef = f_polyline;
            add(e);
            f_lastEndIsPt3 = false;
        } else {
            t_element_dxf e = arc_from_bulge(Q, P, p_bulge);
            e.idPolylineRef = p_arcRef;
            add(e);
            f_lastEndIsPt3 = p_bulge > 0.0f;
        }
        f_entriesOfPolyline = true;
    }

    // Closes a closed polyline from its last point back to its first: along the arc of the last
    // vertex's bulge when it has one, either way round (a corner rounded clockwise has a negative
    // bulge), as every other reader of the drawing draws it.
    void close_polyline() {
        if (!f_closed || f_points < 2)
            return;
        const t_vect2 Q = f_previous;
        const t_vect2 F = f_firstPoint;
        const float w = f_boxMax[0] - f_boxMin[0];
        const float h = f_boxMax[1] - f_boxMin[1];
        const float dx = Q[0] - F[0];
        const float dy = Q[1] - F[1];
        if (dx * dx + dy * dy <= (w * w + h * h) / 1e12f) {
            if (f_entriesOfPolyline) {
                // The end of the last segment meets the first point: pt3 of an arc of positive
                // bulge, else pt2.
                t_element_dxf last;
                const int32_t i = f_liste->GetCount() - 1;
                f_liste->get_element(i, last);
                (f_lastEndIsPt3 ? last.pt3 : last.pt2) = F;
                f_liste->set_element(i, last);
            }
        } else {
            add_polyline_segment(Q, F, f_bulge, f_hasBulge, f_polyline);
        }
        f_closed = false;
    }

    void point(DxfEntityKind p_kind, bool& pv_ends) {
        const t_vect2 P{f_x, f_y};
        if (p_kind == DxfEntityKind::Polyline && !f_vertex)
            return;
        if (f_points == 0) {
            f_firstPoint = P;
            f_boxMin = P;
            f_boxMax = P;
        }
        f_boxMin = {std::min(f_boxMin[0], P[0]), std::min(f_boxMin[1], P[1])};
        f_boxMax = {std::max(f_boxMax[0], P[0]), std::max(f_boxMax[1], P[1])};
        switch (p_kind) {
        case DxfEntityKind::Line:
            if (f_points >= 1) {
                t_element_dxf e = blank_element(t_fonction::F_LINE);
                e.pt1 = f_previous;
                e.pt2 = P;
                add(e);
                pv_ends = true;
            }
            break;
        case DxfEntityKind::Polyline:
        case DxfEntityKind::LwPolyline:
            if (f_points >= 1) {
                add_polyline_segment(f_previous, P, f_bulge, f_hasBulge, -1);
                if (f_hasBulge && std::fabs(f_bulge) > 0.0001f) {
                    f_hasBulge = false;
                    f_bulge = 0.0f;
                }
            }
            break;
        case DxfEntityKind::Point: {
            t_element_dxf e = blank_element(t_fonction::F_POINT);
            e.pt1 = P;
            e.pt2 = P;
            add(e);
            pv_ends = true;
            break;
        }
        default:
            break;
        }
        f_previous = P;
        ++f_points;
    }

    // Reads the pairs of one entity; returns whether a pair is waiting (the code-0 pair that ended
    // a TEXT, ELLIPSE or LWPOLYLINE, which starts the next entity).
    bool read_entity(DxfEntityKind p_kind) {
        f_layer = "0";
        f_couleur = "1";
        f_texte.clear();
        f_x = f_y = 0.0f;
        f_majorX = f_majorY = 0.0f;
        f_extrusion = {0.0f, 0.0f, 1.0f};
        f_value40 = f_value50 = 0.0f;
        f_bulge = 0.0f;
        f_hasBulge = false;
        f_closed = false;
        f_vertex = false;
        f_points = 0;
        f_entriesOfPolyline = false;
        f_lastEndIsPt3 = false;
        if (p_kind == DxfEntityKind::Polyline || p_kind == DxfEntityKind::LwPolyline)
            ++f_polyline;
        const bool isLine = p_kind == DxfEntityKind::Line;
        const bool isEllipse = p_kind == DxfEntityKind::Ellipse;
        const bool isPoly = p_kind == DxfEntityKind::Polyline || p_kind == DxfEntityKind::LwPolyline;
        int64_t pairs = 0;
        while (!f_full && next_pair()) {
            // The pair that stands for the entity's end is none of its own.
            if (++pairs > kDxfMaxPairsPerEntity && !f_finLue) {
                f_cutShort = true;
                return true;
            }
            bool ends = false;
            const int32_t code = group_code();
            switch (code) {
            case 0:
                if (p_kind == DxfEntityKind::Text) {
                    t_element_dxf e = blank_element(t_fonction::F_TEXT);
                    e.pt1 = f_previous;
                    e.taille = f_value40;
                    e.texte = f_texte;
                    e.angle = f_value50;
                    add(e);
                    return true;
                }
                if (p_kind == DxfEntityKind::Ellipse)
                    return true;
                if (p_kind == DxfEntityKind::LwPolyline) {
                    close_polyline();
                    return true;
                }
                if (p_kind == DxfEntityKind::Polyline) {
                    if (f_value == "VERTEX")
                        f_vertex = true;
                    else if (f_value == "SEQEND" || f_value == "ENDSEC") {
                        close_polyline();
                        // A section's end ends the polyline too: nothing after it belongs to it.
                        return next_pair();
                    }
                }
                break;
            case 62:
                f_couleur = f_value;
                break;
            case 70:
                if (!f_vertex)
                    f_closed = (integer() & 1) != 0;
                break;
            case 8:
                // Layer names may hold blanks.
                f_layer = trim_text(f_valueLine);
                break;
            case 1:
                f_texte = f_valueLine;
                break;
            case 10:
                f_x = number();
                break;
            case 20:
                f_y = number();
                point(p_kind, ends);
                break;
            case 11:
                if (isLine)
                    f_x = number();
                else if (isEllipse)
                    f_majorX = number();
                break;
            case 21:
                if (isLine) {
                    f_y = number();
                    point(p_kind, ends);
                } else if (isEllipse)
                    f_majorY = number();
                break;
            case 210:
            case 220:
            case 230:
                if (isPoly || isEllipse)
                    f_extrusion[static_cast<size_t>((code - 210) / 10)] = number();
                break;
            case 40:
                f_value40 = number();
                if (p_kind == DxfEntityKind::Circle) {
                    t_element_dxf e = blank_element(t_fonction::F_CIRCLE);
                    e.pt1 = f_previous;
                    e.pt2 = {f_previous[0] - f_value40, f_previous[1]};
                    e.pt3 = {f_previous[0] + f_value40, f_previous[1]};
                    add(e);
                    ends = true;
                } else if (isEllipse) {
                    t_element_dxf e = blank_element(t_fonction::F_ELLIPSE);
                    e.pt1 = f_previous;
                    e.pt2 = {f_previous[0] + f_majorX, f_previous[1] + f_majorY};
                    e.elev = f_extrusion;
                    e.param1 = f_value40;
                    e.param2 = 0.0f;
                    e.param3 = 6.2831855f;
                    add(e);
                }
                break;
            case 41:
            case 42:
                if (isEllipse && f_liste->GetCount() > 0) {
                    t_element_dxf last;
                    const int32_t i = f_liste->GetCount() - 1;
                    f_liste->get_element(i, last);
                    (code == 41 ? last.param2 : last.param3) = number();
                    f_liste->set_element(i, last);
                } else if (code == 42 && isPoly) {
                    f_bulge = number();
                    f_hasBulge = true;
                }
                break;
            case 50:
                f_value50 = number();
                break;
            case 51:
                if (p_kind == DxfEntityKind::Arc) {
                    constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
                    const float fin = number();
                    const float a1 = f_value50 * kDeg;
                    const float a2 = fin * kDeg;
                    t_element_dxf e = blank_element(t_fonction::F_ARC);
                    e.sweep = static_cast<float>(ArcSweepDegrees(f_value50, fin));
                    e.pt1 = f_previous;
                    e.pt2 = {f_previous[0] + f_value40 * std::cos(a1),
                             f_previous[1] + f_value40 * std::sin(a1)};
                    e.pt3 = {f_previous[0] + f_value40 * std::cos(a2),
                             f_previous[1] + f_value40 * std::sin(a2)};
                    // Round a whole turn the arc closes on its start, wherever the angles put it.
                    if (e.sweep >= kWholeTurn)
                        e.pt3 = e.pt2;
                    add(e);
                    ends = true;
                }
                break;
            default:
                break;
            }
            if (ends)
                return next_pair();
        }
        return false;
    }

    // The group code as a number; codes that are not numbers match none of the table's.
    int32_t group_code() const {
        double value = 0.0;
        if (read_decimal_text(f_code, value) != 0 || value != std::floor(value) || std::fabs(value) > 1e6)
            return -1;
        return static_cast<int32_t>(value);
    }

    const std::vector<std::string>& f_lignes;
    size_t f_ligne = 0;
    size_t f_fin = 0;
    bool f_finLue = false;
    std::string f_code;
    std::string f_value;
    std::string f_valueLine;
    std::unique_ptr<t_liste_dxf> f_liste = std::make_unique<t_liste_dxf>();
    int64_t f_badNumbers = 0;
    // The entity being read passed kDxfMaxPairsPerEntity pairs and was cut there.
    bool f_cutShort = false;
    // The budget gave no more records: the reading stops.
    bool f_full = false;

    std::string f_layer = "0";
    std::string f_couleur = "1";
    std::string f_texte;
    float f_x = 0.0f;
    float f_y = 0.0f;
    float f_majorX = 0.0f;
    float f_majorY = 0.0f;
    t_vect3 f_extrusion{0.0f, 0.0f, 1.0f};
    float f_value40 = 0.0f;
    float f_value50 = 0.0f;
    t_vect2 f_previous{-999.0f, -999.0f};
    int32_t f_polyline = 0;
    t_vect2 f_firstPoint{0.0f, 0.0f};
    t_vect2 f_boxMin{0.0f, 0.0f};
    t_vect2 f_boxMax{0.0f, 0.0f};
    float f_bulge = 0.0f;
    bool f_hasBulge = false;
    bool f_closed = false;
    bool f_vertex = false;
    int32_t f_points = 0;
    bool f_entriesOfPolyline = false;
    bool f_lastEndIsPt3 = false;
};

} // namespace

std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntitiesFromLines(const std::vector<std::string>& p_lignes,
                                                           const DxfPanelLimits& p_limits) {
    return DxfEntityReader(p_lignes, p_limits).read();
}

std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntitiesFromLines(const TStringList& p_lignes,
                                                           const DxfPanelLimits& p_limits) {
    std::vector<std::string> lignes;
    lignes.reserve(static_cast<size_t>(p_lignes.GetCount()));
    for (int32_t i = 0; i < p_lignes.GetCount(); ++i)
        lignes.push_back(p_lignes[i]);
    return ReadAsciiDxfEntitiesFromLines(lignes, p_limits);
}

std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntities(const std::string& p_nomFic,
                                                  const DxfPanelLimits& p_limits) {
    const std::vector<uint8_t> octets = read_file_bytes(p_nomFic);
    const DxfText texte =
        DecodeDxfText(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
    if (!texte.refusal.empty()) {
        Log("DXF: " + p_nomFic + " is not read: " + texte.refusal);
        auto liste = std::make_unique<t_liste_dxf>();
        liste->f_leftOut.refusal = texte.refusal;
        return liste;
    }
    return ReadAsciiDxfEntitiesFromLines(texte.lines, p_limits);
}

} // namespace tv
