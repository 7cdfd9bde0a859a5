/*
 * Holds the shape of a sail as four corners, an outline of four edges driven by eight laws,
 * control sections and settings, and turns it into a stamped stream block and back. A load reads
 * the block in fixed order, hands corners, laws and sections to Assembler, copies the settings
 * over and then builds the induced sections. Later changes mostly pass through a setter to
 * invalider, which takes a new revision, drops the caches, recomputes the outline and rebuilds the
 * induced sections. The symmetry axes and the surface search threshold are computed on first
 * request and kept until the next invalidation. The methods that use the outline need a skeleton
 * made by Assembler, because the constructor alone makes no contour.
 */
#include "surface/skeleton.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"
#include "surface/surface_triangles.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace tv {

namespace {

// Revisions are drawn from one counter for the whole process, so that a skeleton read anew never
// repeats the revision of the one it replaces.
std::atomic<uint64_t> g_skeletonRevision{0};

// fetch_add returns the value before the increment, so the 1 added makes the first revision 1 and
// leaves 0 unused. Relaxed order is enough: the numbers must differ between threads, but they
// publish no other data.
uint64_t next_skeleton_revision() {
    return g_skeletonRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Dates of the block's rows.
constexpr VersionDate kVersionProfilSurCorne("25032010");
constexpr VersionDate kVersionProfilSurBordure("05062012");
constexpr VersionDate kVersionInterpolationValeursReelles("09052010");
constexpr VersionDate kVersionModeCalculChute("29052017");
constexpr VersionDate kVersionFacteursPrecision("13102020");
constexpr VersionDate kVersionHeadPennant("22122020");
constexpr VersionDate kVersionRecouvrementGuindant("23122020");
// The constants follow the order of the rows, not of the dates, which are day, month, year: this
// one, 10 February 2020, is older than the three above it. Sorting them by date would hide the
// stream order.
constexpr VersionDate kVersionRecouvrementBordure("10022020");
constexpr VersionDate kVersionAjouteProfilesInduits("23062010");
constexpr VersionDate kVersionLuffTape("23072020");
constexpr VersionDate kVersionNomsLois("21092003");
constexpr VersionDate kVersionMRules("07072003");
constexpr VersionDate kVersionSymetrique("07012004");
constexpr VersionDate kVersionCouleur("29012007");
constexpr VersionDate kVersionOrientation("13032016");
constexpr VersionDate kVersionMethodeNormale("23062013");
// The same setting is stored in two widths: a byte for stamps after 23 June 2013 and up to this
// date, a 32-bit integer after it. Reader and writer must test this later date first.
constexpr VersionDate kVersionMethodeNormaleEntier("31082014");

// The smallest section record (luff height and the six numbers of the oldest cubic record), a
// law value and a law name: counts are checked against the bytes left with these.
constexpr int64_t kMinSectionBytes = 28;
constexpr int64_t kLawValueBytes = 4;
constexpr int64_t kLawNameBytes = 256;

// Three singles in the order x, y, z; write_vect3 must keep the same order.
t_vect3 read_vect3(TStream& s) {
    t_vect3 v{};
    for (float& c : v)
        c = s.ReadSingle();
    return v;
}

void write_vect3(TStream& s, t_vect3 v) {
    for (float c : v)
        s.WriteSingle(c);
}

// Repairs coordinates that are not numbers from the default corners; returns the labels of the
// corners repaired, each once, in check order.
std::string repair_corners(t_triangle& pv_t) {
    // The repair works coordinate by coordinate, so the good ones survive: a clew read as (NaN, 1,
    // 0) becomes (-5, 1, 0). An infinite coordinate is not touched, since the test is for NaN
    // alone.
    const t_triangle def = t_skeleton::CoinsParDefaut();
    struct Corner {
        t_vect3* point;
        t_vect3 defaut;
        const char* label;
    };
    const Corner corners[] = {{&pv_t.ecoute, def.ecoute, "Clew"},
                              {&pv_t.corne, def.corne, "Head-Aft"},
                              {&pv_t.drisse, def.drisse, "Head-Fwd"},
                              {&pv_t.amure, def.amure, "Tack"}};
    std::string labels;
    for (const Corner& c : corners) {
        bool repaired = false;
        for (size_t k = 0; k < 3; ++k)
            if (std::isnan((*c.point)[k])) {
                (*c.point)[k] = c.defaut[k];
                repaired = true;
            }
        // Tested after the three coordinates, so a corner with several bad ones is named once.
        if (repaired)
            labels += (labels.empty() ? "" : ", ") + std::string(c.label);
    }
    return labels;
}

// Written as a negated comparison so that a length that is not a number also counts as near the
// origin.
bool near_origin(t_vect3 p) {
    return !(vect3_length_sq(p) >= kUnsetCornerSq);
}

} // namespace

// Creates the objects the other methods dereference without a test, so lists and splines are there
// even when empty. The contour is the exception: Assembler adds it, since it needs the laws.
t_skeleton::t_skeleton()
    : f_SectionsDeControle(std::make_unique<t_Sections>()),
      f_SectionsInduites(std::make_unique<t_Sections>()), f_splineVa(std::make_unique<T_Spolaire>()),
      f_splineC1(std::make_unique<T_Spolaire>()), f_splineC2(std::make_unique<T_Spolaire>()),
      f_splineTav(std::make_unique<T_Spolaire>()), f_splineTar(std::make_unique<T_Spolaire>()),
      f_splinePotav(std::make_unique<T_Spolaire>()), f_splinePotar(std::make_unique<T_Spolaire>()),
      f_infos_lois(std::make_unique<t_infos_lois>()), f_polySplineCreuxMax(std::make_unique<t_polygone_3d>()),
      f_revision(next_skeleton_revision()) {
    for (auto& coupes : f_Coupes)
        coupes = std::make_unique<t_liste_polygone_3d>();
}

t_skeleton::~t_skeleton() = default;

// A sail 5 wide at the foot and 12 high, with the tack at the origin, the clew towards negative x
// and a head 0.5 wide. repair_corners takes its replacement coordinates from here.
t_triangle t_skeleton::CoinsParDefaut() {
    t_triangle t;
    t.ecoute = {-5.0f, 0.0f, 0.0f};
    t.corne = {-5.0f, 12.0f, 0.0f};
    t.drisse = {-4.5f, 12.0f, 0.0f};
    t.amure = {0.0f, 0.0f, 0.0f};
    return t;
}

// Builds a skeleton with its contour from parts already read or made. The eight laws must be
// present, as they are dereferenced unchecked. The parent is kept as a plain pointer and may be
// null, which the Point_Surface methods test for. The induced sections are not computed here: the
// caller does that once the settings are in place.
std::unique_ptr<t_skeleton> t_skeleton::Assembler(ISailContext* p_parent, const t_triangle& p_triangle,
                                                  LoisContour p_lois,
                                                  std::unique_ptr<t_Sections> p_sections) {
    std::unique_ptr<t_skeleton> sk(new t_skeleton());
    sk->f_parent = p_parent;
    sk->f_triangle = p_triangle;
    auto edge = [&](t_type_bicourbe p_type, LoiContour p_rond, LoiContour p_devers) {
        return std::make_unique<t_bicourbe>(nullptr, p_type, *p_lois[p_rond], *p_lois[p_devers]);
    };
    auto chute = edge(t_type_bicourbe::BICOURBE_CHUTE, kChuteRond, kChuteDevers);
    auto guindant = edge(t_type_bicourbe::BICOURBE_GUINDANT, kGuindantRond, kGuindantDevers);
    auto bordure = edge(t_type_bicourbe::BICOURBE_BORDURE, kBordureRond, kBordureDevers);
    auto corne = edge(t_type_bicourbe::BICOURBE_CORNE, kCorneRond, kCorneDevers);
    // The laws are freed once the four edges are built, so an edge must not hold on to the
    // references it was given.
    for (auto& loi : p_lois)
        loi.reset();
    // The plain pointers are taken before the moves below, which leave the four owners empty. They
    // are needed afterwards because an edge can be given its parent only when the contour exists.
    t_bicourbe* edges[] = {chute.get(), guindant.get(), bordure.get(), corne.get()};
    sk->f_Contour = std::make_unique<t_Contour>(sk.get(), std::move(chute), std::move(guindant),
                                                std::move(bordure), std::move(corne));
    for (t_bicourbe* e : edges)
        e->Setparent(sk->f_Contour.get());
    // Without a list, the empty one from the constructor stays, so the pointer to the control
    // sections is not null.
    if (p_sections)
        sk->f_SectionsDeControle = std::move(p_sections);
    // GetProfileBasEnDessousBordure looks at the first section and GetProfileHautAuDessusCorne at
    // the last, so both rely on this order.
    sk->f_SectionsDeControle->TrierParHauteurGu();
    return sk;
}

// ---- reader and writer -----------------------------------------------------------------------

std::unique_ptr<t_skeleton> t_skeleton::loadfromStream(ISailContext* p_parent, TStream& p_stream,
                                                       const t_chaine8& p_version) {
    // A row whose date the stamp does not pass is not in the stream and must not be read: one gate
    // wrong shifts everything after it. The setting then keeps the value the constructor gave it.
    const VersionStamp stamp(p_version);
    TStream& s = p_stream;

    // Rows 1 to 10 come before the corners, in this order, whatever their dates.
    t_skeleton tmp;
    // The settings wait in a scratch skeleton because the real one can be assembled only when the
    // corners, laws and sections, which come later in the stream, are known.
    if (stamp.IsAfter(kVersionProfilSurCorne))
        tmp.f_mode_Profil_Sur_Corne = s.ReadBoolean();
    if (stamp.IsAfter(kVersionProfilSurBordure))
        tmp.f_mode_Profil_Sur_Bordure = s.ReadBoolean();
    if (stamp.IsAfter(kVersionInterpolationValeursReelles))
        tmp.f_interpolationSectionsInduitesSurValeursReelles = s.ReadBoolean();
    if (stamp.IsAfter(kVersionModeCalculChute))
        tmp.f_modeCalculChute = s.ReadInt32();
    if (stamp.IsAfter(kVersionFacteursPrecision)) {
        // A factor below 0 stays as read: it gives an edge one interval.
        constexpr float lowest = std::numeric_limits<float>::lowest();
        // The lower bound is the lowest finite float, so in effect these four reads are limited at
        // the upper end. The order leech, luff, foot, head is the one the writer uses.
        tmp.f_FacteurPrecisionPolyChute = s.ReadBounded(lowest, kMaxOutlinePrecisionFactor);
        tmp.f_FacteurPrecisionPolyGuindant = s.ReadBounded(lowest, kMaxOutlinePrecisionFactor);
        tmp.f_FacteurPrecisionPolyBordure = s.ReadBounded(lowest, kMaxOutlinePrecisionFactor);
        tmp.f_FacteurPrecisionPolyCorne = s.ReadBounded(lowest, kMaxOutlinePrecisionFactor);
    }
    if (stamp.IsAfter(kVersionHeadPennant)) {
        tmp.f_HeadPennantLength = s.ReadSingle();
        tmp.f_recouvrementMaillageTetiere = s.ReadSingle();
    }
    if (stamp.IsAfter(kVersionRecouvrementGuindant))
        tmp.f_recouvrementMaillageGuindant = s.ReadSingle();
    // Independent of the two gates before it, because its date is older: a block stamped 1 June
    // 2020 has this row but neither the head pennant nor the luff overlap.
    if (stamp.IsAfter(kVersionRecouvrementBordure))
        tmp.f_recouvrementMaillageBordure = s.ReadSingle();
    if (stamp.IsAfter(kVersionAjouteProfilesInduits))
        tmp.f_AjouteProfilesInduits = s.ReadBoolean();
    if (stamp.IsAfter(kVersionLuffTape))
        tmp.f_luffTapeOffset = s.ReadSingle();

    // Row 11: the corners, repaired where they are not numbers.
    t_triangle t;
    // Clew, aft head, forward head, tack: the order of the writer, and of the checks in
    // repair_corners.
    t.ecoute = read_vect3(s);
    t.corne = read_vect3(s);
    t.drisse = read_vect3(s);
    t.amure = read_vect3(s);
    const std::string labels = repair_corners(t);
    // The message does not stop the load, which goes on with the repaired corners.
    if (!labels.empty())
        ShowMessage("Error during geometry loading. Invalid parameters for the point(s): " + labels +
                    "\r\nPlease check the geometry parameters of the sail.");
    // With tack, clew and forward head all near the origin the chords have almost no length, so a
    // small sail 1 wide and 1.2 high takes their place. The aft head is not tested and is replaced
    // with the others. This comes before the laws because the corners serve as their chord ends.
    if (near_origin(t.ecoute) && near_origin(t.amure) && near_origin(t.drisse)) {
        t.ecoute = {-1.0f, 0.0f, 0.0f};
        t.amure = {0.0f, 0.0f, 0.0f};
        t.drisse = {-0.5f, 1.2f, 0.0f};
        t.corne = {-0.505f, 1.2f, 0.0f};
    }

    // Row 12: the eight laws with their chord ends.
    const std::array<std::pair<t_vect3, t_vect3>, kNbLois> ends = {{{t.ecoute, t.corne},
                                                                    {t.ecoute, t.corne},
                                                                    {t.drisse, t.corne},
                                                                    {t.drisse, t.corne},
                                                                    {t.amure, t.drisse},
                                                                    {t.amure, t.drisse},
                                                                    {t.amure, t.ecoute},
                                                                    {t.amure, t.ecoute}}};
    // The laws come in pairs, round then devers, that share a chord: leech, head, luff, foot. The
    // index i also selects the slot in lois, so the LoiContour values must number the laws in this
    // same order, which the writer follows too.
    LoisContour lois;
    for (int32_t i = 0; i < kNbLois; ++i) {
        // Taken before the tag is read, so that both errors below report where the law begins and
        // not where reading stopped.
        const int64_t position = s.GetPosition();
        const uint8_t tag = s.ReadUInt8();
        // The outline takes the parabolic, cubic, Bezier and polar spline curves only.
        if (tag > static_cast<uint8_t>(t_type_courbe::spolaire))
            throw EReadError::At(position);
        lois[static_cast<size_t>(i)] = CourbeFromStream(tag, s, ends[static_cast<size_t>(i)].first,
                                                        ends[static_cast<size_t>(i)].second, p_version);
        // A law that gives no curve ends the load here, because Assembler dereferences the eight
        // of them.
        if (!lois[static_cast<size_t>(i)])
            throw EReadError::At(position);
    }

    // Rows 13 and 14: the control sections, read with both chord ends at the origin.
    auto sections = std::make_unique<t_Sections>();
    const int32_t n = s.ReadCount(kMinSectionBytes);
    // Inserting at i appends, so the list holds the sections in stream order. Assembler then sorts
    // them by luff height and keeps that order among equal heights.
    for (int32_t i = 0; i < n; ++i)
        sections->InsererProfil(i, t_Profil::loadfromStream_pse(s, {}, {}, p_version));

    std::unique_ptr<t_skeleton> sk = Assembler(p_parent, t, std::move(lois), std::move(sections));
    // The settings of rows 1 to 10.
    sk->f_mode_Profil_Sur_Corne = tmp.f_mode_Profil_Sur_Corne;
    sk->f_mode_Profil_Sur_Bordure = tmp.f_mode_Profil_Sur_Bordure;
    sk->f_interpolationSectionsInduitesSurValeursReelles =
        tmp.f_interpolationSectionsInduitesSurValeursReelles;
    sk->f_modeCalculChute = tmp.f_modeCalculChute;
    sk->f_FacteurPrecisionPolyChute = tmp.f_FacteurPrecisionPolyChute;
    sk->f_FacteurPrecisionPolyGuindant = tmp.f_FacteurPrecisionPolyGuindant;
    sk->f_FacteurPrecisionPolyBordure = tmp.f_FacteurPrecisionPolyBordure;
    sk->f_FacteurPrecisionPolyCorne = tmp.f_FacteurPrecisionPolyCorne;
    sk->f_HeadPennantLength = tmp.f_HeadPennantLength;
    sk->f_recouvrementMaillageTetiere = tmp.f_recouvrementMaillageTetiere;
    sk->f_recouvrementMaillageGuindant = tmp.f_recouvrementMaillageGuindant;
    sk->f_recouvrementMaillageBordure = tmp.f_recouvrementMaillageBordure;
    sk->f_AjouteProfilesInduits = tmp.f_AjouteProfilesInduits;
    sk->f_luffTapeOffset = tmp.f_luffTapeOffset;

    // Rows 15 and 16: KSCz and the law values.
    t_infos_lois& infos = *sk->f_infos_lois;
    infos.KSCz = s.ReadSingle();
    const int32_t m = s.ReadCount(kLawValueBytes);
    for (int32_t i = 0; i < m; ++i)
        infos.valeur_loi.SET_valeur(i, s.ReadSingle());
    // Row 17: the names, as many as there are values.
    if (stamp.IsAfter(kVersionNomsLois)) {
        // The names have their own count, which may differ from that of the values. They are all
        // read even when there are too many, so that the next row starts at the right place.
        const int32_t k = s.ReadCount(kLawNameBytes);
        for (int32_t i = 0; i < k; ++i)
            infos.nom_loi.Add(read_short_string(s));
        // The list is cut or filled to match the values: with 3 values, 5 names lose the last two,
        // and a single name is followed by two empty ones.
        while (infos.nom_loi.GetCount() > m)
            infos.nom_loi.Delete(infos.nom_loi.GetCount() - 1);
        while (infos.nom_loi.GetCount() < m)
            infos.nom_loi.Add("");
    }
    // Rows 18 to 22.
    if (stamp.IsAfter(kVersionMRules))
        sk->f_MRulesFilename = read_short_string(s);
    if (stamp.IsAfter(kVersionSymetrique))
        sk->f_symetrique = s.ReadBoolean();
    if (stamp.IsAfter(kVersionCouleur)) {
        sk->f_couleur_Squelette.R = s.ReadUInt8();
        sk->f_couleur_Squelette.G = s.ReadUInt8();
        sk->f_couleur_Squelette.B = s.ReadUInt8();
    }
    if (stamp.IsAfter(kVersionOrientation))
        sk->f_defaultSailOrientation = s.ReadSingle();
    // A byte other than 0 becomes method 1, so the older form can tell only two methods apart.
    if (stamp.IsAfter(kVersionMethodeNormaleEntier))
        sk->f_MethodForNormaleMoyenneZone = s.ReadInt32();
    else if (stamp.IsAfter(kVersionMethodeNormale))
        sk->f_MethodForNormaleMoyenneZone = s.ReadUInt8() != 0 ? 1 : 0;

    // Comes last, when the corners, the laws, the control sections and the settings are all in
    // place.
    sk->calculerSectionsInduites();
    return sk;
}

// Mirrors loadfromStream row by row, with the same dates and widths; a change to one has to be
// made in the other. The contour is used without a test, so the skeleton must come from Assembler.
void t_skeleton::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    TStream& s = p_stream;
    if (stamp.IsAfter(kVersionProfilSurCorne))
        s.WriteBoolean(f_mode_Profil_Sur_Corne);
    if (stamp.IsAfter(kVersionProfilSurBordure))
        s.WriteBoolean(f_mode_Profil_Sur_Bordure);
    if (stamp.IsAfter(kVersionInterpolationValeursReelles))
        s.WriteBoolean(f_interpolationSectionsInduitesSurValeursReelles);
    if (stamp.IsAfter(kVersionModeCalculChute))
        s.WriteInt32(f_modeCalculChute);
    if (stamp.IsAfter(kVersionFacteursPrecision)) {
        s.WriteSingle(f_FacteurPrecisionPolyChute);
        s.WriteSingle(f_FacteurPrecisionPolyGuindant);
        s.WriteSingle(f_FacteurPrecisionPolyBordure);
        s.WriteSingle(f_FacteurPrecisionPolyCorne);
    }
    if (stamp.IsAfter(kVersionHeadPennant)) {
        s.WriteSingle(f_HeadPennantLength);
        s.WriteSingle(f_recouvrementMaillageTetiere);
    }
    if (stamp.IsAfter(kVersionRecouvrementGuindant))
        s.WriteSingle(f_recouvrementMaillageGuindant);
    if (stamp.IsAfter(kVersionRecouvrementBordure))
        s.WriteSingle(f_recouvrementMaillageBordure);
    if (stamp.IsAfter(kVersionAjouteProfilesInduits))
        s.WriteBoolean(f_AjouteProfilesInduits);
    if (stamp.IsAfter(kVersionLuffTape))
        s.WriteSingle(f_luffTapeOffset);

    write_vect3(s, f_triangle.ecoute);
    write_vect3(s, f_triangle.corne);
    write_vect3(s, f_triangle.drisse);
    write_vect3(s, f_triangle.amure);

    // Leech, head, luff, foot, to match the chord ends in the reader. This differs from the
    // contour's constructor, which takes leech, luff, foot, head, so the two lists must not be
    // aligned with each other.
    const t_bicourbe* edges[] = {&f_Contour->Getchute(), &f_Contour->Getcorne(), &f_Contour->Getguindant(),
                                 &f_Contour->Getbordure()};
    for (const t_bicourbe* e : edges)
        for (const t_courbe* loi : {&e->Getrond(), &e->Getdevers()}) {
            // The kind comes before the curve's own record because the reader needs it to choose
            // which curve to build. The reader refuses kinds above spolaire.
            s.WriteUInt8(static_cast<uint8_t>(loi->GetType_courbe()));
            loi->ecrire_sur_stream(s, p_version);
        }

    s.WriteInt32(f_SectionsDeControle->GetCount());
    for (int32_t i = 0; i < f_SectionsDeControle->GetCount(); ++i)
        f_SectionsDeControle->get_Section(i)->ecrire_profil_sur_stream(s, p_version);

    s.WriteSingle(f_infos_lois->KSCz);
    s.WriteInt32(f_infos_lois->valeur_loi.GetCount());
    for (float v : f_infos_lois->valeur_loi)
        s.WriteSingle(v);
    // Rows 17 to 19 follow the reader's dates: a block stamped before them has none. Row 17 holds
    // one name for each value, as the reader leaves them: a block read from a stamp before the
    // names has values and no name, and written with none it came back with an empty name for
    // each value, which the next save wrote.
    if (stamp.IsAfter(kVersionNomsLois)) {
        const TStringList& names = f_infos_lois->nom_loi;
        const int32_t m = f_infos_lois->valeur_loi.GetCount();
        s.WriteInt32(m);
        for (int32_t i = 0; i < m; ++i)
            write_short_string(s, i < names.GetCount() ? std::string_view(names.GetStrings(i))
                                                       : std::string_view());
    }
    if (stamp.IsAfter(kVersionMRules))
        write_short_string(s, f_MRulesFilename);
    if (stamp.IsAfter(kVersionSymetrique))
        s.WriteBoolean(f_symetrique);
    if (stamp.IsAfter(kVersionCouleur)) {
        s.WriteUInt8(f_couleur_Squelette.R);
        s.WriteUInt8(f_couleur_Squelette.G);
        s.WriteUInt8(f_couleur_Squelette.B);
    }
    if (stamp.IsAfter(kVersionOrientation))
        s.WriteSingle(f_defaultSailOrientation);
    // For a stamp that takes the byte form, the method is reduced to 0 or 1: method 2 written this
    // way is read back as 1.
    if (stamp.IsAfter(kVersionMethodeNormaleEntier))
        s.WriteInt32(f_MethodForNormaleMoyenneZone);
    else if (stamp.IsAfter(kVersionMethodeNormale))
        s.WriteUInt8(f_MethodForNormaleMoyenneZone != 0 ? 1 : 0);
}

// ---- sections and symmetry ---------------------------------------------------------------------

t_Profil* t_skeleton::get_sectionDeControle(int32_t p_indice) const {
    // An index outside the list gives null here, where the list's own access would raise its range
    // error. The section stays the list's.
    if (p_indice < 0 || p_indice >= f_SectionsDeControle->GetCount())
        return nullptr;
    return f_SectionsDeControle->get_Section(p_indice);
}

t_Profil* t_skeleton::get_sectionInduite(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= f_SectionsInduites->GetCount())
        return nullptr;
    return f_SectionsInduites->get_Section(p_indice);
}

// Fills the symmetry frame on the first request after an invalidation; the accessors below call it
// before they read a field. It is const because it changes cached values alone.
void t_skeleton::CalculerPlanSym() const {
    if (f_planSym_ok)
        return;
    const t_triangle& t = f_triangle;
    // The axes are computed whatever this answer is, so a caller that needs a true symmetry has to
    // ask GetSymRefValid as well.
    f_SymRefValid = TriangleIsParallelogram(t);
    f_SymRef = vect3_middle(t.amure, t.ecoute);
    f_SymX = point3d_sub(t.ecoute, t.amure);
    vect3_normalize(f_SymX);
    // Y lies on the line from the middle of the foot chord to the middle of the head, so it is not
    // generally perpendicular to X. With the default corners these points are (-2.5, 0, 0) and
    // (-4.75, 12, 0), and Y leans aft.
    f_SymY = point3d_sub(vect3_middle(t.corne, t.drisse), f_SymRef);
    vect3_normalize(f_SymY);
    f_SymZ = vect3_cross(f_SymX, f_SymY);
    // The cross product of two unit vectors that are not perpendicular is shorter than 1, hence
    // this last normalisation. With the default corners Z is (0, 0, -1).
    vect3_normalize(f_SymZ);
    f_planSym_ok = true;
}

t_vect3 t_skeleton::GetSymRef() const {
    CalculerPlanSym();
    return f_SymRef;
}
t_vect3 t_skeleton::GetSymX() const {
    CalculerPlanSym();
    return f_SymX;
}
t_vect3 t_skeleton::GetSymY() const {
    CalculerPlanSym();
    return f_SymY;
}
t_vect3 t_skeleton::GetSymZ() const {
    CalculerPlanSym();
    return f_SymZ;
}
bool t_skeleton::GetSymRefValid() const {
    CalculerPlanSym();
    return f_SymRefValid;
}

bool t_skeleton::GetProfileBasEnDessousBordure() const {
    if (f_SectionsDeControle->GetCount() == 0)
        return false;
    const double h = f_SectionsDeControle->get_Section(0)->GethauteurGu();
    // The negated comparison makes a height that is not a number count as below the foot.
    return !(h >= kEdgeHeightMin);
}

bool t_skeleton::GetProfileHautAuDessusCorne() const {
    const int32_t n = f_SectionsDeControle->GetCount();
    if (n == 0)
        return false;
    // The last section in luff height order is judged by its leech height. Here a height that is
    // not a number gives false, unlike in the test for the foot.
    return f_SectionsDeControle->get_Section(n - 1)->GethauteurCh() > kLeechHeightMax;
}

// ---- geometry services -----------------------------------------------------------------------

t_vect3 t_skeleton::Pt_Guindant_Spec(float p_hauteurGu) const {
    // The mode is read at each call, so switching it changes the luff points that
    // calculerVectDirCourbe_Orthogonal_DeversGuindant takes its tangent from.
    return f_mode_Profil_Sur_Corne ? f_Contour->Pt_Guindant_Corne_a(p_hauteurGu)
                                   : f_Contour->Pt_Guindant_a(p_hauteurGu);
}

t_vect3 t_skeleton::Pt_Chute_Spec(float p_hauteurCh) const {
    return f_mode_Profil_Sur_Bordure ? f_Contour->Pt_Bordure_Chute_a(p_hauteurCh)
                                     : f_Contour->Pt_Chute_a(p_hauteurCh);
}

// Gives a vector of length p_norme perpendicular to the chord from p_point1 to p_point2, turned
// about that chord by p_angleRad from the normal to the plane of the chord and the luff tangent.
// The two points must differ and the chord must not run along the tangent, otherwise the cross
// products have no direction.
t_vect3 t_skeleton::calculerVectDirCourbe_Orthogonal_DeversGuindant(float p_hauteurGu, t_vect3 p_point1,
                                                                    t_vect3 p_point2, float p_norme,
                                                                    float p_angleRad) const {
    constexpr float e = 0.01f;
    const float h = p_hauteurGu;
    float a = h - e;
    float b = h + e;
    // The tangent comes from two luff points about 0.01 either side of h, and these cases keep the
    // pair from straddling 0 or 1, the ends of the luff. For h = 0.5 the pair is 0.49 and 0.51,
    // for 0.005 it is 0 and 0.015, for 0.995 it is 0.985 and 1. Beyond the ends it stays outside:
    // -0.2 gives -0.2 and -0.19, and 1.05 gives 1 and 1.06.
    if (h < 0.0f) {
        a = h;
    } else if (h < e) {
        a = 0.0f;
    } else if (h - e > 1.0f) {
        a = 1.0f;
    } else if (h + e > 1.0f) {
        b = 1.0f;
    }
    const t_vect3 T = point3d_sub(Pt_Guindant_Spec(b), Pt_Guindant_Spec(a));
    t_vect3 D = point3d_sub(p_point2, p_point1);
    vect3_normalize(D);
    t_vect3 N = vect3_cross(T, D);
    vect3_normalize(N);
    // M is perpendicular to the chord within the plane of the chord and the tangent. For T = (0,
    // 1, 0) and D = (1, 0, 0), N is (0, 0, -1) and M is (0, 1, 0).
    t_vect3 M = vect3_cross(D, N);
    vect3_normalize(M);
    // M is a direction, so the rotation is made about the origin and not about a point of the
    // chord.
    const t_vect3 Mt = vect3_rotate_axis({0.0f, 0.0f, 0.0f}, D, M, p_angleRad);
    // With an angle of 0 this gives N back: in the example above, M x D is (0, 0, -1).
    t_vect3 r = vect3_cross(Mt, D);
    vect3_normalize(r);
    return vect3_scale(r, p_norme);
}

float t_skeleton::GetSeuilPointSurfaceCarre() const {
    // invalider sets the threshold to -1 to mark it as out of date, and the negated test also
    // recomputes one that is not a number. The value is the square of half the tack to clew
    // distance: 25 / 4 = 6.25 for the default corners, a reach of 2.5.
    if (!(f_seuilPointSurfaceCarre >= 0.0f))
        f_seuilPointSurfaceCarre = vect3_distance_sq(f_triangle.amure, f_triangle.ecoute) / 4.0f;
    return f_seuilPointSurfaceCarre;
}

t_vect3 t_skeleton::Point_Surface(int32_t p_SurfaceReferenceType, t_vect3 p_point3D, t_vect3 p_vecteurNorme,
                                  bool& pv_out, bool& pv_interOnMould,
                                  bool p_UseNearestTriangleIfNoInterFound) const {
    t_surface_tarv* surface =
        f_parent != nullptr ? f_parent->GetSurfaceSuivantType(p_SurfaceReferenceType) : nullptr;
    // Without a parent or a built surface the point returned is only a filler. The caller must
    // look at pv_out before using it.
    if (surface == nullptr) {
        pv_out = true;
        pv_interOnMould = false;
        return {-1.0f, -1.0f, -1.0f};
    }
    return surface->Point_SurfaceLePlusProche(p_point3D, p_vecteurNorme, pv_out, pv_interOnMould,
                                              GetSeuilPointSurfaceCarre(),
                                              p_UseNearestTriangleIfNoInterFound);
}

t_vect3 t_skeleton::Point_Surface(int32_t p_SurfaceReferenceType, t_vect3 p_point3D, t_vect3 p_vecteurNorme,
                                  bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface,
                                  bool& pv_interOnMould, bool p_UseNearestTriangleIfNoInterFound,
                                  bool p_ExcludeSurfaceMargin) const {
    t_surface_tarv* surface =
        f_parent != nullptr ? f_parent->GetSurfaceSuivantType(p_SurfaceReferenceType) : nullptr;
    // Clears the triangle as well, so that the caller does not keep one from an earlier search.
    if (surface == nullptr) {
        pv_out = true;
        pv_interOnMould = false;
        pv_ptr_triangleSurface = nullptr;
        return {-1.0f, -1.0f, -1.0f};
    }
    return surface->Point_SurfaceLePlusProche(p_point3D, p_vecteurNorme, pv_out, pv_ptr_triangleSurface,
                                              pv_interOnMould, GetSeuilPointSurfaceCarre(),
                                              p_UseNearestTriangleIfNoInterFound, p_ExcludeSurfaceMargin);
}

t_vect3
t_skeleton::Point3d_To_Surface_WithLocalNormalVect(int32_t p_SurfaceReferenceType, t_vect3 p_Point,
                                                   t_vect3 p_NormaleIni, bool& pv_out,
                                                   ptr_triangleSurface& pv_ptr_triangleSurface) const {
    // The search is made twice: first along the caller's normal to find a triangle, then along
    // that triangle's own normal, which follows the surface at that place. When the first search
    // fails, its point is returned with pv_out as it was set.
    bool surMoule = false;
    t_vect3 r = Point_Surface(p_SurfaceReferenceType, p_Point, p_NormaleIni, pv_out, pv_ptr_triangleSurface,
                              surMoule, true, false);
    if (pv_out || pv_ptr_triangleSurface == nullptr)
        return r;
    // The normal is passed by value, so the search may overwrite the triangle pointer it was read
    // from.
    r = Point_Surface(p_SurfaceReferenceType, p_Point, pv_ptr_triangleSurface->normal, pv_out,
                      pv_ptr_triangleSurface, surMoule, true, false);
    ptr_triangleSurface tri = pv_ptr_triangleSurface;
    if (tri == nullptr || !tri->isTriangleMarge)
        return r;
    // A point on the corner or on the inner edge of a margin triangle belongs to the sail beyond
    // the margin.
    const int32_t sommet = triangle_nearest_vertex(*tri, r, kOnMarginTriangleSq);
    // Vertices are tried before edges because a point at a vertex also lies on two edges. A
    // negative index means that none is within the tolerance, which is a squared distance.
    if (sommet >= 0) {
        r = *tri->vertex[static_cast<size_t>(sommet)];
        pv_ptr_triangleSurface = triangle_skip_margin(tri, sommet);
        return r;
    }
    const int32_t arete = triangle_nearest_edge(*tri, r, true, kOnMarginTriangleSq);
    if (arete >= 0) {
        ptr_triangleSurface voisin = tri->neighbours[static_cast<size_t>(arete)];
        // The point is moved to the edge only when a triangle of the sail proper lies across it.
        // At the border, or next to another margin triangle, the point and its margin triangle are
        // returned unchanged.
        if (voisin != nullptr && !voisin->isTriangleMarge) {
            r = triangle_edge_closest_point(*tri, r, arete);
            pv_ptr_triangleSurface = voisin;
        }
    }
    return r;
}

// The foot can be edited only while no section lies below it and the profile on foot mode is off.
bool t_skeleton::BordureEditable() const {
    return !(GetProfileBasEnDessousBordure() || f_mode_Profil_Sur_Bordure);
}

// ---- invalidation ----------------------------------------------------------------------------

void t_skeleton::ClearDisplayFlags() {
    // Marks the displays as out of date without freeing or redrawing them. The derivative displays
    // of the cuts are not in this group: invaliderCoupes clears those.
    f_flags.maillage_triangle_ok = false;
    f_flags.maillage_Squelette_ok = false;
    f_flags.maillage_SqueletteCMax_ok = false;
    f_flags.maillage_SqueletteCMaxCurve_ok = false;
    f_flags.maillage_SqueletteFrontBackCurve_ok = false;
    f_flags.maillage_SqueletteProfilsInduits_ok = false;
    f_flags.maillage_Coupes_ok = false;
}

// The common end of the setters that change the shape; the field must already hold its new value,
// since the recomputation happens here. The revision changes at each call, so code that remembers
// one can tell that its results are old.
void t_skeleton::invalider() {
    f_revision = next_skeleton_revision();
    ClearDisplayFlags();
    f_seuilPointSurfaceCarre = -1.0f;
    f_planSym_ok = false;
    f_polygone_guindant_iLt.reset();
    f_flags.polygone_guindant_iLt_ok = false;
    invaliderCoupes();
    // The outline is recomputed before the induced sections, so that whatever they take from it is
    // current.
    f_Contour->re_calculer(999, nullptr);
    calculerSectionsInduites();
}

// Covers the cuts and their first and second derivatives at three stages: computed, scaled for
// display, and drawn. A later stage left valid would go on showing the earlier cuts.
void t_skeleton::invaliderCoupes() {
    f_flags.coupes_ok = false;
    f_flags.coupes_derivee1_ok = false;
    f_flags.coupes_derivee2_ok = false;
    f_flags.coupesAffichees_ok = false;
    f_flags.coupesAffichees_derivee1_ok = false;
    f_flags.coupesAffichees_derivee2_ok = false;
    f_flags.maillage_Coupes_ok = false;
    f_flags.maillage_Coupes_derivee1_ok = false;
    f_flags.maillage_Coupes_derivee2_ok = false;
}

// Only the number of cuts is taken from the argument. The shape does not change, so the revision
// and the induced sections are left alone.
void t_skeleton::Set_Proprietes_Coupes(const t_proprietes_coupes& p_proprietes_coupes) {
    f_proprietes_coupes.nombre = p_proprietes_coupes.nombre;
    invaliderCoupes();
}

// The computed cuts and their derivatives remain valid, since the scale enters only when they are
// prepared for display.
void t_skeleton::Set_ScaleCoupes(float p_scale) {
    f_ScaleCoupes = p_scale;
    f_flags.coupesAffichees_ok = false;
    f_flags.coupesAffichees_derivee1_ok = false;
    f_flags.coupesAffichees_derivee2_ok = false;
    // The cut displays show the displayed cuts: kept, they would show the old scale.
    f_flags.maillage_Coupes_ok = false;
    f_flags.maillage_Coupes_derivee1_ok = false;
    f_flags.maillage_Coupes_derivee2_ok = false;
}

void t_skeleton::Set_PointeurListeDroites(const t_listeDroitesSections* p_ptr_liste_droite) {
    // The list is borrowed, not copied: it must outlive its use here.
    f_ptr_listeDroitesSections = p_ptr_liste_droite;
    invaliderCoupes();
}

// ---- property writers ------------------------------------------------------------------------

template <class T, class Changed>
void t_skeleton::SetAndInvalidate(T& pv_field, T p_value, Changed p_changed) {
    // An unchanged value stops here, which saves the recomputation and keeps the revision.
    if (!p_changed(pv_field, p_value))
        return;
    // Stored before invalider runs, because the outline and the sections are recomputed from the
    // fields.
    pv_field = p_value;
    invalider();
}

namespace {
// Settings with exact values invalidate when they change.
template <class T> bool differs(T a, T b) {
    return a != b;
}
// Lengths invalidate when they change or either is not a number.
bool differs_or_nan(float a, float b) {
    // Writing NaN over NaN therefore invalidates again each time.
    return a != b || std::isnan(a) || std::isnan(b);
}
// Factors invalidate when they move by more than kSettingChange.
bool moves(float a, float b) {
    // A smaller move is not stored at all, and the next value is compared with the one still held,
    // so a slow drift is accepted once its total passes the limit. A new value that is not a
    // number leaves the setting as it was.
    return std::fabs(a - b) > kSettingChange;
}
} // namespace

void t_skeleton::Settriangle(const t_triangle& p_value) {
    // Exact comparison, without tolerance: the smallest move of a corner counts, and a coordinate
    // that is not a number makes the triangles differ.
    const auto same = [](t_vect3 a, t_vect3 b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
    if (same(f_triangle.amure, p_value.amure) && same(f_triangle.drisse, p_value.drisse) &&
        same(f_triangle.ecoute, p_value.ecoute) && same(f_triangle.corne, p_value.corne))
        return;
    f_triangle = p_value;
    invalider();
}
void t_skeleton::Setcouleur_Squelette(t_coulRGB p_value) {
    // Neither the colour nor the orientation below is compared with the old value, so setting the
    // same one again still costs a full recomputation and a new revision.
    f_couleur_Squelette = p_value;
    invalider();
}
void t_skeleton::SetdefaultSailOrientation(float p_value) {
    f_defaultSailOrientation = p_value;
    invalider();
}
void t_skeleton::SetMethodForNormaleMoyenneZone(int32_t p_value) {
    SetAndInvalidate(f_MethodForNormaleMoyenneZone, p_value, differs<int32_t>);
}
void t_skeleton::SetmodeCalculChute(int32_t p_value) {
    SetAndInvalidate(f_modeCalculChute, p_value, differs<int32_t>);
}
void t_skeleton::SetMode_Profil_Sur_Corne(bool p_value) {
    // Besides the recomputation, this changes which luff curve Pt_Guindant_Spec reads.
    SetAndInvalidate(f_mode_Profil_Sur_Corne, p_value, differs<bool>);
}
void t_skeleton::SetMode_Profil_Sur_Bordure(bool p_value) {
    // Also switches the leech curve in Pt_Chute_Spec and, when on, makes BordureEditable false.
    SetAndInvalidate(f_mode_Profil_Sur_Bordure, p_value, differs<bool>);
}
void t_skeleton::SetInterpolationSectionsInduitesSurValeursReelles(bool p_value) {
    SetAndInvalidate(f_interpolationSectionsInduitesSurValeursReelles, p_value, differs<bool>);
}
void t_skeleton::SetAjouteProfilesInduits(bool p_value) {
    SetAndInvalidate(f_AjouteProfilesInduits, p_value, differs<bool>);
}
void t_skeleton::SetHeadPennantLength(float p_value) {
    SetAndInvalidate(f_HeadPennantLength, p_value, differs_or_nan);
}
void t_skeleton::SetRecouvrementMaillageBordure(float p_value) {
    SetAndInvalidate(f_recouvrementMaillageBordure, p_value, differs_or_nan);
}
void t_skeleton::SetRecouvrementMaillageTetiere(float p_value) {
    SetAndInvalidate(f_recouvrementMaillageTetiere, p_value, differs_or_nan);
}
void t_skeleton::SetRecouvrementMaillageGuindant(float p_value) {
    SetAndInvalidate(f_recouvrementMaillageGuindant, p_value, differs_or_nan);
}
void t_skeleton::SetLuffTapeOffset(float p_value) {
    SetAndInvalidate(f_luffTapeOffset, p_value, differs_or_nan);
}
void t_skeleton::SetFacteurPrecisionPolyBordure(float p_value) {
    SetAndInvalidate(f_FacteurPrecisionPolyBordure, p_value, moves);
}
void t_skeleton::SetFacteurPrecisionPolyChute(float p_value) {
    SetAndInvalidate(f_FacteurPrecisionPolyChute, p_value, moves);
}
void t_skeleton::SetFacteurPrecisionPolyCorne(float p_value) {
    SetAndInvalidate(f_FacteurPrecisionPolyCorne, p_value, moves);
}
void t_skeleton::SetFacteurPrecisionPolyGuindant(float p_value) {
    SetAndInvalidate(f_FacteurPrecisionPolyGuindant, p_value, moves);
}
void t_skeleton::Setfacteur_raideur_surface(float p_value) {
    // This factor has no row in the stream block, so a loaded skeleton starts with the value given
    // at construction.
    SetAndInvalidate(f_facteur_raideur_surface, p_value, moves);
}

} // namespace tv
