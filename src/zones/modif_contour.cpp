/*
 * Builds, copies and stores the shape curves that modify a zone outline, and keeps them in an
 * owning list. Each record holds exactly one curve on a fixed unit chord, whether newly made from
 * a kind or read from the stream. Changing the flag or the mode also invalidates the curve. In the
 * stream the kind comes first, since it decides which curve class reads what follows; the mode and
 * the flag come last, under later stamps only.
 */
#include "zones/modif_contour.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "curves/courbe_spolaire.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <utility>

namespace tv {

namespace {

// The loader passes the same two ends to CourbeFromStream, so new and loaded curves share one
// chord.
constexpr t_vect3 kChordStart{0.0f, 0.0f, 0.0f};
constexpr t_vect3 kChordEnd{1.0f, 0.0f, 0.0f};
constexpr t_vect3 kChordDepth{0.0f, 1.0f, 0.0f};
// Compares as 20030623. The mode and the flag are stored only when the stamp is later than this.
constexpr VersionDate kModeDate("23062003");

// Accepts any number: 3 gives a spolaire curve, while 7 falls through to parabolik. The loader is
// stricter and tests the kind with is_shape_kind first.
std::unique_ptr<t_courbe> unit_chord_curve(int32_t p_type_courbe) {
    switch (p_type_courbe) {
    case static_cast<int32_t>(t_type_courbe::cubik):
        return std::make_unique<t_courbe_cubik>(kChordStart, kChordEnd, kChordDepth);
    case static_cast<int32_t>(t_type_courbe::bezier):
        return std::make_unique<t_courbe_bezier>(kChordStart, kChordEnd, kChordDepth);
    case static_cast<int32_t>(t_type_courbe::spolaire):
        return std::make_unique<t_courbe_spolaire>(kChordStart, kChordEnd, kChordDepth);
    default:
        return std::make_unique<t_courbe_parabolik>(kChordStart, kChordEnd, kChordDepth);
    }
}

// Relies on the four shape kinds being consecutive in t_type_courbe, from parabolik to spolaire: 3
// passes, 4 and -1 do not.
bool is_shape_kind(int32_t p_type_courbe) {
    return p_type_courbe >= static_cast<int32_t>(t_type_courbe::parabolik) &&
           p_type_courbe <= static_cast<int32_t>(t_type_courbe::spolaire);
}

} // namespace

// ---- t_modifContour --------------------------------------------------------------------------

t_modifContour::t_modifContour(t_arbre_zones* p_parent, int32_t p_type_courbe)
    : t_modifContour(p_parent, unit_chord_curve(p_type_courbe), false, MODIF_CONTOUR_ENTRE_COUTURES_ZONE) {}

// The curve is duplicated, so changing one record's curve leaves the other alone; the parent
// pointer is shared.
t_modifContour::t_modifContour(const t_modifContour& p_modifContour)
    : t_modifContour(p_modifContour.f_parent, p_modifContour.f_courbe->get_copy(), p_modifContour.f_active,
                     p_modifContour.f_modeModifContour) {}

t_modifContour::t_modifContour(t_arbre_zones* p_parent, std::unique_ptr<t_courbe> p_courbe, bool p_active,
                               int32_t p_mode)
    : f_parent(p_parent), f_courbe(std::move(p_courbe)), f_active(p_active), f_modeModifContour(p_mode) {}

t_modifContour::~t_modifContour() = default;

std::unique_ptr<t_modifContour> t_modifContour::get_copie() const {
    // A derived class has to override this, or its copy would be a plain t_modifContour.
    return std::make_unique<t_modifContour>(*this);
}

void t_modifContour::invalider() {
    f_courbe->invalider_courbe();
}

void t_modifContour::SetActive(bool p_active) {
    f_active = p_active;
    // The call is virtual, so an override of invalider runs too, even when the flag does not
    // change.
    invalider();
}

void t_modifContour::SetModeModifContour(int32_t p_mode) {
    f_modeModifContour = p_mode;
    invalider();
}

std::unique_ptr<t_modifContour> t_modifContour::loadfromStream(t_arbre_zones* p_parent, TStream& p_stream,
                                                               const t_chaine8& p_version) {
    // Taken before the kind is read, so that both errors below report the start of the record.
    const int64_t position = p_stream.GetPosition();
    const int32_t kind = p_stream.ReadInt32();
    // Without its curve the record could not be skipped: what follows would be misread.
    if (!is_shape_kind(kind))
        throw EReadError::At(position);
    std::unique_ptr<t_courbe> courbe = CourbeFromStream(kind, p_stream, kChordStart, kChordEnd, p_version);
    if (!courbe)
        throw EReadError::At(position);
    // Records without a stored mode and flag count as active, between battens.
    bool active = true;
    int32_t mode = MODIF_CONTOUR_ENTRE_LATTES;
    if (VersionStamp(p_version).IsAfter(kModeDate)) {
        mode = p_stream.ReadInt32();
        active = p_stream.ReadBoolean();
        // An inactive record takes this mode whatever the stream held, the same pair as in a newly
        // made record. The stored mode still has to be read to reach the flag.
        if (!active)
            mode = MODIF_CONTOUR_ENTRE_COUTURES_ZONE;
    }
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<t_modifContour>(new t_modifContour(p_parent, std::move(courbe), active, mode));
}

void t_modifContour::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    // Clears the top bit of the kind byte, so 0x83 is written as 3. With the bit left in, the
    // loader would refuse the kind.
    p_stream.WriteInt32(static_cast<uint8_t>(f_courbe->GetType_courbe()) & 0x7F);
    f_courbe->ecrire_sur_stream(p_stream, p_version);
    if (VersionStamp(p_version).IsAfter(kModeDate)) {
        p_stream.WriteInt32(f_modeModifContour);
        p_stream.WriteBoolean(f_active);
    }
}

// ---- t_liste_modifContour --------------------------------------------------------------------

t_liste_modifContour::~t_liste_modifContour() {
    // Resetting one by one fixes the order, which the vector's own destructor does not promise.
    for (auto& record : f_records)
        record.reset();
}

t_modifContour* t_liste_modifContour::get_element(int32_t p_index) const {
    if (p_index < 0 || p_index >= GetCount())
        throw EListError::IndexOutOfBounds(p_index);
    return f_records[static_cast<size_t>(p_index)].get();
}

int32_t t_liste_modifContour::Add(std::unique_ptr<t_modifContour> p_record) {
    // The record must not be null, as invalider calls through every entry.
    f_records.push_back(std::move(p_record));
    return GetCount() - 1;
}

void t_liste_modifContour::Insert(int32_t p_index, std::unique_ptr<t_modifContour> p_record) {
    // An index equal to the count is allowed and appends.
    if (p_index < 0 || p_index > GetCount())
        throw EListError::IndexOutOfBounds(p_index);
    f_records.insert(f_records.begin() + p_index, std::move(p_record));
}

void t_liste_modifContour::invalider() {
    for (auto& record : f_records)
        record->invalider();
}

void t_liste_modifContour::supprimer(int32_t p_index) {
    // Called only for its range check; the result is not needed.
    get_element(p_index);
    // Out of the list first, freed when this ends.
    std::unique_ptr<t_modifContour> record = std::move(f_records[static_cast<size_t>(p_index)]);
    // The slot is already empty, so erasing it frees no record.
    f_records.erase(f_records.begin() + p_index);
}

void t_liste_modifContour::vider() {
    while (!f_records.empty())
        f_records.pop_back();
}

} // namespace tv
