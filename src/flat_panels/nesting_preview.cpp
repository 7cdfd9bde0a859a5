/*
 * Reads, writes and copies nesting previews, and maps panel points into a preview. Ownership has
 * three levels: a list owns its previews and a preview owns its placed panels, and loading, saving
 * and copying walk down these levels in order. The version stamp is handed down with the stream
 * and decides which rows are present, so the reader, the writer and the byte counts have to agree
 * row by row. A panel also caches the centre it is placed by, and setting its angle or position
 * uses that centre to refresh the placed reference point.
 */
#include "flat_panels/nesting_preview.h"

#include "curves/bezier.h"
#include "flat_panels/image_base_canvas.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// The format changes, each the date after which its rows are present.
constexpr VersionDate kAngleInitialDate("18062017");
// Rows follow the order of the stream, not of these stamps: the initial angle has the later stamp
// but is read before this point. A stream stamped between the two has the point and no angle,
// which is why each row has its own test.
constexpr VersionDate kPointReferenceDate("06042017");
constexpr VersionDate kTassementDate("07082019");
constexpr VersionDate kLimitesDate("28082019");
constexpr VersionDate kOrdrePersonnaliseDate("26082019");
constexpr VersionDate kCiblesDate("07062023");

// A compaction that is not optimised is stored as its ordinal plus this.
constexpr int32_t kTassementNonOptimise = 1000;

constexpr int64_t kOctetsEntier = 4;
constexpr int64_t kOctetsReel = 4;
constexpr int64_t kOctetsBooleen = 1;
// Two reals, x then y.
constexpr int64_t kOctetsPoint = 8;

void ecrire_point(TStream& p_stream, t_vect2 p_point) {
    p_stream.WriteSingle(p_point[0]);
    p_stream.WriteSingle(p_point[1]);
}

t_vect2 lire_point(TStream& p_stream) {
    const float x = p_stream.ReadSingle();
    const float y = p_stream.ReadSingle();
    return {x, y};
}

// The bytes a panel info takes at the stamp (it has no part of varying length).
int64_t octets_panneau(const VersionStamp& v) {
    // Has to count the same rows under the same tests as the reading constructor and
    // ecrire_sur_stream; a row added there needs its bytes here. The rows without a test take 12 +
    // 2 + 4 + 8 = 26 bytes plus the two short strings, and the four tested groups add 4 + 8 + 4 +
    // 12 = 28.
    int64_t n = 3 * kOctetsEntier + 2 * kShortStringBytes + 2 * kOctetsBooleen + kOctetsReel + kOctetsPoint;
    if (v.IsAfter(kAngleInitialDate))
        n += kOctetsReel;
    if (v.IsAfter(kPointReferenceDate))
        n += kOctetsPoint;
    if (v.IsAfter(kTassementDate))
        n += kOctetsEntier;
    if (v.IsAfter(kLimitesDate))
        n += 2 * kOctetsReel + kOctetsEntier;
    return n;
}

// The fewest bytes of a preview at the stamp: no panel, no target.
int64_t octets_min_apercu(const VersionStamp& v) {
    // The id, three reals and the panel count. With the tested rows present it comes to 16 + 1 +
    // 12 = 29 bytes plus the short string, where the 12 are the type, size and count of the
    // targets.
    int64_t n = kShortStringBytes + 3 * kOctetsReel + kOctetsEntier;
    if (v.IsAfter(kOrdrePersonnaliseDate))
        n += kOctetsBooleen;
    if (v.IsAfter(kCiblesDate))
        n += 2 * kOctetsEntier + kOctetsReel;
    return n;
}

// The mean of the points but the last; the origin below two points.
t_vect2 centre_polygone(const t_polygone_2d& p_poly) {
    // Leaving out the last point keeps the corner of a closed outline from counting twice: (0, 0),
    // (2, 0), (2, 2), (0, 2), (0, 0) gives (1, 1), while all five points would give (0.8, 0.8).
    const int32_t n = p_poly.GetCount() - 1;
    if (n < 1)
        return {0.0f, 0.0f};
    t_vect2 somme{0.0f, 0.0f};
    for (int32_t i = 0; i < n; ++i)
        somme = vect2_add(somme, p_poly.get_element(i));
    return vect2_scale(somme, 1.0f / static_cast<float>(n));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A placed panel
// ---------------------------------------------------------------------------------------------

t_PanelInfoForNP::t_PanelInfoForNP()
    : f_polygoneAvantPlacementSansMarge(std::make_unique<t_polygone_2d>()),
      f_polygoneAvantPlacementAvecMarge(std::make_unique<t_polygone_2d>()),
      f_polygoneApresPlacementSansMarge(std::make_unique<t_polygone_2d>()),
      f_polygoneApresPlacementAvecMarge(std::make_unique<t_polygone_2d>()) {
    // The four outlines have to exist by now, since Reinitialiser empties them through their
    // pointers.
    Reinitialiser();
}

// Defined here because unique_ptr needs the complete type to delete the shape, and the header only
// declares t_ImageBase_canvas.
t_PanelInfoForNP::~t_PanelInfoForNP() = default;

// The default constructor runs first, so a row that the stamp leaves out keeps its initial value,
// such as -1 for both pre-nesting limits. The shape, outlines, centres, cloth group and script
// source are not in the stream and stay as initialised.
t_PanelInfoForNP::t_PanelInfoForNP(TStream& p_stream, const t_chaine8& p_version) : t_PanelInfoForNP() {
    const VersionStamp v(p_version);
    f_TypePlan = p_stream.ReadInt32();
    f_ZoneId = read_short_string(p_stream);
    f_PanelIdInZone = p_stream.ReadInt32();
    f_PanelIdInVoile = p_stream.ReadInt32();
    f_IsPatchInterne = p_stream.ReadBoolean();
    // Angle and position go straight into their fields. Setangle and Setposition would derive the
    // placed reference point from outlines that are still empty, and would cache that centre.
    f_angle = p_stream.ReadSingle();
    f_position = lire_point(p_stream);
    f_flipPanelInfo = p_stream.ReadBoolean();
    if (v.IsAfter(kAngleInitialDate))
        f_angleIniPanelInfo = p_stream.ReadSingle();
    f_title = read_short_string(p_stream);
    if (v.IsAfter(kPointReferenceDate))
        f_positionPlacementQuorsel = lire_point(p_stream);
    if (v.IsAfter(kTassementDate)) {
        // Undoes the offset added on writing: 2 is MT_Horiz optimised, while 1002 is not below
        // 1000 and becomes MT_Horiz not optimised, as 1002 - 1000 = 2.
        int32_t valeur = p_stream.ReadInt32();
        f_modeTassementOpti = valeur < kTassementNonOptimise;
        if (!f_modeTassementOpti)
            valeur -= kTassementNonOptimise;
        f_modeTassement = static_cast<t_modeTassement>(valeur);
    }
    if (v.IsAfter(kLimitesDate)) {
        f_preNestingMinY = p_stream.ReadSingle();
        f_preNestingMaxY = p_stream.ReadSingle();
        f_preNestingLimitsMode = p_stream.ReadInt32();
    }
}

std::unique_ptr<t_PanelInfoForNP> t_PanelInfoForNP::LoadFromStream(TStream& p_stream,
                                                                   const t_chaine8& p_version) {
    return std::make_unique<t_PanelInfoForNP>(p_stream, p_version);
}

// Mirrors the reading constructor: same rows, same order, same tests. Under an earlier stamp the
// later rows are left out, and a panel read back from that stream has their initial values.
void t_PanelInfoForNP::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp v(p_version);
    p_stream.WriteInt32(f_TypePlan);
    write_short_string(p_stream, f_ZoneId);
    p_stream.WriteInt32(f_PanelIdInZone);
    p_stream.WriteInt32(f_PanelIdInVoile);
    p_stream.WriteBoolean(f_IsPatchInterne);
    p_stream.WriteSingle(f_angle);
    ecrire_point(p_stream, f_position);
    p_stream.WriteBoolean(f_flipPanelInfo);
    if (v.IsAfter(kAngleInitialDate))
        p_stream.WriteSingle(f_angleIniPanelInfo);
    write_short_string(p_stream, f_title);
    if (v.IsAfter(kPointReferenceDate))
        ecrire_point(p_stream, f_positionPlacementQuorsel);
    // Packs two fields into one integer: MT_Bas is written as 3 when optimised and as 1003 when
    // not. This needs the ordinals to stay below the offset.
    if (v.IsAfter(kTassementDate))
        p_stream.WriteInt32(static_cast<int32_t>(f_modeTassement) +
                            (f_modeTassementOpti ? 0 : kTassementNonOptimise));
    if (v.IsAfter(kLimitesDate)) {
        p_stream.WriteSingle(f_preNestingMinY);
        p_stream.WriteSingle(f_preNestingMaxY);
        p_stream.WriteInt32(f_preNestingLimitsMode);
    }
}

// These values match the field initialisers in the header, so the two are to be changed together.
void t_PanelInfoForNP::Reinitialiser() {
    f_TypePlan = -1;
    f_ZoneId.clear();
    f_PanelIdInZone = -1;
    f_PanelIdInVoile = -1;
    f_IsPatchInterne = false;
    f_angle = 0.0f;
    f_position = {-1.0f, -1.0f};
    f_positionPlacementQuorsel = {-1.0f, -1.0f};
    f_flipPanelInfo = false;
    f_angleIniPanelInfo = 0.0f;
    f_laize.reset();
    f_title.clear();
    f_modeTassement = t_modeTassement::MT_UNDEF;
    f_modeTassementOpti = true;
    f_preNestingMinY = -1.0f;
    f_preNestingMaxY = -1.0f;
    f_preNestingLimitsMode = 0;
    f_groupTissu.clear();
    f_ScriptSource = nullptr;
    InvaliderPolysEtCentres();
}

// The outlines are emptied, not replaced, so references handed out by their getters stay valid.
// With the flag cleared, GetCentreQuorselAvantPlacement works the centre out again at its next
// call.
void t_PanelInfoForNP::InvaliderPolysEtCentres() {
    f_polygoneAvantPlacementSansMarge->vider();
    f_polygoneAvantPlacementAvecMarge->vider();
    f_polygoneApresPlacementSansMarge->vider();
    f_polygoneApresPlacementAvecMarge->vider();
    f_centreAvantPlacement = {0.0f, 0.0f};
    f_centreQuorselAvantPlacement = {0.0f, 0.0f};
    f_centreQuorselAvantPlacementOk = false;
}

// p_source has to be another panel, as the shape held here is dropped before the source's is
// looked at. The placed reference point is copied rather than refreshed, because a copy of the
// essential values has no outline to derive it from.
void t_PanelInfoForNP::CopierValeursFrom(const t_PanelInfoForNP& p_source, bool p_onlyEssentialValues) {
    f_TypePlan = p_source.f_TypePlan;
    f_ZoneId = p_source.f_ZoneId;
    f_PanelIdInZone = p_source.f_PanelIdInZone;
    f_PanelIdInVoile = p_source.f_PanelIdInVoile;
    f_IsPatchInterne = p_source.f_IsPatchInterne;
    f_angle = p_source.f_angle;
    f_position = p_source.f_position;
    f_positionPlacementQuorsel = p_source.f_positionPlacementQuorsel;
    f_flipPanelInfo = p_source.f_flipPanelInfo;
    f_angleIniPanelInfo = p_source.f_angleIniPanelInfo;
    f_title = p_source.f_title;
    f_groupTissu = p_source.f_groupTissu;
    f_modeTassement = p_source.f_modeTassement;
    f_modeTassementOpti = p_source.f_modeTassementOpti;
    f_preNestingMinY = p_source.f_preNestingMinY;
    f_preNestingMaxY = p_source.f_preNestingMaxY;
    f_preNestingLimitsMode = p_source.f_preNestingLimitsMode;
    f_ScriptSource = p_source.f_ScriptSource;
    f_laize.reset();
    if (p_onlyEssentialValues) {
        // Outlines and centres left from the earlier values would not belong to the new ones.
        InvaliderPolysEtCentres();
        return;
    }
    if (p_source.f_laize)
        f_laize = t_ImageBase_canvas::copie(*p_source.f_laize, false);
    f_polygoneAvantPlacementSansMarge->transfererFrom(*p_source.f_polygoneAvantPlacementSansMarge);
    f_polygoneAvantPlacementAvecMarge->transfererFrom(*p_source.f_polygoneAvantPlacementAvecMarge);
    f_polygoneApresPlacementSansMarge->transfererFrom(*p_source.f_polygoneApresPlacementSansMarge);
    f_polygoneApresPlacementAvecMarge->transfererFrom(*p_source.f_polygoneApresPlacementAvecMarge);
    f_centreAvantPlacement = p_source.f_centreAvantPlacement;
    f_centreQuorselAvantPlacement = p_source.f_centreQuorselAvantPlacement;
    // The flag goes with the cached centre: one already worked out is taken over, one still
    // missing is worked out here on demand.
    f_centreQuorselAvantPlacementOk = p_source.f_centreQuorselAvantPlacementOk;
}

// Takes ownership and frees the shape held before. A centre already cached stays in use until
// InvaliderPolysEtCentres clears its flag.
void t_PanelInfoForNP::SetLaize(std::unique_ptr<t_ImageBase_canvas> p_value) {
    f_laize = std::move(p_value);
}

t_vect2 t_PanelInfoForNP::GetCentreQuorselAvantPlacement() {
    if (!f_centreQuorselAvantPlacementOk) {
        // Without a shape, or with a shape that has no contour, the mean of the outline without
        // margin is used, which is the origin while that outline is empty.
        const t_bezier* contour = f_laize ? f_laize->Getcontour() : nullptr;
        f_centreQuorselAvantPlacement =
            contour != nullptr ? contour->Getcentre() : centre_polygone(*f_polygoneAvantPlacementSansMarge);
        f_centreQuorselAvantPlacementOk = true;
    }
    return f_centreQuorselAvantPlacement;
}

t_vect2 t_PanelInfoForNP::image(t_vect2 p_p, bool p_withTranslation) const {
    // vect2_sub(a, b) gives b - a, so v runs from the centre to p_p.
    t_vect2 v = vect2_sub(f_centreAvantPlacement, p_p);
    const float a = f_angle + f_angleIniPanelInfo;
    if (std::fabs(a) >= kToleranceAngle) {
        // An angle below the tolerance leaves v untouched, and a half turn either way is a change
        // of sign, so neither case picks up rounding from sine and cosine.
        if (std::fabs(std::fabs(a) - std::numbers::pi_v<float>) < kToleranceAngle) {
            v = {-v[0], -v[1]};
        } else {
            // Turns in polar form: v = (1, 0) with a = pi / 2 has r = 1 and phi = 0, and becomes
            // (0, 1).
            const float r = vect2_length(v);
            const float phi = std::atan2(v[1], v[0]);
            v = {r * std::cos(a + phi), r * std::sin(a + phi)};
        }
    }
    // The mirror comes after the turn, so it is the preview's Y that changes sign: the (0, 1)
    // above becomes (0, -1). Mirroring (1, 0) first would change nothing and the result would stay
    // (0, 1).
    if (f_flipPanelInfo)
        v[1] = -v[1];
    if (p_withTranslation)
        v = vect2_add(v, f_position);
    return v;
}

// The angle is stored first because the refresh reads it through image.
void t_PanelInfoForNP::Setangle(float p_value) {
    f_angle = p_value;
    MajPositionPlacementQuorsel();
}

void t_PanelInfoForNP::Setposition(t_vect2 p_value) {
    f_position = p_value;
    MajPositionPlacementQuorsel();
}

// The result depends on both angles, the flip, the position and the two centres. Setangle and
// Setposition call this themselves; a change to any of the others needs a call of its own.
void t_PanelInfoForNP::MajPositionPlacementQuorsel() {
    f_positionPlacementQuorsel = image(GetCentreQuorselAvantPlacement(), true);
}

// ---------------------------------------------------------------------------------------------
// A preview
// ---------------------------------------------------------------------------------------------

t_PanelInfoListForNP::t_PanelInfoListForNP()
    : f_ListeYarnDirectionsDeg(std::make_unique<t_liste_reels>()),
      f_aligmentTargets(std::make_unique<t_polygone_2d>()) {}

t_PanelInfoListForNP::~t_PanelInfoListForNP() = default;

// The yarn directions are not in the stream, so a loaded preview keeps the list made by the
// default constructor.
t_PanelInfoListForNP::t_PanelInfoListForNP(TStream& p_stream, const t_chaine8& p_version)
    : t_PanelInfoListForNP() {
    const VersionStamp v(p_version);
    f_NestingId = read_short_string(p_stream);
    f_materialWidth = p_stream.ReadSingle();
    f_panelsMargin = p_stream.ReadSingle();
    f_materialMargin = p_stream.ReadSingle();
    // ReadCount is given the size of one entry, so octets_panneau has to match what LoadFromStream
    // consumes for a panel at this stamp.
    const int32_t n = p_stream.ReadCount(octets_panneau(v));
    for (int32_t i = 0; i < n; ++i)
        ajouter(t_PanelInfoForNP::LoadFromStream(p_stream, p_version));
    if (v.IsAfter(kOrdrePersonnaliseDate))
        f_UseCustomPanelOrder = p_stream.ReadBoolean();
    if (v.IsAfter(kCiblesDate)) {
        f_aligmentTargetsType = p_stream.ReadInt32();
        f_aligmentTargetsSize = p_stream.ReadSingle();
        const int32_t m = p_stream.ReadCount(kOctetsPoint);
        for (int32_t i = 0; i < m; ++i)
            f_aligmentTargets->Ajouter(lire_point(p_stream));
    }
}

std::unique_ptr<t_PanelInfoListForNP> t_PanelInfoListForNP::LoadFromStream(TStream& p_stream,
                                                                           const t_chaine8& p_version) {
    return std::make_unique<t_PanelInfoListForNP>(p_stream, p_version);
}

// Each count goes ahead of its entries, because the reader sizes its loops by them.
void t_PanelInfoListForNP::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp v(p_version);
    write_short_string(p_stream, f_NestingId);
    p_stream.WriteSingle(f_materialWidth);
    p_stream.WriteSingle(f_panelsMargin);
    p_stream.WriteSingle(f_materialMargin);
    p_stream.WriteInt32(GetCount());
    for (const auto& panneau : f_items)
        panneau->ecrire_sur_stream(p_stream, p_version);
    if (v.IsAfter(kOrdrePersonnaliseDate))
        p_stream.WriteBoolean(f_UseCustomPanelOrder);
    if (v.IsAfter(kCiblesDate)) {
        p_stream.WriteInt32(f_aligmentTargetsType);
        p_stream.WriteSingle(f_aligmentTargetsSize);
        p_stream.WriteInt32(f_aligmentTargets->GetCount());
        for (int32_t i = 0; i < f_aligmentTargets->GetCount(); ++i)
            ecrire_point(p_stream, f_aligmentTargets->get_element(i));
    }
}

// p_source has to be another preview, since vider frees the panels held here before the source's
// are read. Panels are made anew and not shared, but each copy points to the same script source as
// its original.
void t_PanelInfoListForNP::CopierValeursFrom(const t_PanelInfoListForNP& p_source,
                                             bool p_onlyEssentialValues) {
    vider();
    for (const auto& panneau : p_source.f_items) {
        auto copie = std::make_unique<t_PanelInfoForNP>();
        copie->CopierValeursFrom(*panneau, p_onlyEssentialValues);
        ajouter(std::move(copie));
    }
    f_materialWidth = p_source.f_materialWidth;
    f_panelsMargin = p_source.f_panelsMargin;
    f_materialMargin = p_source.f_materialMargin;
    f_NestingId = p_source.f_NestingId;
    f_ListeYarnDirectionsDeg->transfererFrom(*p_source.f_ListeYarnDirectionsDeg);
    f_UseCustomPanelOrder = p_source.f_UseCustomPanelOrder;
    f_aligmentTargets->transfererFrom(*p_source.f_aligmentTargets);
    f_aligmentTargetsType = p_source.f_aligmentTargetsType;
    f_aligmentTargetsSize = p_source.f_aligmentTargetsSize;
}

t_PanelInfoForNP* t_PanelInfoListForNP::get_PanelInfo(int32_t p_indice) const {
    return f_items.Items(p_indice);
}

int32_t t_PanelInfoListForNP::ajouter(std::unique_ptr<t_PanelInfoForNP> p_PanelInfo) {
    return f_items.Add(std::move(p_PanelInfo));
}

void t_PanelInfoListForNP::supprimer(int32_t p_id) {
    f_items.Delete(p_id);
}

// The id, the cloth width, the margins and the type and size of the targets also stay.
void t_PanelInfoListForNP::vider() {
    f_items.Clear();
    f_aligmentTargets->vider();
}

// ---------------------------------------------------------------------------------------------
// The sail's previews
// ---------------------------------------------------------------------------------------------

t_NestingPreviewList::t_NestingPreviewList(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp v(p_version);
    // Previews differ in length with their panels and targets, so the count is read with the
    // smallest size a preview can have at this stamp.
    const int32_t n = p_stream.ReadCount(octets_min_apercu(v));
    for (int32_t i = 0; i < n; ++i)
        ajouter(t_PanelInfoListForNP::LoadFromStream(p_stream, p_version));
}

// A full copy: with false for p_onlyEssentialValues the shapes, outlines and centres come along.
std::unique_ptr<t_NestingPreviewList> t_NestingPreviewList::copie(const t_NestingPreviewList& p_source) {
    auto liste = std::make_unique<t_NestingPreviewList>();
    liste->CopierValeursFrom(&p_source, false);
    return liste;
}

std::unique_ptr<t_NestingPreviewList> t_NestingPreviewList::LoadFromStream(TStream& p_stream,
                                                                           const t_chaine8& p_version) {
    return std::make_unique<t_NestingPreviewList>(p_stream, p_version);
}

// The count is written under any stamp; p_version is handed on for the tested rows of the previews
// and panels.
void t_NestingPreviewList::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    p_stream.WriteInt32(GetCount());
    for (const auto& apercu : f_items)
        apercu->ecrire_sur_stream(p_stream, p_version);
}

// The list is emptied before the nil test, so a nil source clears it. For the same reason p_source
// must not be this list.
void t_NestingPreviewList::CopierValeursFrom(const t_NestingPreviewList* p_source,
                                             bool p_onlyEssentialValues) {
    vider();
    if (p_source == nullptr)
        return;
    for (const auto& apercu : p_source->f_items) {
        auto copie = std::make_unique<t_PanelInfoListForNP>();
        copie->CopierValeursFrom(*apercu, p_onlyEssentialValues);
        ajouter(std::move(copie));
    }
}

t_PanelInfoListForNP* t_NestingPreviewList::get_Nesting(int32_t p_indice) const {
    return f_items.Items(p_indice);
}

int32_t t_NestingPreviewList::ajouter(std::unique_ptr<t_PanelInfoListForNP> p_Nesting) {
    return f_items.Add(std::move(p_Nesting));
}

void t_NestingPreviewList::supprimer(int32_t p_id) {
    f_items.Delete(p_id);
}

void t_NestingPreviewList::vider() {
    f_items.Clear();
}

} // namespace tv
