// The seam block of the sail design stream. The block has no length and no end mark: reader and
// writer go through the same rows under the same version gates. Ends are stored as dispositions
// against the zone's corners, so reading places them again on the zone's outline as it is now.
#include "seams/couture.h"

#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/stream_rows.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "rig/records/mech_props.h"
#include "scene/element3d.h"
#include "seams/couture_points_controle.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tv {

namespace {

// The corner index a seam without a zone stores; below it no index means anything.
constexpr int32_t kPasDeCoin = -1;
// How many values near the one measured are tried for one that places an end where it lies.
constexpr int kEssaisValeurExtremite = 24;
// The curve kinds a seam block stores (row 49 and the dart curve's row 50).
constexpr int32_t kTypeCourbeDernierStocke = 3;
constexpr int32_t kPasDeCourbePince = -1;
// The largest polyline precision a block may ask for: a seam's polyline takes one point per
// unit, and a count as read would size it unchecked.
constexpr int32_t kMaxPrecisionPolygone = 100000;
// A seam's curve lies on its sail: a control point farther than this (metres) from the plane's
// origin, or one that is no number, is a damaged record. Computed on, such a point overflowed, and
// the curve came out different at every save.
constexpr float kCoordonneeCourbeMax = 1e5f;
// Nor does a control point lie farther from its chord than kEcartCourbeMaxEnCordes chord lengths.
// Since this stamp the batten's length parameter has a row of its own (row 2).
constexpr VersionDate kDateParamLongueurLatte("03032004");
// Since this stamp a cut-away's distances have a row of their own (row 79); before, reading takes
// them from the ends.
constexpr VersionDate kDateDistancesCutAway("15032012");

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
// The rows of plain values
// ---------------------------------------------------------------------------------------------
//
// The rows that place the ends and carry the curves (22 to 36, 49 to 52) compute between their
// values and stay written out in the reader and the writer; every other row stands once in these
// tables, which both go through.

namespace {

using SeamRow = StreamRow<t_couture>;

template <auto M, class Layout = PlainLayout> StreamField<t_couture> seam_field() {
    return stream_field<M, Layout>();
}

// A one- or two-byte integer stored as an Int32: the reader keeps the low bits, the writer widens
// the value with its sign.
struct SeamLowBits32 {
    template <class I> static void Read(TStream& s, I& v) {
        v = static_cast<I>(static_cast<std::make_unsigned_t<I>>(static_cast<uint32_t>(s.ReadInt32())));
    }
    template <class I> static void Write(TStream& s, I v) { s.WriteInt32(v); }
    template <class I> static int64_t Bytes(const I*) { return 4; }
};

// One byte.
struct SeamOneByte {
    static void Read(TStream& s, uint8_t& v) { v = s.ReadUInt8(); }
    static void Write(TStream& s, uint8_t v) { s.WriteUInt8(v); }
    static int64_t Bytes(const uint8_t*) { return 1; }
};

// A byte stored as a Boolean: whether it is set.
struct SeamByteAsBoolean {
    static void Read(TStream& s, uint8_t& v) { v = s.ReadBoolean() ? 1 : 0; }
    static void Write(TStream& s, uint8_t v) { s.WriteBoolean(v != 0); }
    static int64_t Bytes(const uint8_t*) { return 1; }
};

// A byte the reader passes over and the writer fills with P.
template <uint8_t P> StreamField<t_couture> seam_filler() {
    return {[](TStream& s, t_couture&) { s.ReadUInt8(); },
            [](TStream& s, const t_couture&) { s.WriteUInt8(P); }, [](t_couture&, const t_couture&) {}, 1};
}

// A record of its own behind a Boolean: read when the Boolean is set, written when there is one.
template <auto M> StreamField<t_couture> seam_flagged_record() {
    using R = typename detail::member_pointer<decltype(M)>::Value::element_type;
    return stamped_field<t_couture>(
        [](TStream& s, t_couture& c, const VersionStamp& v) {
            if (s.ReadBoolean()) {
                c.*M = std::make_unique<R>();
                (c.*M)->LoadFromStream(s, v.GetStamp());
            }
        },
        [](TStream& s, const t_couture& c, const VersionStamp& v) {
            s.WriteBoolean(c.*M != nullptr);
            if (c.*M)
                (c.*M)->EcrireSurStream(s, v.GetStamp());
        });
}

// A Bezier end's tangent disposition.
struct SeamTangentLayout {
    static void Read(TStream& s, t_dispoContraintesTgteBezier& t) {
        t.Active = s.ReadBoolean();
        t.idPolySupport = s.ReadInt32();
        t.posPolySupportPercentLDev = s.ReadSingle();
        t.ratio = s.ReadSingle();
    }
    static void Write(TStream& s, const t_dispoContraintesTgteBezier& t) {
        s.WriteBoolean(t.Active);
        s.WriteInt32(t.idPolySupport);
        s.WriteSingle(t.posPolySupportPercentLDev);
        s.WriteSingle(t.ratio);
    }
    static int64_t Bytes(const t_dispoContraintesTgteBezier*) { return 13; }
};

// The seam's own polyline precision: a stored one is taken only where the seam has none yet.
struct SeamPrecisionLayout {
    static void Read(TStream& s, int32_t& p) {
        const int32_t lue = s.ReadBounded(std::numeric_limits<int32_t>::min(), kMaxPrecisionPolygone);
        if (p == 0)
            p = lue;
    }
    static void Write(TStream& s, int32_t p) { s.WriteInt32(p); }
    static int64_t Bytes(const int32_t*) { return 4; }
};

} // namespace

struct t_couture::BlocRows {
    // Rows 1 to 21: battens and their settings.
    static const std::vector<SeamRow>& Lattes() {
        static const std::vector<SeamRow> rows = [] {
            std::vector<SeamRow> r;
            SeamRow longueur = row_after("07012003", {seam_field<&t_couture::f_LongueurLatte>()});
            longueur.when_absent = [](t_couture& c) { c.f_LongueurLatte = -1.0f; };
            // Without row 2 reading takes the length parameter from this length. A shape stripe
            // given no length (-1) by a parameter of 0 writes the 0: read back, the -1 would be a
            // negative parameter, which makes an old battens plan's stripe a full batten.
            longueur.fields[0].write_at = [](TStream& s, const t_couture& c, const VersionStamp& v) {
                const bool bandeSansLongueur = c.f_TypeCouture == t_TypeCouture::H_BandeVisu &&
                                               c.f_ParamLongueurLatte == 0.0f && !(c.f_LongueurLatte >= 0.0f);
                s.WriteSingle(!v.IsAfter(kDateParamLongueurLatte) && bandeSansLongueur
                                  ? c.f_ParamLongueurLatte
                                  : c.f_LongueurLatte);
            };
            r.push_back(longueur);
            SeamRow param = row_after(kDateParamLongueurLatte,
                                      {seam_field<&t_couture::f_ParamLongueurLatte>(),
                                       seam_field<&t_couture::f_TypeParamLongueurLatte, SeamLowBits32>(),
                                       seam_field<&t_couture::f_LatteCalibree>()});
            param.when_absent = [](t_couture& c) {
                c.f_ParamLongueurLatte = c.f_LongueurLatte;
                c.f_TypeParamLongueurLatte = 0;
                c.f_LatteCalibree = false;
            };
            r.push_back(param);
            r.push_back(row_after("31012022", {seam_field<&t_couture::f_LatteCalibreeFournisseur>()}));
            r.push_back(
                row_after("01022022", {seam_field<&t_couture::f_LatteCalibreeFournisseurVariable>()}));
            r.push_back(row_after("21052008", {seam_field<&t_couture::f_rayonLatte>()}));
            r.push_back(row_after("18012009", {seam_field<&t_couture::f_LatteSansModifContour>()}));
            r.push_back(
                row_after("21052014", {stamped_field<t_couture>(
                                          [](TStream& s, t_couture& c, const VersionStamp& v) {
                                              if (s.ReadBoolean())
                                                  c.f_BattenMechProp =
                                                      t_BattenMechProp::LoadFromStream(s, v.GetStamp());
                                          },
                                          [](TStream& s, const t_couture& c, const VersionStamp& v) {
                                              s.WriteBoolean(c.f_BattenMechProp != nullptr);
                                              if (c.f_BattenMechProp)
                                                  c.f_BattenMechProp->ecrire_sur_stream(s, v.GetStamp());
                                          })}));
            r.push_back(row_after("17092018", {seam_field<&t_couture::f_OffsetCoinModifContour>()}));
            // The FSI settings: a record of their own since 23012020, three values before.
            r.push_back(row_after(
                "04062019", {stamped_field<t_couture>(
                                [](TStream& s, t_couture& c, const VersionStamp& v) {
                                    if (v.IsAfter("23012020")) {
                                        if (s.ReadBoolean()) {
                                            c.f_battenFSISettings = std::make_unique<t_battenFSISettings>();
                                            c.f_battenFSISettings->LoadFromStream(s, v.GetStamp());
                                        }
                                        return;
                                    }
                                    // The older form, kept only when it says something.
                                    auto fsi = std::make_unique<t_battenFSISettings>();
                                    fsi->f_BattenTrimmingCableStiffness = s.ReadSingle();
                                    if (v.IsAfter("07072019"))
                                        fsi->f_ExtendBattenForStayAttachment = s.ReadSingle();
                                    if (v.IsAfter("10122019"))
                                        fsi->f_MinNumberOfNodesPerBattenTubeForFSI = s.ReadBounded(
                                            std::numeric_limits<int32_t>::min(), kMaxNodesPerBattenTube);
                                    if (!fsi->IsSameAs(t_battenFSISettings()))
                                        c.f_battenFSISettings = std::move(fsi);
                                },
                                [](TStream& s, const t_couture& c, const VersionStamp& v) {
                                    if (v.IsAfter("23012020")) {
                                        s.WriteBoolean(c.f_battenFSISettings != nullptr);
                                        if (c.f_battenFSISettings)
                                            c.f_battenFSISettings->EcrireSurStream(s, v.GetStamp());
                                        return;
                                    }
                                    const t_battenFSISettings neuf;
                                    const t_battenFSISettings& fsi =
                                        c.f_battenFSISettings ? *c.f_battenFSISettings : neuf;
                                    s.WriteSingle(fsi.f_BattenTrimmingCableStiffness);
                                    if (v.IsAfter("07072019"))
                                        s.WriteSingle(fsi.f_ExtendBattenForStayAttachment);
                                    if (v.IsAfter("10122019"))
                                        s.WriteInt32(fsi.f_MinNumberOfNodesPerBattenTubeForFSI);
                                })}));
            r.push_back(row_after("16062021",
                                  {stamped_field<t_couture>(
                                      [](TStream& s, t_couture& c, const VersionStamp& v) {
                                          if (s.ReadBoolean()) {
                                              c.f_additionalSeamFSISettings =
                                                  std::make_unique<t_additionalSeamFSISettings>();
                                              c.f_additionalSeamFSISettings->LoadFromStream(s, v.GetStamp());
                                          }
                                      },
                                      [](TStream& s, const t_couture& c, const VersionStamp& v) {
                                          const bool present = c.f_additionalSeamFSISettings &&
                                                               !c.f_additionalSeamFSISettings->IsSameAs(
                                                                   t_additionalSeamFSISettings());
                                          s.WriteBoolean(present);
                                          if (present)
                                              c.f_additionalSeamFSISettings->EcrireSurStream(s, v.GetStamp());
                                      })}));
            r.push_back(row_after("04022020", {seam_flagged_record<&t_couture::f_additionalMassSettings>()}));
            r.push_back(row_after("25012009", {seam_field<&t_couture::f_AllowFibreOutsideOutline>()}));
            return r;
        }();
        return rows;
    }

    // Rows 37 to 48: the ends' variables and the overlaps.
    static const std::vector<SeamRow>& Recouvrements() {
        static const std::vector<SeamRow> rows = [] {
            std::vector<SeamRow> r;
            // A counted UTF-16 text since 12092019, a short string before.
            r.push_back(row_after("10102011", {stamped_field<t_couture>(
                                                  [](TStream& s, t_couture& c, const VersionStamp& v) {
                                                      t_dispoContraintes& d = c.f_dispoContraintes;
                                                      if (v.IsAfter("12092019")) {
                                                          d.VariablePosP1 = LireTexte16(s);
                                                          d.VariablePosP2 = LireTexte16(s);
                                                      } else {
                                                          d.VariablePosP1 = read_short_string(s);
                                                          d.VariablePosP2 = read_short_string(s);
                                                      }
                                                  },
                                                  [](TStream& s, const t_couture& c, const VersionStamp& v) {
                                                      const t_dispoContraintes& d = c.f_dispoContraintes;
                                                      if (v.IsAfter("12092019")) {
                                                          write_string_to_stream(s, d.VariablePosP1);
                                                          write_string_to_stream(s, d.VariablePosP2);
                                                      } else {
                                                          write_short_string(s, d.VariablePosP1);
                                                          write_short_string(s, d.VariablePosP2);
                                                      }
                                                  })}));
            r.push_back(row_always({seam_field<&t_couture::f_recouvrement>()}));
            r.push_back(row_after("22092009", {seam_field<&t_couture::f_VariableRecouvrement>()}));
            r.push_back(row_after("04102011", {seam_field<&t_couture::f_recouADroite>()}));
            r.push_back(row_after("09082017", {seam_field<&t_couture::f_recou2Cotes>()}));
            r.push_back(row_after("23012024", {seam_field<&t_couture::f_traceRecous>()}));
            SeamRow double1 =
                row_after("07062010", {seam_field<&t_couture::f_doubleRecou>(), seam_filler<0>(),
                                       seam_filler<0>(), seam_field<&t_couture::f_doubleRecouLongueur>(),
                                       seam_field<&t_couture::f_doubleRecouLongueurUnit, SeamLowBits32>(),
                                       seam_field<&t_couture::f_doubleRecouLargeur>(),
                                       seam_field<&t_couture::f_doubleRecouLargeurUnit, SeamLowBits32>(),
                                       seam_filler<1>()});
            // Double overlaps before 26012016 had a width of 0.75 in the second unit.
            double1.after_row = [](t_couture& c, const VersionStamp& v) {
                if (c.f_doubleRecou && v.IsAfter("07062010") && !v.IsAfter("26012016")) {
                    c.f_doubleRecouLargeurUnit = 1;
                    c.f_doubleRecouLargeur = 0.75f;
                }
            };
            r.push_back(double1);
            r.push_back(
                row_after("29012017", {seam_field<&t_couture::f_doubleRecou2>(),
                                       seam_field<&t_couture::f_doubleRecou2Longueur>(),
                                       seam_field<&t_couture::f_doubleRecou2LongueurUnit, SeamLowBits32>(),
                                       seam_field<&t_couture::f_doubleRecou2Largeur>(),
                                       seam_field<&t_couture::f_doubleRecou2LargeurUnit, SeamLowBits32>()}));
            return r;
        }();
        return rows;
    }

    // Rows 54 to 89: what follows the kind (row 53), present with it.
    static const std::vector<SeamRow>& Reglages() {
        static const std::vector<SeamRow> rows = [] {
            std::vector<SeamRow> r;
            r.push_back(row_after("18072023", {seam_field<&t_couture::f_UseGeodesikAsReference>()}));
            SeamRow export_trace = row_after(
                "24052020", {seam_field<&t_couture::f_modeExportTraceDecoupeCouture, SeamLowBits32>()});
            export_trace.when_absent = [](t_couture& c) {
                c.f_modeExportTraceDecoupeCouture = c.f_TypeCouture == t_TypeCouture::H_KosmetikSeam ? 1 : 0;
            };
            r.push_back(export_trace);
            r.push_back(row_always({seam_field<&t_couture::f_NbOeilletsRis, SeamLowBits32>()}));
            r.push_back(row_after("22112012", {seam_field<&t_couture::f_VariableNbOeilletsRis>()}));
            r.push_back(row_always({seam_field<&t_couture::f_OffsetOeilletRisVert>()}));
            r.push_back(row_after("25032004", {seam_field<&t_couture::f_OffsetOeilletExtremitesRisLat>(),
                                               seam_field<&t_couture::f_OffsetOeilletExtremitesRisVert>()}));
            SeamRow ris2 =
                row_after("30092009", {seam_field<&t_couture::f_OffsetOeilletExtremitesRis2Lat>(),
                                       seam_field<&t_couture::f_OffsetOeilletExtremitesRis2Vert>()});
            ris2.when_absent = [](t_couture& c) {
                c.f_OffsetOeilletExtremitesRis2Lat = c.f_OffsetOeilletExtremitesRisLat;
                c.f_OffsetOeilletExtremitesRis2Vert = c.f_OffsetOeilletExtremitesRisVert;
            };
            r.push_back(ris2);
            r.push_back(
                row_after("12052015", {seam_field<&t_couture::f_VariableOffsetOeilletRisVert>(),
                                       seam_field<&t_couture::f_VariableOffsetOeilletExtremitesRisLat>(),
                                       seam_field<&t_couture::f_VariableOffsetOeilletExtremitesRisVert>(),
                                       seam_field<&t_couture::f_VariableOffsetOeilletExtremitesRis2Lat>(),
                                       seam_field<&t_couture::f_VariableOffsetOeilletExtremitesRis2Vert>()}));
            r.push_back(
                row_after("20012020", {stamped_field<t_couture>(
                                          [](TStream& s, t_couture& c, const VersionStamp& v) {
                                              c.CheckListeReefEyeletProp(true);
                                              c.f_listeReefEyeletProp->LoadFromStream(s, v.GetStamp());
                                              c.CheckListeReefEyeletProp(false);
                                          },
                                          [](TStream& s, const t_couture& c, const VersionStamp& v) {
                                              // No list is written as the empty list it
                                              // stands for.
                                              if (c.f_listeReefEyeletProp)
                                                  c.f_listeReefEyeletProp->EcrireSurStream(s, v.GetStamp());
                                              else
                                                  t_listeReefEyeletProp().EcrireSurStream(s, v.GetStamp());
                                          })}));
            r.push_back(row_always({seam_field<&t_couture::f_NbPenons, SeamLowBits32>(),
                                    seam_field<&t_couture::f_DistPremierPenon>(),
                                    seam_field<&t_couture::f_espacementPenons>()}));
            SeamRow ratios = row_after("28012008", {seam_field<&t_couture::f_DistPremierPenonIsRatio>(),
                                                    seam_field<&t_couture::f_espacementPenonsIsRatio>()});
            // Older cosmetic seams spread their telltales over the whole seam; older display
            // bands started theirs at the start.
            ratios.after_row = [](t_couture& c, const VersionStamp& v) {
                if (c.f_TypeCouture == t_TypeCouture::H_KosmetikSeam && !v.IsAfter("01092015")) {
                    c.f_DistPremierPenonIsRatio = true;
                    c.f_espacementPenonsIsRatio = true;
                    c.f_DistPremierPenon = 0.0f;
                    c.f_espacementPenons = 1.0f;
                }
                if (c.f_TypeCouture == t_TypeCouture::H_BandeVisu && !v.IsAfter("13022020"))
                    c.f_DistPremierPenon = 0.0f;
            };
            r.push_back(ratios);
            r.push_back(
                row_after("07062016", {seam_field<&t_couture::f_attachmentIdTypeElemRef, SeamLowBits32>(),
                                       seam_field<&t_couture::f_attachmentIdElemRef, SeamLowBits32>()}));
            r.push_back(row_after("16062016", {seam_field<&t_couture::f_VariableNbPenons>(),
                                               seam_field<&t_couture::f_VariableDistPremierPenon>(),
                                               seam_field<&t_couture::f_VariableEspacementPenons>()}));
            r.push_back(row_always(
                {seam_field<&t_couture::f_PositionFenetre>(), seam_field<&t_couture::f_AngleFenetre>(),
                 seam_field<&t_couture::f_LargeurFenetre>(), seam_field<&t_couture::f_HauteurFenetre>()}));
            r.push_back(row_after("10042007",
                                  {seam_field<&t_couture::f_projectionMethodDXFLogo, SeamByteAsBoolean>()}));
            r.push_back(
                row_after("01102018", {seam_field<&t_couture::f_projectionMethodDXFLogo, SeamOneByte>()}));
            // The window outlines: a counted list since 27022005, one outline before.
            SeamRow fenetres = row_after(
                "29042004", {stamped_field<t_couture>(
                                [](TStream& s, t_couture& c, const VersionStamp& v) {
                                    t_liste_polygone_2d& liste = *c.f_listePolygoneFenetre;
                                    liste.vider();
                                    if (!v.IsAfter("27022005")) {
                                        liste.Ajouter(LirePolygone(s));
                                        return;
                                    }
                                    const int32_t n = s.ReadCount(4);
                                    for (int32_t i = 0; i < n; ++i)
                                        liste.Ajouter(LirePolygone(s));
                                },
                                [](TStream& s, const t_couture& c, const VersionStamp& v) {
                                    const t_liste_polygone_2d& liste = *c.f_listePolygoneFenetre;
                                    if (!v.IsAfter("27022005")) {
                                        EcrirePolygone(s,
                                                       liste.GetCount() > 0 ? liste.get_element(0) : nullptr);
                                        return;
                                    }
                                    s.WriteInt32(liste.GetCount());
                                    for (int32_t i = 0; i < liste.GetCount(); ++i)
                                        EcrirePolygone(s, liste.get_element(i));
                                })});
            fenetres.when_absent = [](t_couture& c) { c.f_listePolygoneFenetre->vider(); };
            r.push_back(fenetres);
            r.push_back(row_after("06122015", {seam_field<&t_couture::f_VariablePosElem>()}));
            r.push_back(row_after("10062020", {seam_field<&t_couture::f_VariableWidthElem>(),
                                               seam_field<&t_couture::f_VariableHeightElem>()}));
            r.push_back(
                row_after("15032012", {seam_field<&t_couture::f_PrintedTextContentType, SeamLowBits32>(),
                                       seam_field<&t_couture::f_PrintedTextAlign, SeamLowBits32>(),
                                       seam_field<&t_couture::f_PrintedTextPosition>(),
                                       seam_field<&t_couture::f_PrintedTextAngle>(),
                                       seam_field<&t_couture::f_PrintedTextHeight>(),
                                       seam_field<&t_couture::f_PrintedTextCustom>(),
                                       seam_field<&t_couture::f_PrintedTextCustomVariable>()}));
            r.push_back(
                row_after("25062006", {seam_field<&t_couture::f_CutAwayModeTracage, SeamLowBits32>()}));
            r.push_back(
                row_after("05072009", {seam_field<&t_couture::f_CutAwayModeDefinition, SeamLowBits32>()}));
            r.push_back(row_after(
                kDateDistancesCutAway,
                {seam_field<&t_couture::f_CutAwayAB>(), seam_field<&t_couture::f_CutAwayBC>(),
                 seam_field<&t_couture::f_CutAwayAD>(), seam_field<&t_couture::f_CutAwayDC>(),
                 seam_field<&t_couture::f_CutAwayParamPositionnementPtIntermediaire, SeamLowBits32>()}));
            r.push_back(row_after("18032012", {seam_field<&t_couture::f_CutAwayABVariable>(),
                                               seam_field<&t_couture::f_CutAwayBCVariable>(),
                                               seam_field<&t_couture::f_CutAwayADVariable>(),
                                               seam_field<&t_couture::f_CutAwayDCVariable>()}));
            r.push_back(row_after("20102014", {seam_field<&t_couture::f_AdaptToSailEdge, SeamLowBits32>()}));
            r.push_back(
                row_after("23102014", {seam_field<&t_couture::f_UVOutlineCurveType, SeamLowBits32>()}));
            r.push_back(
                row_after("19032012", {seam_field<&t_couture::f_InternalPatchQuantity, SeamLowBits32>(),
                                       seam_field<&t_couture::f_InternalPatchQuantityVariable>()}));
            r.push_back(row_after("21012013", {seam_field<&t_couture::f_DeleteIfVarNegativeVariable>()}));
            r.push_back(row_after("15022015", {seam_field<&t_couture::f_DiametreLatteVariable>()}));
            r.push_back(
                row_after("08102018",
                          {seam_field<&t_couture::f_destinationExportTraceDecoupeCouture, SeamLowBits32>()}));
            r.push_back(row_after("10122023", {seam_field<&t_couture::f_LongueurLatteVariable>()}));
            return r;
        }();
        return rows;
    }

    // Rows 90 to 101: what the curve takes from the block after its kind.
    static const std::vector<SeamRow>& Fin() {
        static const std::vector<SeamRow> rows = [] {
            std::vector<SeamRow> r;
            SeamRow tangentes =
                row_after("23082010", {seam_field<&t_couture::f_dispoContraintesTgte1, SeamTangentLayout>(),
                                       seam_field<&t_couture::f_dispoContraintesTgte2, SeamTangentLayout>()});
            tangentes.after_row = [](t_couture& c, const VersionStamp& v) {
                if (v.IsAfter("23082010"))
                    c.AppliquerTangentesBezier();
            };
            r.push_back(tangentes);
            // The wave: its mode, and its four values when the mode is one (not negative).
            r.push_back(row_after("27032017", {stamped_field<t_couture>(
                                                  [](TStream& s, t_couture& c, const VersionStamp&) {
                                                      const int32_t mode = s.ReadInt32();
                                                      if (mode < 0) {
                                                          c.f_WaveParams.reset();
                                                          return;
                                                      }
                                                      if (!c.f_WaveParams)
                                                          c.f_WaveParams = std::make_unique<t_WaveParams>();
                                                      t_WaveParams& w = *c.f_WaveParams;
                                                      w.f_waveMode = mode;
                                                      w.f_wavePeriod = s.ReadSingle();
                                                      w.f_waveAmp = s.ReadSingle();
                                                      w.f_waveStartOffset = s.ReadSingle();
                                                      w.f_waveEndOffset = s.ReadSingle();
                                                  },
                                                  [](TStream& s, const t_couture& c, const VersionStamp&) {
                                                      if (!c.f_WaveParams || c.f_WaveParams->f_waveMode < 0) {
                                                          s.WriteInt32(-1);
                                                          return;
                                                      }
                                                      const t_WaveParams& w = *c.f_WaveParams;
                                                      s.WriteInt32(w.f_waveMode);
                                                      s.WriteSingle(w.f_wavePeriod);
                                                      s.WriteSingle(w.f_waveAmp);
                                                      s.WriteSingle(w.f_waveStartOffset);
                                                      s.WriteSingle(w.f_waveEndOffset);
                                                  })}));
            // The take-up at the ends, kept only when one of them takes something up.
            SeamRow reprise =
                row_after("30072017", {stamped_field<t_couture>(
                                          [](TStream& s, t_couture& c, const VersionStamp& v) {
                                              t_PanelTakeUpParams t;
                                              if (v.IsAfter("02082017")) {
                                                  t.f_takeUpValueStartPt = s.ReadSingle();
                                                  t.f_takeUpDistanceStartPt = s.ReadSingle();
                                              }
                                              t.f_takeUpValueEndPt = s.ReadSingle();
                                              t.f_takeUpDistanceEndPt = s.ReadSingle();
                                              if (std::fabs(t.f_takeUpValueStartPt) < kTakeUpNone &&
                                                  std::fabs(t.f_takeUpValueEndPt) < kTakeUpNone)
                                                  c.f_PanelTakeUpParams.reset();
                                              else
                                                  c.f_PanelTakeUpParams =
                                                      std::make_unique<t_PanelTakeUpParams>(t);
                                          },
                                          [](TStream& s, const t_couture& c, const VersionStamp& v) {
                                              const t_PanelTakeUpParams aucun;
                                              const t_PanelTakeUpParams& t =
                                                  c.f_PanelTakeUpParams ? *c.f_PanelTakeUpParams : aucun;
                                              if (v.IsAfter("02082017")) {
                                                  s.WriteSingle(t.f_takeUpValueStartPt);
                                                  s.WriteSingle(t.f_takeUpDistanceStartPt);
                                              }
                                              s.WriteSingle(t.f_takeUpValueEndPt);
                                              s.WriteSingle(t.f_takeUpDistanceEndPt);
                                          })});
            reprise.when_absent = [](t_couture& c) { c.f_PanelTakeUpParams.reset(); };
            r.push_back(reprise);
            r.push_back(row_after("21052008", {seam_field<&t_couture::f_couleurMaillage>()}));
            r.push_back(row_after("13042017", {seam_field<&t_couture::f_CurveID>()}));
            r.push_back(
                row_after("17042017", {seam_flagged_record<&t_couture::f_ListeLienPointCourbeExterne>()}));
            r.push_back(
                row_after("09082017", {seam_flagged_record<&t_couture::f_ListeVariablePointControle>()}));
            r.push_back(
                row_after("10082018", {seam_flagged_record<&t_couture::f_ListeBattenInternalPoints>()}));
            r.push_back(
                row_after("23062020",
                          {seam_field<&t_couture::f_precision_polygone_specifique, SeamPrecisionLayout>()}));
            return r;
        }();
        return rows;
    }
};

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

std::unique_ptr<t_couture> t_couture::loadCouturefromStream(
    ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version, bool p_ContourNonFlatZone,
    int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique,
    bool p_useCornerIdsFromFile, bool /*p_sensRotationContourFromFileIsTrigo_UnUsedForTheMoment*/,
    const std::string& p_descriptionCouturePourMsgErreur) {
    std::unique_ptr<t_couture> couture(
        new t_couture(DepuisStream{}, p_parent, p_stream, p_version, p_ContourNonFlatZone, p_ErrorCode,
                      p_ancragePossibleSurContourEtendu, p_precision_polygone_specifique,
                      p_useCornerIdsFromFile, p_descriptionCouturePourMsgErreur));
    couture->MesurerExtremitesLues();
    return couture;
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

// The working state of LireBloc, handed from step to step: the stream and its stamp, the zone's
// outline, the ends and the corner count as written, what placing the ends found, and the patch
// points that wait for the curve.
struct t_couture::LectureBloc {
    t_couture& c;
    TStream& s;
    const t_chaine8& version;
    const VersionStamp stamp;
    t_contour_zone* contour;
    bool borne = false;

    // Rows 28 and 29: the ends and the corner count as written.
    bool extremitesStockees = false;
    t_vect3 debutStocke{};
    t_vect3 finStocke{};
    int32_t coinsStockes = -1;
    bool coinsChanges = false;
    bool coinsRetrouves = false;
    // The outline is one point (the branch a zone seam along its zone's side cuts off, as reading
    // first lays it; the passes over the whole tree lay it again), and the block says how many
    // corners the outline it was written on had.
    bool contourPonctuel = false;
    // The crossings of the stored ends' line with the outline, in the order of the stored ends.
    t_vect2 croisement[2] = {};
    int32_t segmentCroise[2] = {-1, -1};
    // The sail's named reference points and the outline's corner count.
    const t_liste_vect3* pts = nullptr;
    const TStringList* noms = nullptr;
    int32_t Nk = 0;

    // The ends: each one's values as read, whether its corner fell off the list, and where
    // placing put them on the reference plane.
    std::array<ExtremiteLue, 2> lues{};
    bool avertissement[2] = {false, false};
    bool auxCroisements = false;
    t_vect2 p1{};
    t_vect2 p2{};

    // Where the curves begin in the stream.
    int64_t debutCourbes = 0;

    // Patch points, applied once the curve is read.
    bool patch = false;
    t_vect2 M{};
    bool spreader = false;
    t_vect2 U{};
    t_vect2 V{};

    LectureBloc(t_couture& p_couture, TStream& p_stream, const t_chaine8& p_version)
        : c(p_couture), s(p_stream), version(p_version), stamp(p_version),
          contour(p_couture.Get_ContourParent()) {}

    bool Apres(VersionDate p_date) const { return stamp.IsAfter(p_date); }

    static bool Ponctuel(t_contour_zone& p_contour) {
        const t_polygone_3d* polygone = p_contour.Getpolygone();
        if (polygone == nullptr || polygone->GetCount() == 0)
            return false;
        const t_vect3 premier = polygone->Items(0);
        for (const t_vect3& point : polygone->Elements())
            if (!(vect3_distance_sq(premier, point) <= kCoincidentDistanceSq))
                return false;
        return true;
    }

    // The crossings of the stored ends' line with the outline; false without two.
    bool CroiserLigneStockee() {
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
    }

    // Rows 22 to 29: modes, corners, reference elements, and the ends and corner count as written.
    void LireModesEtCoins(bool p_useCornerIdsFromFile) {
        t_dispoContraintes& d = c.f_dispoContraintes;
        d.modeP1 = s.ReadUInt8();
        if (Apres("31022002"))
            d.modeP2 = s.ReadUInt8();
        if (Apres("31052002")) {
            d.AngleCstP1 = s.ReadBoolean();
            d.AngleCstP2 = s.ReadBoolean();
        }
        c.f_indiceCoinAv1 = LireIndiceCoin(s);
        c.f_indiceCoinAv2 = LireIndiceCoin(s);
        if (Apres("31072003")) {
            d.RefAngleP1 = LireUInt8Sur32(s);
            d.RefAngleP2 = LireUInt8Sur32(s);
        }
        if (Apres("28122015")) {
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
        extremitesStockees = Apres("20092022");
        if (extremitesStockees) {
            debutStocke = LireVect3(s);
            finStocke = LireVect3(s);
            coinsStockes = s.ReadInt32();
            // A corner past those the zone had when the block was written names no corner: taken
            // for a side the zone lost since, it put an end on another one (both ends on one
            // point in a square), and what was written from there read back otherwise.
            for (const int32_t coin : {c.f_indiceCoinAv1, c.f_indiceCoinAv2})
                if (coinsStockes > 0 && coin >= coinsStockes)
                    throw EReadError("A seam end names corner " + std::to_string(coin) +
                                     " of a zone written with " + std::to_string(coinsStockes) + " corners");
        }
        const int32_t Nc = p_useCornerIdsFromFile && contour != nullptr && contour->Getcoins() != nullptr
                               ? contour->Getcoins()->GetCount()
                               : -1;
        // An outline of one point holds no side: the corners as read, which name corners of the
        // outline the block was written on, wait for the outline the tree settles to. Brought
        // onto this one's corner list, an end's corner was lost, and the seam, placed from the
        // corner left, came back elsewhere on the settled outline.
        contourPonctuel = coinsStockes > 0 && contour != nullptr && Ponctuel(*contour);
        coinsChanges = !contourPonctuel && coinsStockes > 0 && coinsStockes != Nc;
        coinsRetrouves = coinsChanges && CroiserLigneStockee();
        c.GetListesPtsReference(pts, noms);
        const t_liste_indice* coins = contour != nullptr ? contour->Getindices_coins() : nullptr;
        Nk = coins != nullptr ? coins->GetCount() : 0;
    }

    // Rows 30 to 33: each end's value, then the end placed on its side from its corner, found
    // again or brought back onto the corner list; then the angle constraint between them.
    void LireEtPlacerExtremites() {
        t_dispoContraintes& d = c.f_dispoContraintes;
        ExtremitePlacee e[2];
        bool place[2] = {false, false};
        for (int k = 0; k < 2; ++k) {
            lues[k].gardee = true;
            // Read on an outline of one point, the stored ends and corner count name an outline
            // that reading does not meet again: the settled outline's are written.
            lues[k].pointLu = extremitesStockees && !contourPonctuel;
            lues[k].point = k == 0 ? debutStocke : finStocke;
            lues[k].coinsLus = coinsStockes;
        }
        for (int k = 0; k < 2; ++k) {
            const uint8_t mode = k == 0 ? d.modeP1 : d.modeP2;
            lues[k].mode = mode;
            if (mode == 1 || mode == 2)
                lues[k].valeur = (k == 0 ? d.longDevToP1 : d.longDevToP2) = s.ReadSingle();
            else if (mode <= kModeDernierValide)
                lues[k].valeur = (k == 0 ? d.ratioP1 : d.ratioP2) = s.ReadSingle();
            if (k == 0 ? d.AngleCstP1 : d.AngleCstP2)
                lues[k].angle = (k == 0 ? d.AngleP1 : d.AngleP2) = s.ReadSingle();
            int32_t& coin = k == 0 ? c.f_indiceCoinAv1 : c.f_indiceCoinAv2;
            // On an outline of one point the corner stays as read, and the end is not placed.
            if (coinsRetrouves) {
                int32_t coinApres = -1;
                contour->get_indiceCoinAvantEtApres(segmentCroise[k], coin, coinApres);
            } else if (!contourPonctuel && Nk >= 2 && int64_t{coin} + 1 >= Nk) {
                coin = Nk - 2;
                avertissement[k] = true;
            } else if (!contourPonctuel && Nk < 2 && coin >= 0) {
                // No side to stand on: the end keeps no corner, as a seam without a zone.
                coin = kPasDeCoin;
            }
            // The corner the end's value is placed from goes with that value. The edge fit and
            // the furling strip lay the ends anew after this and measure their corners where they
            // land: a furling strip's end on another side was written with that corner beside the
            // ratio as read, the next reading placed the end elsewhere, nearer the clew than the
            // other end, and the strip, which runs from the end nearer the clew, turned round.
            lues[k].coin = coin;
            if (contour != nullptr && !contourPonctuel &&
                c.PlacerExtremiteSelonDispo(*contour, k == 1, coin, pts, noms, true, borne, e[k])) {
                place[k] = true;
                (k == 0 ? c.f_ip1 : c.f_ip2) = e[k].indice;
                (k == 0 ? c.f_PointDebAncreSurContourEtendu : c.f_PointFinAncreSurContourEtendu) = e[k].ancre;
            }
        }
        if (place[0])
            p1 = contour->Projeter_Point3d_Sur_PlanRef(e[0].point);
        if (place[1])
            p2 = contour->Projeter_Point3d_Sur_PlanRef(e[1].point);
        c.AppliquerContrainteAngle(p1, p2, c.f_ip1, c.f_ip2,
                                   place[0] ? e[0].direction2d : c.DirectionSupport(c.f_ip1),
                                   place[1] ? e[1].direction2d : c.DirectionSupport(c.f_ip2));
    }

    // A corner moved back onto the list: the ends go where the stored ends' line crosses the
    // outline, when it does.
    void ReplacerAuxCroisementsStockes() {
        if ((avertissement[0] || avertissement[1]) && extremitesStockees && CroiserLigneStockee()) {
            auxCroisements = true;
            p1 = croisement[0];
            c.f_ip1 = segmentCroise[0];
            p2 = croisement[1];
            c.f_ip2 = segmentCroise[1];
            avertissement[0] = false;
            avertissement[1] = false;
        }
    }

    void SeparerExtremitesConfondues() {
        if (contour != nullptr)
            t_couture::SeparerExtremitesConfondues(*contour, p1, p2, c.f_ip2,
                                                   c.f_PointFinAncreSurContourEtendu);
    }

    // Rows 34 to 36: the patch definitions, then the ends they place.
    void LireEtPlacerPatchs() {
        t_dispoContraintes& d = c.f_dispoContraintes;
        if (Apres("02062008")) {
            d.PatchDefP1Angle1 = s.ReadSingle();
            d.PatchDefP2Angle1 = s.ReadSingle();
            d.PatchDefP1Distance = s.ReadSingle();
            d.PatchDefP2Distance = s.ReadSingle();
            d.PatchDefP1Angle2 = s.ReadSingle();
            d.PatchDefP2Angle2 = s.ReadSingle();
        }
        if (Apres("06062022"))
            d.SpreaderPatchDefSpreaderID = s.ReadInt8();
        if (Apres("07062022")) {
            d.SpreaderPatchDefFrontOffsetRelative = s.ReadSingle();
            d.SpreaderPatchDefLowerSideAngle = s.ReadSingle();
        }
        // A block older than the patch definitions holds none to place a patch corner end from: it
        // stays where its value placed it, where the construction from definitions of 0 put the
        // curve somewhere new at every reading. Definitions that place nothing (a patch that meets
        // no side, or that its curve cannot hold) are kept as read all the same: measured where
        // the end's value placed it, they built the end elsewhere at the next reading.
        const bool definitions = Apres("02062008");
        if (definitions && d.modeP1 == kModePatchCoin) {
            lues[0].patch = {d.PatchDefP1Angle1, d.PatchDefP1Distance, d.PatchDefP1Angle2};
            if (c.PlacerSelonDefinitionPatch(p2, d.PatchDefP1Angle1, d.PatchDefP1Distance, d.PatchDefP1Angle2,
                                             p1, c.f_ip1, M))
                patch = true;
        }
        if (definitions && d.modeP2 == kModePatchCoin) {
            lues[1].patch = {d.PatchDefP2Angle1, d.PatchDefP2Distance, d.PatchDefP2Angle2};
            if (c.PlacerSelonDefinitionPatch(p1, d.PatchDefP2Angle1, d.PatchDefP2Distance, d.PatchDefP2Angle2,
                                             p2, c.f_ip2, M))
                patch = true;
        }
        if (d.SpreaderPatchDefSpreaderID >= 0)
            spreader =
                c.PlacerPatchSpreader(d.SpreaderPatchDefSpreaderID, d.SpreaderPatchDefFrontOffsetRelative,
                                      d.SpreaderPatchDefLowerSideAngle, p1, p2, c.f_ip1, c.f_ip2, U, V);
    }

    // The curves lie on a sail: a point far off it or far off its chord, or one that is no number,
    // read or computed from what was read, makes the block a damaged one.
    void VerifierCourbes() const {
        const auto verifier = [this](const t_courbe& p_courbe, int32_t p_id) {
            const t_vect2 point = p_courbe.get_point_controle(p_id);
            const t_vect2 enCordes = p_courbe.get_point_controle_adim(p_id);
            if (!(std::fabs(point[0]) <= kCoordonneeCourbeMax &&
                  std::fabs(point[1]) <= kCoordonneeCourbeMax) ||
                !(std::fabs(enCordes[0]) <= kEcartCourbeMaxEnCordes &&
                  std::fabs(enCordes[1]) <= kEcartCourbeMaxEnCordes))
                throw EReadError::At(debutCourbes);
        };
        for (const t_courbe* courbe : {c.f_courbe.get(), c.f_courbe_pince.get()}) {
            if (courbe == nullptr)
                continue;
            for (int32_t i = 0; i < courbe->GetNbPointsControle(); ++i)
                verifier(*courbe, i);
            // The curve's other control points too (a Bezier curve's inner poles and handles):
            // computed on, a handle far off came out somewhere else at every reading.
            for (int32_t g = 0; g < courbe->GetNbPtsControlGlobal(); ++g) {
                int32_t id = -1;
                courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(g, id, false);
                if (id >= 0)
                    verifier(*courbe, id);
            }
        }
    }

    // Rows 49 to 52: the curves, between the ends.
    void LireCourbes() {
        const int32_t typeCourbe = LireTypeCourbe(s, false);
        const int32_t typePince = LireTypeCourbe(s, true);
        const int64_t positionCourbe = s.GetPosition();
        c.f_courbe = CourbeFromStream(typeCourbe, s, Vers3d(p1), Vers3d(p2), version);
        if (typePince >= 0)
            c.f_courbe_pince = CourbeFromStream(typePince, s, Vers3d(p1), Vers3d(p2), version);
        if (!c.f_courbe || (typePince >= 0 && !c.f_courbe_pince))
            throw EReadError::At(positionCourbe);
        debutCourbes = positionCourbe;
        VerifierCourbes();
        c.f_signature_Pano = -1;
        c.f_valeur_pince = 0.0f;
        c.f_position_pince = 0.5f;
    }

    // Rows 53 to 89: the kind and its settings; then old battens plans' battens take a kind and
    // the ends are taken from the curve.
    void LireTypeEtReglages() {
        if (Apres("16042003")) {
            const int64_t position = s.GetPosition();
            const uint8_t type = LireUInt8Sur32(s);
            if (type >= kNbTypesCouture)
                throw EReadError::At(position);
            c.SetTypeCouture(static_cast<t_TypeCouture>(type));
            read_rows(s, c, BlocRows::Reglages(), stamp);
        }
        if (Apres("23062003"))
            c.f_type_couture_patch_interne = LireInt8Sur32(s);

        // Old battens plans held battens of no kind: one without a length (negative, or no number,
        // which the batten's length also takes for none) runs the whole seam.
        if (!Apres("15062006") && c.f_parent != nullptr && c.f_parent->GetType_Plan() == kTypePlanLattes) {
            if (!(c.f_ParamLongueurLatte >= 0.0f))
                c.SetTypeCouture(t_TypeCouture::H_FullBatten);
            if (c.f_TypeCouture == t_TypeCouture::H_Null)
                c.SetTypeCouture(t_TypeCouture::H_Batten);
        }
        c.CalculerPointsDebFin({c.f_courbe->GetPoint1()[0], c.f_courbe->GetPoint1()[1]},
                               {c.f_courbe->GetPoint2()[0], c.f_courbe->GetPoint2()[1]});
    }

    // What the block's values ask of the curve, once it is whole.
    void AppliquerALaCourbe() {
        // The patch and the cut-away below set a cubic curve's Po, perhaps several times and
        // through 0 or 1, where its custom points, moved with Po at each step, were squeezed onto
        // the start for good: points at 1 read with a Po of 0.4 were written at 0.4, and read
        // again, at 0. They are moved once, from the Po read to the Po placed.
        auto* cubique = dynamic_cast<t_courbe_cubik*>(c.f_courbe.get());
        std::optional<t_polygone_2d> pointsLus;
        const float poLu = cubique != nullptr ? cubique->GetPo() : 0.0f;
        if (cubique != nullptr && cubique->GetPtsControlCourbeCustomAjouteAdim() != nullptr)
            pointsLus.emplace(*cubique->GetPtsControlCourbeCustomAjouteAdim());
        if (patch)
            c.AppliquerPointPatch(M);
        if (spreader)
            c.AppliquerPointsPatchSpreader(U, V);
        // A block older than the cut-away's values takes them from where the seam lies. Every
        // cut-away is then placed by its values, as every later reading places it: a seam that
        // lies where they say stays there, and what is written reads back the same.
        const bool ancien = !Apres(kDateDistancesCutAway);
        if (ancien)
            c.MesurerCutAway();
        const bool cutAwayPose = c.PlacerCutAwaySelonChamps(ancien);
        if (pointsLus && c.f_courbe.get() == cubique)
            cubique->ReplacerPointsCustom(*pointsLus, poLu);
        // The cut-away lays its ends on its own edges, whatever side their corners name. An end
        // whose corner names another side, kept as read, was written with that corner: the next
        // reading laid it on that side first, and an old block, measuring C from there, moved C.
        // Such an end is written from where it lies. A cut-away that lays nothing (no sail under
        // the zone) leaves the ends where their values placed them, as any seam: an end moved
        // apart from the other end, measured on the outline point it went to, read back elsewhere.
        if (cutAwayPose && contour != nullptr) {
            for (int k = 0; k < 2; ++k) {
                int32_t avant = -1;
                int32_t apres = -1;
                contour->get_indiceCoinAvantEtApres(k == 0 ? c.f_ip1 : c.f_ip2, avant, apres);
                if (avant != (k == 0 ? c.f_indiceCoinAv1 : c.f_indiceCoinAv2))
                    lues[k].gardee = false;
            }
        }
        c.AdapterAuBordPlacerUVEtOnduler(cutAwayPose);
        // Ends found again on a zone whose corners changed keep the direction they were written
        // in. Not the ends of a spreader patch: it places end 1 from its upper point and end 2 from
        // its lower one at every reading, so a seam reversed here would turn back at the next. Nor
        // ends whose stored line crosses the outline nowhere: those stored ends name another
        // outline (a branch's seams are read on its sister's before the tree settles), and a
        // meshing guide turned by them there was measured back off its corner at the next save.
        if (coinsChanges && (coinsRetrouves || auxCroisements) && contour != nullptr && !spreader) {
            const t_vect2 corde =
                vect2_sub(c.f_courbe->get_point_controle(0), c.f_courbe->get_point_controle(2));
            const t_vect2 sens = vect2_sub(contour->Projeter_Point3d_Sur_PlanRef(debutStocke),
                                           contour->Projeter_Point3d_Sur_PlanRef(finStocke));
            if (vect2_dot(corde, sens) < 0.0f) {
                c.inverser();
                // The edge fit and the wave are laid along the curve from its start, and a reversed
                // cubic keeps its custom points: a profile fitted before the turn lay mirrored on
                // the curve, and the next reading, fitting it the way it was written, wrote
                // another. Laid again on the reversed curve, as every later reading lays them.
                c.AppliquerWaveParams(c.AdapterAuBordVoile());
            }
        }
        if (kTypesLatte.Contains(c.f_TypeCouture) || c.f_TypeCouture == t_TypeCouture::H_Slide ||
            c.f_TypeCouture == t_TypeCouture::H_BandeVisu)
            c.MAJLongueurLatte();
        // Ends found again on changed corners or on the stored ends' line stand where their values
        // did not place them: those are measured again. Ends on a zone whose corner count changed
        // but whose stored line crosses it nowhere were placed from their values as read, and are
        // kept so: the count can be that of the outline the tree settles to, which a branch meets
        // only after its seams are read (a strip cut off along a side is first read on its
        // sister's outline), and measured again there, an end on a corner of the strip, which
        // lies on two of its sides, was written with another corner than the first save's.
        if (!coinsRetrouves && !auxCroisements)
            c.GarderExtremitesLues(lues);
        else
            c.f_extremitesLues = {};
    }

    // The warning of an end whose corner fell off the zone's corner list, naming the zone, the
    // curve and the seam.
    void AvertirCoinsPerdus(const std::string& p_descriptionCouturePourMsgErreur) const {
        if (!avertissement[0] && !avertissement[1])
            return;
        std::string texte;
        if (avertissement[0])
            texte = kMsgAvertissementDebut;
        if (avertissement[1])
            texte += (texte.empty() ? "" : std::string(kSautDeLigne) + kSautDeLigne) + kMsgAvertissementFin;
        texte += std::string(kSautDeLigne) + kSautDeLigne +
                 "[Zone: " + (c.f_parent != nullptr ? c.f_parent->GetidentificateurZone() : std::string()) +
                 "]";
        if (!c.f_CurveID.empty())
            texte += std::string(kSautDeLigne) + "[CurveID: " + c.f_CurveID + "]";
        if (!p_descriptionCouturePourMsgErreur.empty())
            texte += std::string(kSautDeLigne) + "[" + p_descriptionCouturePourMsgErreur + "]";
        ShowMessage(texte);
    }
};

void t_couture::LireBloc(TStream& p_stream, const t_chaine8& p_version, bool p_useCornerIdsFromFile,
                         const std::string& p_descriptionCouturePourMsgErreur, int32_t& p_ErrorCode) {
    LectureBloc l(*this, p_stream, p_version);
    if (!l.Apres("30112001")) {
        ShowMessage(kMsgTropAncien);
        // No later code need meet a seam without a curve.
        f_courbe = std::make_unique<t_courbe_parabolik>(t_vect3{}, t_vect3{}, t_vect3{});
    } else {
        read_rows(p_stream, *this, BlocRows::Lattes(), l.stamp);
        l.LireModesEtCoins(p_useCornerIdsFromFile);
        l.LireEtPlacerExtremites();
        l.ReplacerAuxCroisementsStockes();
        l.SeparerExtremitesConfondues();
        l.LireEtPlacerPatchs();
        read_rows(p_stream, *this, BlocRows::Recouvrements(), l.stamp);
        l.LireCourbes();
        l.LireTypeEtReglages();
        read_rows(p_stream, *this, BlocRows::Fin(), l.stamp);
        l.AppliquerALaCourbe();
        l.VerifierCourbes();
        l.AvertirCoinsPerdus(p_descriptionCouturePourMsgErreur);
    }

    invaliderCouture();
    // The corners of an outline of one point would turn the corners as read into whichever corner
    // lies nearest that point, once the outline settles.
    f_coinsLusSurUnPoint = l.contourPonctuel;
    if (l.contourPonctuel)
        f_polyCoinsZonePrevPourReconstructionSelonContraintes.reset();
    else
        MemoriserCoinsZonePrec();
    NettoyerProprietesCoutureSelonType();
    p_ErrorCode = l.borne ? 1 : 0;
}

std::array<float, 5> t_couture::MesureDeLExtremite(const MesureExtremites& p_mesure, int p_extremite) {
    return {p_mesure.position[p_extremite], p_mesure.longueurCote[p_extremite],
            p_mesure.posFromDeb[p_extremite], p_mesure.posFromFin[p_extremite], p_mesure.angle[p_extremite]};
}

void t_couture::GarderExtremitesLues(const std::array<ExtremiteLue, 2>& p_lues) {
    // A seam without a zone has no ends to measure.
    if (Get_ContourParent() == nullptr)
        return;
    f_extremitesLues = p_lues;
    f_extremitesLuesAMesurer = true;
    f_extremitesLuesARemesurer = true;
}

void t_couture::MesurerExtremitesLues() {
    if (!f_extremitesLuesAMesurer)
        return;
    f_extremitesLuesAMesurer = false;
    const t_liste_vect3* pts = nullptr;
    const TStringList* noms = nullptr;
    GetListesPtsReference(pts, noms);
    const MesureExtremites m = MesurerExtremites(pts, noms, false);
    for (int k = 0; k < 2; ++k) {
        f_extremitesLues[k].mesure = MesureDeLExtremite(m, k);
        f_extremitesLues[k].pointInterieur = GetPointControleMilieu();
    }
}

void t_couture::RemesurerExtremitesLues() {
    if (!f_extremitesLuesARemesurer)
        return;
    f_extremitesLuesARemesurer = false;
    f_extremitesLuesAMesurer = true;
    MesurerExtremitesLues();
}

void t_couture::ReprendreExtremitesLues(const t_couture* p_remplacee) {
    f_extremitesLues = p_remplacee != nullptr ? p_remplacee->f_extremitesLues : decltype(f_extremitesLues){};
    f_extremitesLuesAMesurer = p_remplacee != nullptr && p_remplacee->f_extremitesLuesAMesurer;
    f_extremitesLuesARemesurer = p_remplacee != nullptr && p_remplacee->f_extremitesLuesARemesurer;
}

float t_couture::ValeurQuiReplaceLExtremite(int p_extremite, int32_t p_coin, float p_valeur) {
    t_contour_zone* contour = Get_ContourParent();
    t_dispoContraintes& d = f_dispoContraintes;
    // Ends that reading places from the other end, by a patch or from a spreader land where those
    // put them: their own value is not what places them.
    if (contour == nullptr || !f_courbe || d.AngleCstP1 || d.AngleCstP2 ||
        d.SpreaderPatchDefSpreaderID >= 0 || !std::isfinite(p_valeur))
        return p_valeur;
    const bool fin = p_extremite == 1;
    const uint8_t mode = fin ? d.modeP2 : d.modeP1;
    float& champ =
        mode == 1 || mode == 2 ? (fin ? d.longDevToP2 : d.longDevToP1) : (fin ? d.ratioP2 : d.ratioP1);
    const float avant = champ;
    const t_liste_vect3* pts = nullptr;
    const TStringList* noms = nullptr;
    GetListesPtsReference(pts, noms);
    const t_vect2 cible = f_courbe->get_point_controle(fin ? kPointControleFin : kPointControleDebut);
    // Where reading places the end from the value v.
    const auto poser = [&](float v, t_vect2& pv_point) {
        champ = v;
        bool borne = false;
        ExtremitePlacee e;
        const bool pose = PlacerExtremiteSelonDispo(*contour, fin, p_coin, pts, noms, true, borne, e);
        if (pose)
            pv_point = contour->Projeter_Point3d_Sur_PlanRef(e.point);
        return pose && !borne;
    };
    float trouvee = p_valeur;
    t_vect2 point{};
    if (poser(p_valeur, point) && point != cible) {
        // The side's direction in the plane per unit of value, from a step of a thousandth, then
        // steps along it to the end; at the rounding's scale the last steps go float by float.
        float pas = std::fmax(std::fabs(p_valeur), 1.0f) * 1e-3f;
        t_vect2 loin{};
        bool direction = poser(p_valeur + pas, loin);
        // Near the side's end corner, the step is taken back towards its start.
        if (!direction) {
            pas = -pas;
            direction = poser(p_valeur + pas, loin);
        }
        if (direction) {
            const t_vect2 t = vect2_sub(loin, point);
            const float tt = vect2_dot(t, t);
            float v = p_valeur;
            for (int i = 0; i < kEssaisValeurExtremite && tt > 0.0f; ++i) {
                const float ecart = vect2_dot(vect2_sub(cible, point), t) / tt * pas;
                float suivante = v + ecart;
                if (suivante == v)
                    suivante = std::nextafter(v, ecart > 0.0f ? HUGE_VALF : -HUGE_VALF);
                if (!std::isfinite(suivante) || !poser(suivante, point))
                    break;
                v = suivante;
                if (point == cible) {
                    trouvee = v;
                    break;
                }
            }
        }
    }
    champ = avant;
    return trouvee;
}

bool t_couture::ExtremiteCommeLue(int p_extremite, const MesureExtremites& p_mesure) const {
    const ExtremiteLue& lue = f_extremitesLues[p_extremite];
    const uint8_t mode = p_extremite == 0 ? f_dispoContraintes.modeP1 : f_dispoContraintes.modeP2;
    const std::array<float, 5> mesure = MesureDeLExtremite(p_mesure, p_extremite);
    // Compared bit for bit: a NaN measures as itself, and -0 is not 0.
    const auto memesBits = [](float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    };
    return lue.gardee && lue.mode == mode &&
           std::equal(mesure.begin(), mesure.end(), lue.mesure.begin(), memesBits);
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

void t_couture::ReprendreDefinitionsPatchLues(const std::array<bool, 2>& p_commeLues) {
    t_dispoContraintes& d = f_dispoContraintes;
    const t_vect2 interieur = GetPointControleMilieu();
    if (!p_commeLues[0] || !p_commeLues[1] ||
        std::bit_cast<uint64_t>(interieur) != std::bit_cast<uint64_t>(f_extremitesLues[0].pointInterieur))
        return;
    const auto reprendre = [](const std::optional<std::array<float, 3>>& p_lu, float& pv_angle1,
                              float& pv_distance, float& pv_angle2) {
        if (!p_lu)
            return;
        pv_angle1 = (*p_lu)[0];
        pv_distance = (*p_lu)[1];
        pv_angle2 = (*p_lu)[2];
    };
    if (d.modeP1 == kModePatchCoin)
        reprendre(f_extremitesLues[0].patch, d.PatchDefP1Angle1, d.PatchDefP1Distance, d.PatchDefP1Angle2);
    if (d.modeP2 == kModePatchCoin)
        reprendre(f_extremitesLues[1].patch, d.PatchDefP2Angle1, d.PatchDefP2Distance, d.PatchDefP2Angle2);
}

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
    write_rows(s, *this, BlocRows::Lattes(), v);

    // ---- rows 22 to 24 ----
    t_dispoContraintes& d = f_dispoContraintes;
    s.WriteUInt8(d.modeP1);
    if (apres("31022002"))
        s.WriteUInt8(d.modeP2);
    if (apres("31052002")) {
        s.WriteBoolean(d.AngleCstP1);
        s.WriteBoolean(d.AngleCstP2);
    }

    // ---- the ends measured where they lie; the ratios and corners refreshed from there, unless
    // an end still lies where reading placed it ----
    MesureExtremites m = MesurerExtremites(p_listePtsReferenceSource, p_listePtsReferenceIDSource);
    // A block that stores no distances of its cut-away gives reading them in the ends, which it
    // lays on the cut-away's sides by them: an end lying on another side (laid on the other end and
    // moved apart) goes with the cut-away's own corner and distance, even as read. Written as
    // measured there, its distance was taken for one along the cut-away's side; written as read, it
    // was first laid 1e-6 off the outline point the cut-away moved it to, where C, measured from
    // that chord and placed on the other, moved a little at every save.
    std::array<bool, 2> selonCutAway = {false, false};
    std::array<int32_t, 2> coinsCutAway = {-1, -1};
    std::array<float, 2> distancesCutAway = {0.0f, 0.0f};
    if (!apres(kDateDistancesCutAway))
        for (int k = 0; k < 2; ++k)
            selonCutAway[k] = ExtremiteHorsDuCoteCutAway(k, coinsCutAway[k], distancesCutAway[k]);
    std::array<bool, 2> commeLues = {!selonCutAway[0] && ExtremiteCommeLue(0, m),
                                     !selonCutAway[1] && ExtremiteCommeLue(1, m)};
    // Read on an outline of one point, an end's stored point is written again once the outline
    // settled to the corner count stored with it: placed from its values, an end that lay on its
    // corner when written comes back just off it, and written from there, the stored point moved
    // at the first save and reopen. A count of none (0 or below) is not written again: the next
    // reading, meeting the branch first as one point, keeps corners as read only with a count,
    // and without one brought a corner onto that point's list, where the seam was then laid from
    // another corner of the settled outline.
    const auto pointLu = [&](int k) {
        const ExtremiteLue& lue = f_extremitesLues[size_t(k)];
        return commeLues[size_t(k)] && lue.coinsLus > 0 && (lue.pointLu || lue.coinsLus == Nc);
    };
    const auto avecLesPointsLus = [&] { return pointLu(0) && pointLu(1); };
    // Ends written as they were read go with the corner count they were read with (rows 28 and
    // 29), others with the outline's own: an end whose corner as read does not fit the count it
    // would go with is measured where it lies, since the next reading refuses a corner past the
    // count. Read on an outline of one point, a corner kept as read can be past the count of the
    // outline the tree settled to.
    if (apres("20092022"))
        for (int passe = 0; passe < 2; ++passe) {
            const int32_t compte = avecLesPointsLus() ? f_extremitesLues[0].coinsLus : Nc;
            for (int k = 0; k < 2; ++k)
                if (commeLues[k] && compte > 0 && f_extremitesLues[k].coin >= compte)
                    commeLues[k] = false;
        }
    if ((!commeLues[0] || !commeLues[1]) && Polygone3dVide()) {
        for (int k = 0; k < 2; ++k)
            if (!commeLues[k])
                MesurerPositionSansPolyligne(k, m);
    }
    if (commeLues[0])
        f_indiceCoinAv1 = f_extremitesLues[0].coin;
    if (commeLues[1])
        f_indiceCoinAv2 = f_extremitesLues[1].coin;
    const std::array<int32_t, 2> coinsEcrits = {selonCutAway[0] ? coinsCutAway[0] : f_indiceCoinAv1,
                                                selonCutAway[1] ? coinsCutAway[1] : f_indiceCoinAv2};
    for (int k = 0; k < 2; ++k) {
        float& ratio = k == 0 ? d.ratioP1 : d.ratioP2;
        float nouveau = ratio;
        if (commeLues[k])
            nouveau = f_extremitesLues[k].valeur;
        if (commeLues[k] || RatioSelonPosition(k, m, nouveau))
            ratio = nouveau;
    }
    // An end measured where it lies is written with the value whose placement lands on it again.
    // Far from the plane's origin its coordinates hold only millimetres (a sail outline some
    // hundred kilometres long), and an end laid off its value (by a furling strip, or where the
    // stored ends' line crosses the outline) and placed from the value measured there came back
    // a millimetre along its side, with its curve: the next save differed from the first.
    std::array<float, 2> distances = {0.0f, 0.0f};
    for (int k = 0; k < 2; ++k) {
        const uint8_t mode = k == 0 ? d.modeP1 : d.modeP2;
        if (mode == 1 || mode == 2)
            distances[k] = commeLues[k] ? f_extremitesLues[k].valeur
                           : selonCutAway[k]
                               ? distancesCutAway[k]
                               : seam_end_measured_distance(mode, m.longueurCote[k], m.position[k],
                                                            m.posFromDeb[k], m.posFromFin[k]);
        if (commeLues[k] || selonCutAway[k] || mode == kModePatchCoin || mode > kModeDernierValide)
            continue;
        float& valeur = mode == 1 || mode == 2 ? distances[k] : k == 0 ? d.ratioP1 : d.ratioP2;
        valeur = ValeurQuiReplaceLExtremite(k, coinsEcrits[k], valeur);
    }

    // ---- rows 25 to 29 ----
    s.WriteInt32(coinsEcrits[0]);
    s.WriteInt32(coinsEcrits[1]);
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
        for (int k = 0; k < 2; ++k) {
            EcrireVect3(s, pointLu(k) ? f_extremitesLues[k].point : k == 0 ? f_pointDeb : f_pointFin);
        }
        // Ends written as they were read go with the corner count they were read with: the count
        // tells the next reading whether the corners moved under those ends, and the outline can
        // settle to another count after reading without moving them.
        s.WriteInt32(avecLesPointsLus() ? f_extremitesLues[0].coinsLus : Nc);
    }

    // ---- rows 30 to 33 ----
    for (int k = 0; k < 2; ++k) {
        const uint8_t mode = k == 0 ? d.modeP1 : d.modeP2;
        if (mode == 1 || mode == 2)
            s.WriteSingle(distances[k]);
        else if (mode <= kModeDernierValide)
            s.WriteSingle(k == 0 ? d.ratioP1 : d.ratioP2);
        if (k == 0 ? d.AngleCstP1 : d.AngleCstP2)
            s.WriteSingle(commeLues[k] ? f_extremitesLues[k].angle : m.angle[k]);
    }

    // ---- rows 34 to 48 ----
    // A corner patch end's definitions are measured again at every rebuild. On a seam along the
    // side its patch turns round, the patch's line runs along the outline, and where it leaves it
    // is rounding's alone: measured there, the definitions built the end on the other one at the
    // next reading, and the curve's inner point went to its other end. While the seam lies as
    // reading left it, the definitions as read are written.
    ReprendreDefinitionsPatchLues(commeLues);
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
    write_rows(s, *this, BlocRows::Recouvrements(), v);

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
        // An empty reef eyelet list stands for none, as the reader leaves it.
        if (apres("20012020"))
            CheckListeReefEyeletProp(false);
        write_rows(s, *this, BlocRows::Reglages(), v);
    }
    if (apres("23062003"))
        s.WriteInt32(f_type_couture_patch_interne);

    // ---- rows 90 to 101 ----
    write_rows(s, *this, BlocRows::Fin(), v);
}

} // namespace tv
