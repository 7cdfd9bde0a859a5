#include "zones/fourreau.h"

#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "scene/filaire_3d.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

constexpr VersionDate kUtiliseDate("06062007");
constexpr VersionDate kMastDiameterDate("23122020");
constexpr VersionDate kFrontSeamMarginDate("28122020");
// The margin width z and the whole constraint record.
constexpr VersionDate kMargeDate("02042007");
// The constraint record without its margin width.
constexpr VersionDate kRecordDate("31032002");
// Files up to this date took a fairing on the mast diameter as in use, whatever they stored.
constexpr VersionDate kForcedUseDate("10012021");

// The offset of a new line from the luff, and how much more a line needs to be in use.
constexpr float kOffsetInitial = 0.001f;
constexpr float kOffsetUtilise = 0.00101f;
// A new line's upper constraint lies this far below the head.
constexpr float kRetraitTete = 0.01f;

constexpr int32_t kModeAbsolu = 1;
constexpr int32_t kModeDepuisTete = 2;

// The bytes one constraint takes at the stamp: x and y, then z and the whole record, or the
// record without its margin, or nothing more.
int64_t constraint_bytes(const VersionStamp& p_stamp) {
    if (p_stamp.IsAfter(kMargeDate))
        return 8 + 4 + 20;
    if (p_stamp.IsAfter(kRecordDate))
        return 8 + 16;
    return 8;
}

// A constraint's value in its mode as a fraction of the luff; 0 on a luff of length 0.
float fraction_of(float p_valeur, float p_longueur) {
    return p_longueur != 0.0f ? p_valeur / p_longueur : 0.0f;
}

} // namespace

void t_liste_CamContraintes::set_element(int32_t p_indice, const t_CamContraintes& p_valeur) {
    if (p_indice < 0)
        throw EListError::IndexOutOfBounds(p_indice);
    if (p_indice >= GetCount())
        f_contraintes.Add(std::make_unique<t_CamContraintes>(p_valeur));
    else
        *f_contraintes.Items(p_indice) = p_valeur;
}

t_cams::t_cams(t_fourreau* p_parent) : f_parent(p_parent) {
    const float longueur = p_parent != nullptr ? p_parent->GetLongueurGuindant() : 0.0f;
    f_contraintes.ajouter({0.0f, kOffsetInitial, 0.0f});
    f_contraintes.ajouter({longueur - kRetraitTete, kOffsetInitial, 0.0f});
    f_CamAuto.set_element(0, {});
    f_CamAuto.set_element(1, {});
}

t_cams::~t_cams() = default;

void t_cams::lire_stream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    if (stamp.IsAfter(kUtiliseDate))
        f_utilise = p_stream.ReadBoolean();
    if (stamp.IsAfter(kMastDiameterDate))
        f_carenageIsMastDiameter = p_stream.ReadBoolean();
    if (stamp.IsAfter(kFrontSeamMarginDate))
        f_SleeveMarginForFrontSeamWidth = p_stream.ReadSingle();
    const int32_t n = p_stream.ReadCount(constraint_bytes(stamp));
    const bool avecMarge = stamp.IsAfter(kMargeDate);
    const bool avecRecord = stamp.IsAfter(kRecordDate);
    t_liste_vect3 contraintes;
    std::vector<t_CamContraintes> records;
    records.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        t_vect3 c{};
        c[0] = p_stream.ReadSingle();
        c[1] = p_stream.ReadSingle();
        if (avecMarge)
            c[2] = p_stream.ReadSingle();
        contraintes.ajouter(c);
        t_CamContraintes r{kModeAbsolu, kModeAbsolu, c[0], c[1], 0.0f};
        if (avecRecord) {
            r.modeHauteur = p_stream.ReadInt32();
            r.modeValeur = p_stream.ReadInt32();
            r.ratioHauteur = p_stream.ReadSingle();
            r.ratioValeur = p_stream.ReadSingle();
            if (avecMarge)
                r.MargeLargeur = p_stream.ReadSingle();
        }
        records.push_back(r);
    }
    if (f_carenageIsMastDiameter && !stamp.IsAfter(kForcedUseDate))
        f_utilise = true;
    f_contraintes.transfererFrom(contraintes);
    f_CamAuto.vider();
    for (size_t i = 0; i < records.size(); ++i)
        f_CamAuto.set_element(static_cast<int32_t>(i), records[i]);
    invalider();
}

void t_cams::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                               float p_longueurGuindant) const {
    const VersionStamp stamp(p_version);
    if (stamp.IsAfter(kUtiliseDate))
        p_stream.WriteBoolean(f_utilise);
    if (stamp.IsAfter(kMastDiameterDate))
        p_stream.WriteBoolean(f_carenageIsMastDiameter);
    if (stamp.IsAfter(kFrontSeamMarginDate))
        p_stream.WriteSingle(f_SleeveMarginForFrontSeamWidth);
    const int32_t n = f_contraintes.GetCount();
    p_stream.WriteInt32(n);
    const bool avecMarge = stamp.IsAfter(kMargeDate);
    const bool avecRecord = stamp.IsAfter(kRecordDate);
    for (int32_t i = 0; i < n; ++i) {
        const t_vect3 c = f_contraintes.get_element(i);
        p_stream.WriteSingle(c[0]);
        p_stream.WriteSingle(c[1]);
        if (avecMarge)
            p_stream.WriteSingle(c[2]);
        if (!avecRecord)
            continue;
        // A constraint without its record (only code can make one) is written as a fraction.
        const t_CamContraintes r = i < f_CamAuto.GetCount() ? f_CamAuto.get_element(i) : t_CamContraintes{};
        float ratioHauteur = fraction_of(c[0], p_longueurGuindant);
        if (r.modeHauteur == kModeAbsolu)
            ratioHauteur = c[0];
        else if (r.modeHauteur == kModeDepuisTete)
            ratioHauteur = p_longueurGuindant - c[0];
        const float ratioValeur = r.modeValeur == kModeAbsolu ? c[1] : fraction_of(c[1], p_longueurGuindant);
        p_stream.WriteInt32(r.modeHauteur);
        p_stream.WriteInt32(r.modeValeur);
        p_stream.WriteSingle(ratioHauteur);
        p_stream.WriteSingle(ratioValeur);
        if (avecMarge)
            p_stream.WriteSingle(r.MargeLargeur);
    }
}

void t_cams::invalider() {
    f_polygone3d.reset();
    f_Polygone3d_ok = false;
    f_polygone3dMargeFourreau.reset();
    f_polygone3dMargeFourreau_ok = false;
    f_Polygone3dMargeFourreauSurMoule.reset();
    f_Polygone3dMargeFourreauSurMoule_ok = false;
    f_visu_contraintes.vider();
    f_panneau_calcule = false;
    f_maillage_LigneCams_ok = false;
}

bool t_cams::Getest_utilise() const {
    if (!f_utilise)
        return false;
    for (int32_t i = 0; i < f_contraintes.GetCount(); ++i)
        if (f_contraintes.Items(i)[1] > kOffsetUtilise)
            return true;
    return false;
}

float t_cams::maxHauteurContraintes() const {
    float hauteur = 0.0f;
    for (int32_t i = 0; i < f_contraintes.GetCount(); ++i)
        hauteur = std::max(hauteur, f_contraintes.Items(i)[0]);
    return hauteur;
}

void t_cams::SetCarenageIsMastDiameter(bool p_value) {
    f_carenageIsMastDiameter = p_value;
    invalider();
}

void t_cams::SetRafBattu(bool p_value) {
    f_RafBattu = p_value;
    invalider();
}

void t_cams::SetSleeveMarginForFrontSeamWidth(float p_value) {
    f_SleeveMarginForFrontSeamWidth = p_value;
    invalider();
}

} // namespace tv
