// The seam block of the sail design stream. The block has no length and no end mark: reader and
// writer go through the same rows under the same version gates. Ends are stored as dispositions
// against the zone's corners, so reading places them again on the zone's outline as it is now.
#include "seams/couture.h"

#include "curves/courbe_parabolik.h"
#include "curves/crossings2d.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "rig/records/mech_props.h"
#include "scene/element3d.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"

#include <cmath>
#include <limits>
#include <string>

namespace tv {

namespace {

// The corner index a seam without a zone stores; below it no index means anything.
constexpr int32_t kPasDeCoin = -1;
// The curve kinds a seam block stores (row 49 and the dart curve's row 50).
constexpr int32_t kTypeCourbeDernierStocke = 3;
constexpr int32_t kPasDeCourbePince = -1;
// The largest polyline precision a block may ask for: a seam's polyline takes one point per
// unit, and a count as read would size it unchecked.
constexpr int32_t kMaxPrecisionPolygone = 100000;
// A magnitude: take-up values below this are none.
constexpr float kTakeUpNul = 1e-6f;
// A squared distance: ends closer than this are one point.
constexpr float kExtremitesConfonduesSq = 1e-10f;

constexpr const char* kMsgTropAncien = "Too old!";
constexpr const char* kMsgAvertissementDebut =
    "Warning! Possible problem with seam/curve start position due to zone corner count change.";
constexpr const char* kMsgAvertissementFin =
    "Warning! Possible problem with seam/curve end position due to zone corner count change.";
constexpr const char* kSautDeLigne = "\r\n";

// One- and two-byte fields travel in 32-bit words: the reader keeps the low bits.
int8_t LireInt8Sur32(TStream& p_stream) {
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(p_stream.ReadInt32()) & 0xFFu));
}
uint8_t LireUInt8Sur32(TStream& p_stream) {
    return static_cast<uint8_t>(static_cast<uint32_t>(p_stream.ReadInt32()) & 0xFFu);
}
int16_t LireInt16Sur32(TStream& p_stream) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(p_stream.ReadInt32()) & 0xFFFFu));
}

// The counted UTF-16 text; a block cut before its count is cut short, not an empty text.
std::string LireTexte16(TStream& p_stream) {
    if (p_stream.Remaining() < 4)
        throw EReadError::At(p_stream.GetPosition());
    return read_string_from_stream(p_stream);
}

// A corner index before an end. Past the zone's corners it has a meaning, the zone having lost
// corners since (reading moves it back); below kPasDeCoin it has none.
int32_t LireIndiceCoin(TStream& p_stream) {
    const int64_t position = p_stream.GetPosition();
    const int32_t coin = p_stream.ReadInt32();
    if (coin < kPasDeCoin)
        throw EReadError::At(position);
    return coin;
}

t_vect3 LireVect3(TStream& p_stream) {
    t_vect3 v{};
    v[0] = p_stream.ReadSingle();
    v[1] = p_stream.ReadSingle();
    v[2] = p_stream.ReadSingle();
    return v;
}

void EcrireVect3(TStream& p_stream, t_vect3 p_v) {
    p_stream.WriteSingle(p_v[0]);
    p_stream.WriteSingle(p_v[1]);
    p_stream.WriteSingle(p_v[2]);
}

// A curve kind of row 49 or 50; another value leaves nothing that follows readable.
int32_t LireTypeCourbe(TStream& p_stream, bool p_pinceAdmise) {
    const int64_t position = p_stream.GetPosition();
    const int32_t type = p_stream.ReadInt32();
    if (type > kTypeCourbeDernierStocke || type < (p_pinceAdmise ? kPasDeCourbePince : 0))
        throw EReadError::At(position);
    return type;
}

std::unique_ptr<t_polygone_2d> LirePolygone(TStream& p_stream) {
    const int32_t n = p_stream.ReadCount(8);
    auto poly = std::make_unique<t_polygone_2d>();
    for (int32_t i = 0; i < n; ++i) {
        const float x = p_stream.ReadSingle();
        const float y = p_stream.ReadSingle();
        poly->Ajouter({x, y});
    }
    return poly;
}

void EcrirePolygone(TStream& p_stream, const t_polygone_2d* p_poly) {
    const int32_t n = p_poly != nullptr ? p_poly->GetCount() : 0;
    p_stream.WriteInt32(n);
    for (int32_t i = 0; i < n; ++i) {
        p_stream.WriteSingle(p_poly->Items(i)[0]);
        p_stream.WriteSingle(p_poly->Items(i)[1]);
    }
}

t_vect3 Vers3d(t_vect2 p_point) {
    return {p_point[0], p_point[1], 0.0f};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

std::unique_ptr<t_couture> t_couture::loadCouturefromStream(
    ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version, bool p_ContourNonFlatZone,
    int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique,
    bool p_useCornerIdsFromFile, bool /*p_sensRotationContourFromFileIsTrigo_UnUsedForTheMoment*/,
    const std::string& p_descriptionCouturePourMsgErreur) {
    return std::unique_ptr<t_couture>(
        new t_couture(DepuisStream{}, p_parent, p_stream, p_version, p_ContourNonFlatZone, p_ErrorCode,
                      p_ancragePossibleSurContourEtendu, p_precision_polygone_specifique,
                      p_useCornerIdsFromFile, p_descriptionCouturePourMsgErreur));
}

t_couture::t_couture(DepuisStream, ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version,
                     bool p_ContourNonFlatZone, int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu,
                     int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile,
                     const std::string& p_descriptionCouturePourMsgErreur)
    : f_ContourNonFlatZone(p_ContourNonFlatZone), f_parent(p_parent), f_DroitFilAvant(false),
      f_DroitFilApres(false), f_dispoContraintes(kDispoContraintesDefaut),
      f_polygoneFenetre(std::make_unique<t_polygone_2d>()),
      f_listePolygoneFenetre(std::make_unique<t_liste_polygone_2d>()),
      f_precision_polygone_specifique(p_precision_polygone_specifique), f_couleurMaillage{0, 0, 0},
      f_AncragePossibleSurContourEtendu(p_ancragePossibleSurContourEtendu),
      f_CoutureDansPlanProjection(p_ancragePossibleSurContourEtendu) {
    LireBloc(p_stream, p_version, p_useCornerIdsFromFile, p_descriptionCouturePourMsgErreur, p_ErrorCode);
}

void t_couture::LireBloc(TStream& p_stream, const t_chaine8& p_version, bool p_useCornerIdsFromFile,
                         const std::string& p_descriptionCouturePourMsgErreur, int32_t& p_ErrorCode) {
    const VersionStamp v(p_version);
    auto apres = [&v](VersionDate p_date) { return v.IsAfter(p_date); };
    TStream& s = p_stream;
    t_contour_zone* contour = Get_ContourParent();
    bool borne = false;

    if (!apres("30112001")) {
        ShowMessage(kMsgTropAncien);
        // No later code need meet a seam without a curve.
        f_courbe = std::make_unique<t_courbe_parabolik>(t_vect3{}, t_vect3{}, t_vect3{});
    } else {
        // ---- rows 1 to 21: battens and their settings ----
        f_LongueurLatte = apres("07012003") ? s.ReadSingle() : -1.0f;
        const bool param = apres("03032004");
        f_ParamLongueurLatte = param ? s.ReadSingle() : f_LongueurLatte;
        f_TypeParamLongueurLatte = param ? LireInt8Sur32(s) : int8_t{0};
        f_LatteCalibree = param ? s.ReadBoolean() : false;
        if (apres("31012022"))
            f_LatteCalibreeFournisseur = read_short_string(s);
        if (apres("01022022"))
            f_LatteCalibreeFournisseurVariable = read_short_string(s);
        if (apres("21052008"))
            f_rayonLatte = s.ReadSingle();
        if (apres("18012009"))
            f_LatteSansModifContour = s.ReadBoolean();
        if (apres("21052014") && s.ReadBoolean())
            f_BattenMechProp = t_BattenMechProp::LoadFromStream(s, p_version);
        if (apres("17092018")) {
            f_OffsetCoinModifContour[0] = s.ReadSingle();
            f_OffsetCoinModifContour[1] = s.ReadSingle();
        }
        if (apres("23012020")) {
            if (s.ReadBoolean()) {
                f_battenFSISettings = std::make_unique<t_battenFSISettings>();
                f_battenFSISettings->LoadFromStream(s, p_version);
            }
        } else {
            // The older form: three values, kept only when they say something.
            auto fsi = std::make_unique<t_battenFSISettings>();
            if (apres("04062019"))
                fsi->f_BattenTrimmingCableStiffness = s.ReadSingle();
            if (apres("07072019"))
                fsi->f_ExtendBattenForStayAttachment = s.ReadSingle();
            if (apres("10122019"))
                fsi->f_MinNumberOfNodesPerBattenTubeForFSI =
                    s.ReadBounded(std::numeric_limits<int32_t>::min(), kMaxNodesPerBattenTube);
            if (!fsi->IsSameAs(t_battenFSISettings()))
                f_battenFSISettings = std::move(fsi);
        }
        if (apres("16062021") && s.ReadBoolean()) {
            f_additionalSeamFSISettings = std::make_unique<t_additionalSeamFSISettings>();
            f_additionalSeamFSISettings->LoadFromStream(s, p_version);
        }
        if (apres("04022020") && s.ReadBoolean()) {
            f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
            f_additionalMassSettings->LoadFromStream(s, p_version);
        }
        if (apres("25012009"))
            f_AllowFibreOutsideOutline = s.ReadBoolean();

        // ---- rows 22 to 29: modes, corners, reference elements ----
        t_dispoContraintes& d = f_dispoContraintes;
        d.modeP1 = s.ReadUInt8();
        if (apres("31022002"))
            d.modeP2 = s.ReadUInt8();
        if (apres("31052002")) {
            d.AngleCstP1 = s.ReadBoolean();
            d.AngleCstP2 = s.ReadBoolean();
        }
        f_indiceCoinAv1 = LireIndiceCoin(s);
        f_indiceCoinAv2 = LireIndiceCoin(s);
        if (apres("31072003")) {
            d.RefAngleP1 = LireUInt8Sur32(s);
            d.RefAngleP2 = LireUInt8Sur32(s);
        }
        if (apres("28122015")) {
            d.P1_idTypeElemRef = LireInt8Sur32(s);
            d.P1_idElemRef = LireInt16Sur32(s);
            d.P1_idElemRefInterne = LireInt8Sur32(s);
            d.P2_idTypeElemRef = LireInt8Sur32(s);
            d.P2_idElemRef = LireInt16Sur32(s);
            d.P2_idElemRefInterne = LireInt8Sur32(s);
        }
        // The ends and the corner count as written: when the zone's corner count changed since,
        // the corners of the ends are found again where the line between the stored ends crosses
        // the outline.
        const bool extremitesStockees = apres("20092022");
        t_vect3 debutStocke{};
        t_vect3 finStocke{};
        int32_t Ns = -1;
        if (extremitesStockees) {
            debutStocke = LireVect3(s);
            finStocke = LireVect3(s);
            Ns = s.ReadInt32();
        }
        const int32_t Nc = p_useCornerIdsFromFile && contour != nullptr && contour->Getcoins() != nullptr
                               ? contour->Getcoins()->GetCount()
                               : -1;
        const bool coinsChanges = Ns > 0 && Ns != Nc;
        // The crossings of the stored ends' line with the outline, in the order of the stored
        // ends; false without two.
        t_vect2 croisement[2] = {};
        int32_t segmentCroise[2] = {-1, -1};
        auto croiserLigneStockee = [&]() {
            if (contour == nullptr)
                return false;
            const t_vect2 a = contour->Projeter_Point3d_Sur_PlanRef(debutStocke);
            const t_vect2 direction = vect2_sub(a, contour->Projeter_Point3d_Sur_PlanRef(finStocke));
            t_res_idpoly res;
            IntersectLineWithPolyline(contour->Getpolygone_projete(), a, direction, res);
            if (!res.inter_Ok)
                return false;
            const size_t premier = vect2_dot(vect2_sub(res.point[0], res.point[1]), direction) < 0.0f ? 1 : 0;
            croisement[0] = res.point[premier];
            segmentCroise[0] = res.indice[premier];
            croisement[1] = res.point[1 - premier];
            segmentCroise[1] = res.indice[1 - premier];
            return true;
        };
        const bool coinsRetrouves = coinsChanges && croiserLigneStockee();
        const t_liste_vect3* pts = nullptr;
        const TStringList* noms = nullptr;
        GetListesPtsReference(pts, noms);
        const t_liste_indice* coins = contour != nullptr ? contour->Getindices_coins() : nullptr;
        const int32_t Nk = coins != nullptr ? coins->GetCount() : 0;

        // ---- rows 30 to 33: each end's value, then the end on its side ----
        bool avertissement[2] = {false, false};
        ExtremitePlacee e[2];
        bool place[2] = {false, false};
        for (int k = 0; k < 2; ++k) {
            const uint8_t mode = k == 0 ? d.modeP1 : d.modeP2;
            if (mode == 1 || mode == 2)
                (k == 0 ? d.longDevToP1 : d.longDevToP2) = s.ReadSingle();
            else if (mode <= kModeDernierValide)
                (k == 0 ? d.ratioP1 : d.ratioP2) = s.ReadSingle();
            if (k == 0 ? d.AngleCstP1 : d.AngleCstP2)
                (k == 0 ? d.AngleP1 : d.AngleP2) = s.ReadSingle();
            int32_t& coin = k == 0 ? f_indiceCoinAv1 : f_indiceCoinAv2;
            if (coinsRetrouves) {
                int32_t coinApres = -1;
                contour->get_indiceCoinAvantEtApres(segmentCroise[k], coin, coinApres);
            } else if (Nk >= 2 && int64_t{coin} + 1 >= Nk) {
                coin = Nk - 2;
                avertissement[k] = true;
            } else if (Nk < 2 && coin >= 0) {
                // No side to stand on: the end keeps no corner, as a seam without a zone.
                coin = kPasDeCoin;
            }
            if (contour != nullptr &&
                PlacerExtremiteSelonDispo(*contour, k == 1, coin, pts, noms, true, borne, e[k])) {
                place[k] = true;
                (k == 0 ? f_ip1 : f_ip2) = e[k].indice;
                (k == 0 ? f_PointDebAncreSurContourEtendu : f_PointFinAncreSurContourEtendu) = e[k].ancre;
            }
        }
        t_vect2 p1{};
        t_vect2 p2{};
        if (place[0])
            p1 = contour->Projeter_Point3d_Sur_PlanRef(e[0].point);
        if (place[1])
            p2 = contour->Projeter_Point3d_Sur_PlanRef(e[1].point);
        AppliquerContrainteAngle(p1, p2, f_ip1, f_ip2, place[0] ? e[0].direction2d : DirectionSupport(f_ip1),
                                 place[1] ? e[1].direction2d : DirectionSupport(f_ip2));
        // A corner moved back onto the list: the ends go where the stored ends' line crosses
        // the outline, when it does.
        if ((avertissement[0] || avertissement[1]) && extremitesStockees && croiserLigneStockee()) {
            p1 = croisement[0];
            f_ip1 = segmentCroise[0];
            p2 = croisement[1];
            f_ip2 = segmentCroise[1];
            avertissement[0] = false;
            avertissement[1] = false;
        }
        // Ends on one point of one segment: end 2 moves to the next outline point (the one
        // before at the end of the outline).
        if (contour != nullptr && f_ip1 == f_ip2 && vect2_distance_sq(p1, p2) < kExtremitesConfonduesSq) {
            const t_polygone_2d& projete = contour->Getpolygone_projete();
            const int32_t voisin = f_ip2 < 1 ? f_ip2 + 1 : f_ip2 - 1;
            if (voisin >= 0 && voisin < projete.GetCount()) {
                f_ip2 = voisin;
                p2 = projete.Items(voisin);
            }
        }

        // ---- rows 34 to 36: patches ----
        if (apres("02062008")) {
            d.PatchDefP1Angle1 = s.ReadSingle();
            d.PatchDefP2Angle1 = s.ReadSingle();
            d.PatchDefP1Distance = s.ReadSingle();
            d.PatchDefP2Distance = s.ReadSingle();
            d.PatchDefP1Angle2 = s.ReadSingle();
            d.PatchDefP2Angle2 = s.ReadSingle();
        }
        if (apres("06062022"))
            d.SpreaderPatchDefSpreaderID = s.ReadInt8();
        if (apres("07062022")) {
            d.SpreaderPatchDefFrontOffsetRelative = s.ReadSingle();
            d.SpreaderPatchDefLowerSideAngle = s.ReadSingle();
        }
        bool patch = false;
        t_vect2 M{};
        if (d.modeP1 == kModePatchCoin &&
            PlacerSelonDefinitionPatch(p2, d.PatchDefP1Angle1, d.PatchDefP1Distance, d.PatchDefP1Angle2, p1,
                                       f_ip1, M))
            patch = true;
        if (d.modeP2 == kModePatchCoin &&
            PlacerSelonDefinitionPatch(p1, d.PatchDefP2Angle1, d.PatchDefP2Distance, d.PatchDefP2Angle2, p2,
                                       f_ip2, M))
            patch = true;
        bool spreader = false;
        t_vect2 U{};
        t_vect2 V{};
        if (d.SpreaderPatchDefSpreaderID >= 0)
            spreader =
                PlacerPatchSpreader(d.SpreaderPatchDefSpreaderID, d.SpreaderPatchDefFrontOffsetRelative,
                                    d.SpreaderPatchDefLowerSideAngle, p1, p2, f_ip1, f_ip2, U, V);

        // ---- rows 37 to 48: variables and overlaps ----
        if (apres("10102011")) {
            if (apres("12092019")) {
                d.VariablePosP1 = LireTexte16(s);
                d.VariablePosP2 = LireTexte16(s);
            } else {
                d.VariablePosP1 = read_short_string(s);
                d.VariablePosP2 = read_short_string(s);
            }
        }
        f_recouvrement = s.ReadSingle();
        if (apres("22092009"))
            f_VariableRecouvrement = read_short_string(s);
        if (apres("04102011"))
            f_recouADroite = s.ReadBoolean();
        if (apres("09082017"))
            f_recou2Cotes = s.ReadBoolean();
        if (apres("23012024"))
            f_traceRecous = s.ReadBoolean();
        if (apres("07062010")) {
            f_doubleRecou = s.ReadBoolean();
            s.ReadUInt8();
            s.ReadUInt8();
            f_doubleRecouLongueur = s.ReadSingle();
            f_doubleRecouLongueurUnit = LireInt8Sur32(s);
            f_doubleRecouLargeur = s.ReadSingle();
            f_doubleRecouLargeurUnit = LireInt8Sur32(s);
            if (!apres("26012016") && f_doubleRecou) {
                f_doubleRecouLargeurUnit = 1;
                f_doubleRecouLargeur = 0.75f;
            }
            s.ReadUInt8();
        }
        if (apres("29012017")) {
            f_doubleRecou2 = s.ReadBoolean();
            f_doubleRecou2Longueur = s.ReadSingle();
            f_doubleRecou2LongueurUnit = LireInt8Sur32(s);
            f_doubleRecou2Largeur = s.ReadSingle();
            f_doubleRecou2LargeurUnit = LireInt8Sur32(s);
        }

        // ---- rows 49 to 52: the curves, between the ends ----
        const int32_t typeCourbe = LireTypeCourbe(s, false);
        const int32_t typePince = LireTypeCourbe(s, true);
        const int64_t positionCourbe = s.GetPosition();
        f_courbe = CourbeFromStream(typeCourbe, s, Vers3d(p1), Vers3d(p2), p_version);
        if (typePince >= 0)
            f_courbe_pince = CourbeFromStream(typePince, s, Vers3d(p1), Vers3d(p2), p_version);
        if (!f_courbe || (typePince >= 0 && !f_courbe_pince))
            throw EReadError::At(positionCourbe);
        f_signature_Pano = -1;
        f_valeur_pince = 0.0f;
        f_position_pince = 0.5f;

        // ---- rows 53 to 89: the kind and its settings ----
        if (apres("16042003")) {
            const int64_t position = s.GetPosition();
            const uint8_t type = LireUInt8Sur32(s);
            if (type >= kNbTypesCouture)
                throw EReadError::At(position);
            SetTypeCouture(static_cast<t_TypeCouture>(type));
            if (apres("18072023"))
                f_UseGeodesikAsReference = s.ReadBoolean();
            if (apres("24052020"))
                f_modeExportTraceDecoupeCouture = LireInt8Sur32(s);
            else
                f_modeExportTraceDecoupeCouture = f_TypeCouture == t_TypeCouture::H_KosmetikSeam ? 1 : 0;
            f_NbOeilletsRis = LireInt16Sur32(s);
            if (apres("22112012"))
                f_VariableNbOeilletsRis = read_short_string(s);
            f_OffsetOeilletRisVert = s.ReadSingle();
            if (apres("25032004")) {
                f_OffsetOeilletExtremitesRisLat = s.ReadSingle();
                f_OffsetOeilletExtremitesRisVert = s.ReadSingle();
            }
            if (apres("30092009")) {
                f_OffsetOeilletExtremitesRis2Lat = s.ReadSingle();
                f_OffsetOeilletExtremitesRis2Vert = s.ReadSingle();
            } else {
                f_OffsetOeilletExtremitesRis2Lat = f_OffsetOeilletExtremitesRisLat;
                f_OffsetOeilletExtremitesRis2Vert = f_OffsetOeilletExtremitesRisVert;
            }
            if (apres("12052015")) {
                f_VariableOffsetOeilletRisVert = read_short_string(s);
                f_VariableOffsetOeilletExtremitesRisLat = read_short_string(s);
                f_VariableOffsetOeilletExtremitesRisVert = read_short_string(s);
                f_VariableOffsetOeilletExtremitesRis2Lat = read_short_string(s);
                f_VariableOffsetOeilletExtremitesRis2Vert = read_short_string(s);
            }
            if (apres("20012020")) {
                CheckListeReefEyeletProp(true);
                f_listeReefEyeletProp->LoadFromStream(s, p_version);
                CheckListeReefEyeletProp(false);
            }
            f_NbPenons = LireInt16Sur32(s);
            f_DistPremierPenon = s.ReadSingle();
            f_espacementPenons = s.ReadSingle();
            if (apres("28012008")) {
                f_DistPremierPenonIsRatio = s.ReadBoolean();
                f_espacementPenonsIsRatio = s.ReadBoolean();
            }
            if (f_TypeCouture == t_TypeCouture::H_KosmetikSeam && !apres("01092015")) {
                f_DistPremierPenonIsRatio = true;
                f_espacementPenonsIsRatio = true;
                f_DistPremierPenon = 0.0f;
                f_espacementPenons = 1.0f;
            }
            if (f_TypeCouture == t_TypeCouture::H_BandeVisu && !apres("13022020"))
                f_DistPremierPenon = 0.0f;
            if (apres("07062016")) {
                f_attachmentIdTypeElemRef = LireInt8Sur32(s);
                f_attachmentIdElemRef = LireInt16Sur32(s);
            }
            if (apres("16062016")) {
                f_VariableNbPenons = read_short_string(s);
                f_VariableDistPremierPenon = read_short_string(s);
                f_VariableEspacementPenons = read_short_string(s);
            }
            f_PositionFenetre = s.ReadSingle();
            f_AngleFenetre = s.ReadSingle();
            f_LargeurFenetre = s.ReadSingle();
            f_HauteurFenetre = s.ReadSingle();
            if (apres("10042007"))
                f_projectionMethodDXFLogo = s.ReadBoolean() ? 1 : 0;
            if (apres("01102018"))
                f_projectionMethodDXFLogo = s.ReadUInt8();
            f_listePolygoneFenetre->vider();
            if (apres("27022005")) {
                const int32_t n = s.ReadCount(4);
                for (int32_t i = 0; i < n; ++i)
                    f_listePolygoneFenetre->Ajouter(LirePolygone(s));
            } else if (apres("29042004")) {
                f_listePolygoneFenetre->Ajouter(LirePolygone(s));
            }
            if (apres("06122015"))
                f_VariablePosElem = read_short_string(s);
            if (apres("10062020")) {
                f_VariableWidthElem = read_short_string(s);
                f_VariableHeightElem = read_short_string(s);
            }
            if (apres("15032012")) {
                f_PrintedTextContentType = LireInt8Sur32(s);
                f_PrintedTextAlign = LireInt8Sur32(s);
                f_PrintedTextPosition = s.ReadSingle();
                f_PrintedTextAngle = s.ReadSingle();
                f_PrintedTextHeight = s.ReadSingle();
                f_PrintedTextCustom = read_short_string(s);
                f_PrintedTextCustomVariable = read_short_string(s);
            }
            if (apres("25062006"))
                f_CutAwayModeTracage = LireInt8Sur32(s);
            if (apres("05072009"))
                f_CutAwayModeDefinition = LireInt8Sur32(s);
            if (apres("15032012")) {
                f_CutAwayAB = s.ReadSingle();
                f_CutAwayBC = s.ReadSingle();
                f_CutAwayAD = s.ReadSingle();
                f_CutAwayDC = s.ReadSingle();
                f_CutAwayParamPositionnementPtIntermediaire = LireInt8Sur32(s);
            }
            if (apres("18032012")) {
                f_CutAwayABVariable = read_short_string(s);
                f_CutAwayBCVariable = read_short_string(s);
                f_CutAwayADVariable = read_short_string(s);
                f_CutAwayDCVariable = read_short_string(s);
            }
            if (apres("20102014"))
                f_AdaptToSailEdge = LireInt8Sur32(s);
            if (apres("23102014"))
                f_UVOutlineCurveType = LireInt8Sur32(s);
            if (apres("19032012")) {
                f_InternalPatchQuantity = LireInt16Sur32(s);
                f_InternalPatchQuantityVariable = read_short_string(s);
            }
            if (apres("21012013"))
                f_DeleteIfVarNegativeVariable = read_short_string(s);
            if (apres("15022015"))
                f_DiametreLatteVariable = read_short_string(s);
            if (apres("08102018"))
                f_destinationExportTraceDecoupeCouture = LireInt8Sur32(s);
            if (apres("10122023"))
                f_LongueurLatteVariable = read_short_string(s);
        }
        if (apres("23062003"))
            f_type_couture_patch_interne = LireInt8Sur32(s);

        // Old battens plans held battens of no kind.
        if (!apres("15062006") && f_parent != nullptr && f_parent->GetType_Plan() == kTypePlanLattes) {
            if (f_ParamLongueurLatte < 0.0f)
                SetTypeCouture(t_TypeCouture::H_FullBatten);
            if (f_TypeCouture == t_TypeCouture::H_Null)
                SetTypeCouture(t_TypeCouture::H_Batten);
        }
        CalculerPointsDebFin({f_courbe->GetPoint1()[0], f_courbe->GetPoint1()[1]},
                             {f_courbe->GetPoint2()[0], f_courbe->GetPoint2()[1]});

        // ---- rows 90 to 101 ----
        if (apres("23082010")) {
            for (t_dispoContraintesTgteBezier* t : {&f_dispoContraintesTgte1, &f_dispoContraintesTgte2}) {
                t->Active = s.ReadBoolean();
                t->idPolySupport = s.ReadInt32();
                t->posPolySupportPercentLDev = s.ReadSingle();
                t->ratio = s.ReadSingle();
            }
            AppliquerTangentesBezier();
        }
        if (apres("27032017")) {
            const int32_t mode = s.ReadInt32();
            if (mode >= 0) {
                if (!f_WaveParams)
                    f_WaveParams = std::make_unique<t_WaveParams>();
                f_WaveParams->f_waveMode = mode;
                f_WaveParams->f_wavePeriod = s.ReadSingle();
                f_WaveParams->f_waveAmp = s.ReadSingle();
                f_WaveParams->f_waveStartOffset = s.ReadSingle();
                f_WaveParams->f_waveEndOffset = s.ReadSingle();
            } else {
                f_WaveParams.reset();
            }
        }
        t_PanelTakeUpParams takeUp;
        if (apres("30072017")) {
            if (apres("02082017")) {
                takeUp.f_takeUpValueStartPt = s.ReadSingle();
                takeUp.f_takeUpDistanceStartPt = s.ReadSingle();
            }
            takeUp.f_takeUpValueEndPt = s.ReadSingle();
            takeUp.f_takeUpDistanceEndPt = s.ReadSingle();
        }
        if (std::fabs(takeUp.f_takeUpValueStartPt) < kTakeUpNul &&
            std::fabs(takeUp.f_takeUpValueEndPt) < kTakeUpNul)
            f_PanelTakeUpParams.reset();
        else
            f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>(takeUp);
        if (apres("21052008")) {
            f_couleurMaillage.R = s.ReadUInt8();
            f_couleurMaillage.G = s.ReadUInt8();
            f_couleurMaillage.B = s.ReadUInt8();
        }
        if (apres("13042017"))
            f_CurveID = read_short_string(s);
        if (apres("17042017") && s.ReadBoolean()) {
            f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
            f_ListeLienPointCourbeExterne->LoadFromStream(s, p_version);
        }
        if (apres("09082017") && s.ReadBoolean()) {
            f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
            f_ListeVariablePointControle->LoadFromStream(s, p_version);
        }
        if (apres("10082018") && s.ReadBoolean()) {
            f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
            f_ListeBattenInternalPoints->LoadFromStream(s, p_version);
        }
        if (apres("23062020")) {
            const int32_t precision =
                s.ReadBounded(std::numeric_limits<int32_t>::min(), kMaxPrecisionPolygone);
            if (f_precision_polygone_specifique == 0)
                f_precision_polygone_specifique = precision;
        }

        // ---- what the block's values ask of the curve ----
        if (patch)
            AppliquerPointPatch(M);
        if (spreader)
            AppliquerPointsPatchSpreader(U, V);
        if (apres("15032012"))
            PlacerCutAwaySelonChamps();
        else
            MesurerCutAway();
        AdapterAuBordVoile();
        SetPositionForUVOutline();
        AppliquerWaveParams();
        // Ends found again on a zone whose corners changed keep the direction they were written
        // in.
        if (coinsChanges && contour != nullptr) {
            const t_vect2 corde = vect2_sub(f_courbe->get_point_controle(0), f_courbe->get_point_controle(2));
            const t_vect2 sens = vect2_sub(contour->Projeter_Point3d_Sur_PlanRef(debutStocke),
                                           contour->Projeter_Point3d_Sur_PlanRef(finStocke));
            if (vect2_dot(corde, sens) < 0.0f)
                inverser();
        }
        if (kTypesLatte.Contains(f_TypeCouture) || f_TypeCouture == t_TypeCouture::H_Slide ||
            f_TypeCouture == t_TypeCouture::H_BandeVisu)
            MAJLongueurLatte();

        if (avertissement[0] || avertissement[1]) {
            std::string texte;
            if (avertissement[0])
                texte = kMsgAvertissementDebut;
            if (avertissement[1])
                texte +=
                    (texte.empty() ? "" : std::string(kSautDeLigne) + kSautDeLigne) + kMsgAvertissementFin;
            texte += std::string(kSautDeLigne) + kSautDeLigne +
                     "[Zone: " + (f_parent != nullptr ? f_parent->GetidentificateurZone() : std::string()) +
                     "]";
            if (!f_CurveID.empty())
                texte += std::string(kSautDeLigne) + "[CurveID: " + f_CurveID + "]";
            if (!p_descriptionCouturePourMsgErreur.empty())
                texte += std::string(kSautDeLigne) + "[" + p_descriptionCouturePourMsgErreur + "]";
            ShowMessage(texte);
        }
    }

    invaliderCouture();
    MemoriserCoinsZonePrec();
    NettoyerProprietesCoutureSelonType();
    p_ErrorCode = borne ? 1 : 0;
}

void t_couture::CheckListeReefEyeletProp(bool p_createMemeSiVide) {
    if (f_listeReefEyeletProp && f_listeReefEyeletProp->GetCount() == 0)
        f_listeReefEyeletProp.reset();
    if (!f_listeReefEyeletProp && p_createMemeSiVide)
        f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void t_couture::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                  const t_liste_vect3* p_listePtsReferenceSource,
                                  const TStringList* p_listePtsReferenceIDSource) {
    const VersionStamp v(p_version);
    auto apres = [&v](VersionDate p_date) { return v.IsAfter(p_date); };
    TStream& s = p_stream;
    NettoyerProprietesCoutureSelonType();
    t_contour_zone* contour = Get_ContourParent();
    const int32_t Nc =
        contour != nullptr && contour->Getcoins() != nullptr ? contour->Getcoins()->GetCount() : -1;
    if (!apres("30112001"))
        return;

    // ---- rows 1 to 21 ----
    if (apres("07012003"))
        s.WriteSingle(f_LongueurLatte);
    if (apres("03032004")) {
        s.WriteSingle(f_ParamLongueurLatte);
        s.WriteInt32(f_TypeParamLongueurLatte);
        s.WriteBoolean(f_LatteCalibree);
    }
    if (apres("31012022"))
        write_short_string(s, f_LatteCalibreeFournisseur);
    if (apres("01022022"))
        write_short_string(s, f_LatteCalibreeFournisseurVariable);
    if (apres("21052008"))
        s.WriteSingle(f_rayonLatte);
    if (apres("18012009"))
        s.WriteBoolean(f_LatteSansModifContour);
    if (apres("21052014")) {
        s.WriteBoolean(f_BattenMechProp != nullptr);
        if (f_BattenMechProp)
            f_BattenMechProp->ecrire_sur_stream(s, p_version);
    }
    if (apres("17092018")) {
        s.WriteSingle(f_OffsetCoinModifContour[0]);
        s.WriteSingle(f_OffsetCoinModifContour[1]);
    }
    if (apres("23012020")) {
        s.WriteBoolean(f_battenFSISettings != nullptr);
        if (f_battenFSISettings)
            f_battenFSISettings->EcrireSurStream(s, p_version);
    } else {
        const t_battenFSISettings neuf;
        const t_battenFSISettings& fsi = f_battenFSISettings ? *f_battenFSISettings : neuf;
        if (apres("04062019"))
            s.WriteSingle(fsi.f_BattenTrimmingCableStiffness);
        if (apres("07072019"))
            s.WriteSingle(fsi.f_ExtendBattenForStayAttachment);
        if (apres("10122019"))
            s.WriteInt32(fsi.f_MinNumberOfNodesPerBattenTubeForFSI);
    }
    if (apres("16062021")) {
        const bool present = f_additionalSeamFSISettings &&
                             !f_additionalSeamFSISettings->IsSameAs(t_additionalSeamFSISettings());
        s.WriteBoolean(present);
        if (present)
            f_additionalSeamFSISettings->EcrireSurStream(s, p_version);
    }
    if (apres("04022020")) {
        s.WriteBoolean(f_additionalMassSettings != nullptr);
        if (f_additionalMassSettings)
            f_additionalMassSettings->EcrireSurStream(s, p_version);
    }
    if (apres("25012009"))
        s.WriteBoolean(f_AllowFibreOutsideOutline);

    // ---- rows 22 to 24 ----
    t_dispoContraintes& d = f_dispoContraintes;
    s.WriteUInt8(d.modeP1);
    if (apres("31022002"))
        s.WriteUInt8(d.modeP2);
    if (apres("31052002")) {
        s.WriteBoolean(d.AngleCstP1);
        s.WriteBoolean(d.AngleCstP2);
    }

    // ---- the ends measured where they lie; the ratios refreshed from there ----
    const MesureExtremites m = MesurerExtremites(p_listePtsReferenceSource, p_listePtsReferenceIDSource);
    for (int k = 0; k < 2; ++k) {
        float& ratio = k == 0 ? d.ratioP1 : d.ratioP2;
        float nouveau = ratio;
        if (RatioSelonPosition(k, m, nouveau))
            ratio = nouveau;
    }

    // ---- rows 25 to 29 ----
    s.WriteInt32(f_indiceCoinAv1);
    s.WriteInt32(f_indiceCoinAv2);
    if (apres("31072003")) {
        s.WriteInt32(d.RefAngleP1);
        s.WriteInt32(d.RefAngleP2);
    }
    if (apres("28122015")) {
        s.WriteInt32(d.P1_idTypeElemRef);
        s.WriteInt32(d.P1_idElemRef);
        s.WriteInt32(d.P1_idElemRefInterne);
        s.WriteInt32(d.P2_idTypeElemRef);
        s.WriteInt32(d.P2_idElemRef);
        s.WriteInt32(d.P2_idElemRefInterne);
    }
    if (apres("20092022")) {
        EcrireVect3(s, f_pointDeb);
        EcrireVect3(s, f_pointFin);
        s.WriteInt32(Nc);
    }

    // ---- rows 30 to 33 ----
    for (int k = 0; k < 2; ++k) {
        const uint8_t mode = k == 0 ? d.modeP1 : d.modeP2;
        if (mode == 1 || mode == 2)
            s.WriteSingle(seam_end_measured_distance(mode, m.longueurCote[k], m.position[k], m.posFromDeb[k],
                                                     m.posFromFin[k]));
        else if (mode <= kModeDernierValide)
            s.WriteSingle(k == 0 ? d.ratioP1 : d.ratioP2);
        if (k == 0 ? d.AngleCstP1 : d.AngleCstP2)
            s.WriteSingle(m.angle[k]);
    }

    // ---- rows 34 to 48 ----
    if (apres("02062008")) {
        s.WriteSingle(d.PatchDefP1Angle1);
        s.WriteSingle(d.PatchDefP2Angle1);
        s.WriteSingle(d.PatchDefP1Distance);
        s.WriteSingle(d.PatchDefP2Distance);
        s.WriteSingle(d.PatchDefP1Angle2);
        s.WriteSingle(d.PatchDefP2Angle2);
    }
    if (apres("06062022"))
        s.WriteInt8(d.SpreaderPatchDefSpreaderID);
    if (apres("07062022")) {
        s.WriteSingle(d.SpreaderPatchDefFrontOffsetRelative);
        s.WriteSingle(d.SpreaderPatchDefLowerSideAngle);
    }
    if (apres("10102011")) {
        if (apres("12092019")) {
            write_string_to_stream(s, d.VariablePosP1);
            write_string_to_stream(s, d.VariablePosP2);
        } else {
            write_short_string(s, d.VariablePosP1);
            write_short_string(s, d.VariablePosP2);
        }
    }
    s.WriteSingle(Getrecouvrement());
    if (apres("22092009"))
        write_short_string(s, f_VariableRecouvrement);
    if (apres("04102011"))
        s.WriteBoolean(f_recouADroite);
    if (apres("09082017"))
        s.WriteBoolean(f_recou2Cotes);
    if (apres("23012024"))
        s.WriteBoolean(f_traceRecous);
    if (apres("07062010")) {
        s.WriteBoolean(f_doubleRecou);
        s.WriteUInt8(0);
        s.WriteUInt8(0);
        s.WriteSingle(f_doubleRecouLongueur);
        s.WriteInt32(f_doubleRecouLongueurUnit);
        s.WriteSingle(f_doubleRecouLargeur);
        s.WriteInt32(f_doubleRecouLargeurUnit);
        s.WriteUInt8(1);
    }
    if (apres("29012017")) {
        s.WriteBoolean(f_doubleRecou2);
        s.WriteSingle(f_doubleRecou2Longueur);
        s.WriteInt32(f_doubleRecou2LongueurUnit);
        s.WriteSingle(f_doubleRecou2Largeur);
        s.WriteInt32(f_doubleRecou2LargeurUnit);
    }

    // ---- rows 49 to 52 ----
    const int32_t typeCourbe = f_courbe ? int32_t(f_courbe->GetType_courbe()) & 0x7F : 0;
    s.WriteInt32(typeCourbe);
    if (apres("28122015")) {
        s.WriteInt32(f_courbe_pince ? int32_t(f_courbe_pince->GetType_courbe()) & 0x7F : kPasDeCourbePince);
        if (f_courbe)
            f_courbe->ecrire_sur_stream(s, p_version);
        if (f_courbe_pince)
            f_courbe_pince->ecrire_sur_stream(s, p_version);
    } else {
        // Older readers always read a dart curve: a flat one on the seam's chord stands in.
        s.WriteInt32(f_courbe_pince ? int32_t(f_courbe_pince->GetType_courbe()) & 0x7F : 0);
        if (f_courbe)
            f_courbe->ecrire_sur_stream(s, p_version);
        if (f_courbe_pince) {
            f_courbe_pince->ecrire_sur_stream(s, p_version);
        } else {
            const t_courbe_parabolik corde(f_courbe ? f_courbe->GetPoint1() : t_vect3{},
                                           f_courbe ? f_courbe->GetPoint2() : t_vect3{},
                                           f_courbe ? f_courbe->Getvectdir() : t_vect3{});
            corde.ecrire_sur_stream(s, p_version);
        }
    }

    // ---- rows 53 to 89 ----
    if (apres("16042003")) {
        s.WriteInt32(static_cast<uint8_t>(f_TypeCouture));
        if (apres("18072023"))
            s.WriteBoolean(f_UseGeodesikAsReference);
        if (apres("24052020"))
            s.WriteInt32(f_modeExportTraceDecoupeCouture);
        s.WriteInt32(f_NbOeilletsRis);
        if (apres("22112012"))
            write_short_string(s, f_VariableNbOeilletsRis);
        s.WriteSingle(f_OffsetOeilletRisVert);
        if (apres("25032004")) {
            s.WriteSingle(f_OffsetOeilletExtremitesRisLat);
            s.WriteSingle(f_OffsetOeilletExtremitesRisVert);
        }
        if (apres("30092009")) {
            s.WriteSingle(f_OffsetOeilletExtremitesRis2Lat);
            s.WriteSingle(f_OffsetOeilletExtremitesRis2Vert);
        }
        if (apres("12052015")) {
            write_short_string(s, f_VariableOffsetOeilletRisVert);
            write_short_string(s, f_VariableOffsetOeilletExtremitesRisLat);
            write_short_string(s, f_VariableOffsetOeilletExtremitesRisVert);
            write_short_string(s, f_VariableOffsetOeilletExtremitesRis2Lat);
            write_short_string(s, f_VariableOffsetOeilletExtremitesRis2Vert);
        }
        if (apres("20012020")) {
            CheckListeReefEyeletProp(true);
            f_listeReefEyeletProp->EcrireSurStream(s, p_version);
            CheckListeReefEyeletProp(false);
        }
        s.WriteInt32(f_NbPenons);
        s.WriteSingle(f_DistPremierPenon);
        s.WriteSingle(f_espacementPenons);
        if (apres("28012008")) {
            s.WriteBoolean(f_DistPremierPenonIsRatio);
            s.WriteBoolean(f_espacementPenonsIsRatio);
        }
        if (apres("07062016")) {
            s.WriteInt32(f_attachmentIdTypeElemRef);
            s.WriteInt32(f_attachmentIdElemRef);
        }
        if (apres("16062016")) {
            write_short_string(s, f_VariableNbPenons);
            write_short_string(s, f_VariableDistPremierPenon);
            write_short_string(s, f_VariableEspacementPenons);
        }
        s.WriteSingle(f_PositionFenetre);
        s.WriteSingle(f_AngleFenetre);
        s.WriteSingle(f_LargeurFenetre);
        s.WriteSingle(f_HauteurFenetre);
        if (apres("10042007"))
            s.WriteBoolean(f_projectionMethodDXFLogo != 0);
        if (apres("01102018"))
            s.WriteUInt8(f_projectionMethodDXFLogo);
        const t_liste_polygone_2d& fenetres = *f_listePolygoneFenetre;
        if (apres("27022005")) {
            s.WriteInt32(fenetres.GetCount());
            for (int32_t i = 0; i < fenetres.GetCount(); ++i)
                EcrirePolygone(s, fenetres.get_element(i));
        } else if (apres("29042004")) {
            EcrirePolygone(s, fenetres.GetCount() > 0 ? fenetres.get_element(0) : nullptr);
        }
        if (apres("06122015"))
            write_short_string(s, f_VariablePosElem);
        if (apres("10062020")) {
            write_short_string(s, f_VariableWidthElem);
            write_short_string(s, f_VariableHeightElem);
        }
        if (apres("15032012")) {
            s.WriteInt32(f_PrintedTextContentType);
            s.WriteInt32(f_PrintedTextAlign);
            s.WriteSingle(f_PrintedTextPosition);
            s.WriteSingle(f_PrintedTextAngle);
            s.WriteSingle(f_PrintedTextHeight);
            write_short_string(s, f_PrintedTextCustom);
            write_short_string(s, f_PrintedTextCustomVariable);
        }
        if (apres("25062006"))
            s.WriteInt32(f_CutAwayModeTracage);
        if (apres("05072009"))
            s.WriteInt32(f_CutAwayModeDefinition);
        if (apres("15032012")) {
            s.WriteSingle(f_CutAwayAB);
            s.WriteSingle(f_CutAwayBC);
            s.WriteSingle(f_CutAwayAD);
            s.WriteSingle(f_CutAwayDC);
            s.WriteInt32(f_CutAwayParamPositionnementPtIntermediaire);
        }
        if (apres("18032012")) {
            write_short_string(s, f_CutAwayABVariable);
            write_short_string(s, f_CutAwayBCVariable);
            write_short_string(s, f_CutAwayADVariable);
            write_short_string(s, f_CutAwayDCVariable);
        }
        if (apres("20102014"))
            s.WriteInt32(f_AdaptToSailEdge);
        if (apres("23102014"))
            s.WriteInt32(f_UVOutlineCurveType);
        if (apres("19032012")) {
            s.WriteInt32(f_InternalPatchQuantity);
            write_short_string(s, f_InternalPatchQuantityVariable);
        }
        if (apres("21012013"))
            write_short_string(s, f_DeleteIfVarNegativeVariable);
        if (apres("15022015"))
            write_short_string(s, f_DiametreLatteVariable);
        if (apres("08102018"))
            s.WriteInt32(f_destinationExportTraceDecoupeCouture);
        if (apres("10122023"))
            write_short_string(s, f_LongueurLatteVariable);
    }
    if (apres("23062003"))
        s.WriteInt32(f_type_couture_patch_interne);

    // ---- rows 90 to 101 ----
    if (apres("23082010")) {
        for (const t_dispoContraintesTgteBezier* t : {&f_dispoContraintesTgte1, &f_dispoContraintesTgte2}) {
            s.WriteBoolean(t->Active);
            s.WriteInt32(t->idPolySupport);
            s.WriteSingle(t->posPolySupportPercentLDev);
            s.WriteSingle(t->ratio);
        }
    }
    if (apres("27032017")) {
        if (f_WaveParams && f_WaveParams->f_waveMode >= 0) {
            s.WriteInt32(f_WaveParams->f_waveMode);
            s.WriteSingle(f_WaveParams->f_wavePeriod);
            s.WriteSingle(f_WaveParams->f_waveAmp);
            s.WriteSingle(f_WaveParams->f_waveStartOffset);
            s.WriteSingle(f_WaveParams->f_waveEndOffset);
        } else {
            s.WriteInt32(-1);
        }
    }
    if (apres("30072017")) {
        const t_PanelTakeUpParams aucun;
        const t_PanelTakeUpParams& t = f_PanelTakeUpParams ? *f_PanelTakeUpParams : aucun;
        if (apres("02082017")) {
            s.WriteSingle(t.f_takeUpValueStartPt);
            s.WriteSingle(t.f_takeUpDistanceStartPt);
        }
        s.WriteSingle(t.f_takeUpValueEndPt);
        s.WriteSingle(t.f_takeUpDistanceEndPt);
    }
    if (apres("21052008")) {
        s.WriteUInt8(f_couleurMaillage.R);
        s.WriteUInt8(f_couleurMaillage.G);
        s.WriteUInt8(f_couleurMaillage.B);
    }
    if (apres("13042017"))
        write_short_string(s, f_CurveID);
    if (apres("17042017")) {
        s.WriteBoolean(f_ListeLienPointCourbeExterne != nullptr);
        if (f_ListeLienPointCourbeExterne)
            f_ListeLienPointCourbeExterne->EcrireSurStream(s, p_version);
    }
    if (apres("09082017")) {
        s.WriteBoolean(f_ListeVariablePointControle != nullptr);
        if (f_ListeVariablePointControle)
            f_ListeVariablePointControle->EcrireSurStream(s, p_version);
    }
    if (apres("10082018")) {
        s.WriteBoolean(f_ListeBattenInternalPoints != nullptr);
        if (f_ListeBattenInternalPoints)
            f_ListeBattenInternalPoints->EcrireSurStream(s, p_version);
    }
    if (apres("23062020"))
        s.WriteInt32(f_precision_polygone_specifique);
}

} // namespace tv
