#include "zones/couture3dl.h"

#include "platform/contracts.h"
#include "platform/stream.h"
#include "seams/couture.h"

#include <string>
#include <vector>

namespace tv {

namespace {

// A pair holds at least its count; its seam blocks hold nothing for the oldest stamps.
constexpr int64_t kMinOctetsPaire = 4;

// A bounding seam as pairs store it: a plain seam, its corners from the file, no anchoring beyond
// the outline. Whether an end had to be brought onto its side does not matter to a pair.
std::unique_ptr<t_couture> lire_couture(ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version,
                                        bool p_ContourNonFlatZone) {
    int32_t erreur = 0;
    return t_couture::loadCouturefromStream(p_parent, p_stream, p_version, p_ContourNonFlatZone, erreur,
                                            false, 0, true, true, std::string());
}

} // namespace

t_couture3DL::t_couture3DL(std::unique_ptr<t_couture> p_couture1, std::unique_ptr<t_couture> p_couture2,
                           int32_t p_NbCouturesEntre)
    : f_couture1(std::move(p_couture1)), f_couture2(std::move(p_couture2)),
      f_NbCouturesEntre(p_NbCouturesEntre) {
    TV_EXPECTS(f_couture1 != nullptr && f_couture2 != nullptr);
}

t_couture3DL::~t_couture3DL() = default;

std::unique_ptr<t_couture3DL> t_couture3DL::loadfromStream(ISeamZone* p_parent, TStream& p_stream,
                                                           const t_chaine8& p_version,
                                                           bool p_ContourNonFlatZone) {
    auto couture1 = lire_couture(p_parent, p_stream, p_version, p_ContourNonFlatZone);
    auto couture2 = lire_couture(p_parent, p_stream, p_version, p_ContourNonFlatZone);
    // The count sets how many seams the zone lays between the two.
    const int32_t nbCouturesEntre = p_stream.ReadBounded<int32_t>(0, kMaxCouturesEntre3DL);
    return std::unique_ptr<t_couture3DL>(
        new t_couture3DL(std::move(couture1), std::move(couture2), nbCouturesEntre));
}

void t_couture3DL::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) {
    f_couture1->ecrire_sur_stream(p_stream, p_version, nullptr, nullptr);
    f_couture2->ecrire_sur_stream(p_stream, p_version, nullptr, nullptr);
    p_stream.WriteInt32(f_NbCouturesEntre);
}

void t_couture3DL::reconstruire(t_contour_zone* p_zone) {
    f_couture1->reconstruireCouture(p_zone);
    f_couture2->reconstruireCouture(p_zone);
}

void t_liste_coutures3DL::reconstruire(t_contour_zone* p_zone) {
    for (int32_t i = 0; i < GetCount(); ++i)
        get_element(i)->reconstruire(p_zone);
}

void t_liste_coutures3DL::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) {
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        get_element(i)->ecrire_sur_stream(p_stream, p_version);
}

void t_liste_coutures3DL::loadfromStream(ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version,
                                         bool p_ContourNonFlatZone) {
    const int32_t n = p_stream.ReadCount(kMinOctetsPaire);
    std::vector<std::unique_ptr<t_couture3DL>> paires;
    paires.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        paires.push_back(t_couture3DL::loadfromStream(p_parent, p_stream, p_version, p_ContourNonFlatZone));
    vider();
    for (auto& paire : paires)
        Add(std::move(paire));
}

} // namespace tv
