#include "rig/wing_sections.h"

#include "foundation/vect_math.h"
#include "platform/codecs.h"

#include <algorithm>

namespace tv {

namespace {

void scale_wing_points(t_liste_vect2& pv_points, float p_facteur) {
    auto points = pv_points.Edit();
    for (t_vect2& point : points.Points())
        point = vect2_scale(point, p_facteur);
}

} // namespace

t_WingSection::t_WingSection() {
    RAZ();
}

t_WingSection::t_WingSection(const t_WingSection& p_source) {
    TransfererFrom(p_source);
}

void t_WingSection::RAZ() {
    f_PolySection.vider();
    f_listeConnexions.vider();
    f_listeConnexionsNames.Clear();
    f_listeConnexions3DCalculated.vider();
    f_RefSection.clear();
    f_ConnectedToConnexion.clear();
    f_OrientationConnexion.clear();
    f_Offset = {0, 0};
    f_inclinaison = 0;
    f_idLevel = -1;
    f_idPart = -1;
    f_ConnectedToPart = -1;
    f_OrientationPart = -1;
    f_OrientationMode = 0;
    f_OrientationAngle = 0;
    f_ConnectedToConnexionCalculated = {0, 0};
    f_ConnectedToConnexion3DCalculated = {0, 0, 0};
    f_OrientationConnexionCalculated = {0, 0};
}

void t_WingSection::TransfererFrom(const t_WingSection& p_source) {
    if (&p_source == this)
        return;
    f_PolySection.transfererFrom(p_source.f_PolySection);
    f_RefSection = p_source.f_RefSection;
    f_Offset = p_source.f_Offset;
    f_listeConnexions.transfererFrom(p_source.f_listeConnexions);
    f_listeConnexionsNames = p_source.f_listeConnexionsNames;
    f_inclinaison = p_source.f_inclinaison;
    f_idLevel = p_source.f_idLevel;
    f_idPart = p_source.f_idPart;
    f_ConnectedToPart = p_source.f_ConnectedToPart;
    f_ConnectedToConnexion = p_source.f_ConnectedToConnexion;
    f_OrientationMode = p_source.f_OrientationMode;
    f_OrientationAngle = p_source.f_OrientationAngle;
    f_OrientationPart = p_source.f_OrientationPart;
    f_OrientationConnexion = p_source.f_OrientationConnexion;
    f_ConnectedToConnexionCalculated = p_source.f_ConnectedToConnexionCalculated;
    f_ConnectedToConnexion3DCalculated = p_source.f_ConnectedToConnexion3DCalculated;
    f_OrientationConnexionCalculated = p_source.f_OrientationConnexionCalculated;
    f_listeConnexions3DCalculated.transfererFrom(p_source.f_listeConnexions3DCalculated);
}

t_vect2 t_WingSection::FindConnection(const std::string& p_connectionName) const {
    const int32_t n = std::min(f_listeConnexionsNames.GetCount(), f_listeConnexions.GetCount());
    for (int32_t i = 0; i < n; ++i)
        if (compare_text_ignore_case(f_listeConnexionsNames[i], p_connectionName) == 0)
            return f_listeConnexions.Items(i);
    return {0, 0};
}

t_vect3 t_WingSection::FindConnection3D(const std::string& p_connectionName) const {
    const int32_t n = std::min(f_listeConnexionsNames.GetCount(), f_listeConnexions3DCalculated.GetCount());
    for (int32_t i = 0; i < n; ++i)
        if (compare_text_ignore_case(f_listeConnexionsNames[i], p_connectionName) == 0)
            return f_listeConnexions3DCalculated.Items(i);
    return {0, 0, 0};
}

void t_WingSection::Scale(float p_facteur) {
    scale_wing_points(f_PolySection, p_facteur);
    f_Offset = vect2_scale(f_Offset, p_facteur);
    scale_wing_points(f_listeConnexions, p_facteur);
    f_ConnectedToConnexionCalculated = vect2_scale(f_ConnectedToConnexionCalculated, p_facteur);
    f_ConnectedToConnexion3DCalculated = vect3_scale(f_ConnectedToConnexion3DCalculated, p_facteur);
    f_OrientationConnexionCalculated = vect2_scale(f_OrientationConnexionCalculated, p_facteur);
    {
        auto points = f_listeConnexions3DCalculated.Edit();
        for (t_vect3& point : points.Points())
            point = vect3_scale(point, p_facteur);
    }
}

bool t_WingSection::IsMastPart() const {
    return f_RefSection.size() >= 4 && compare_text_ignore_case(f_RefSection.substr(0, 4), "mast") == 0;
}

// ---- t_WingSectionList ----------------------------------------------------------------------------

t_WingSectionList::t_WingSectionList(const t_WingSectionList& p_source) {
    TransfererFrom(p_source);
}

int32_t t_WingSectionList::ajouterSection(std::unique_ptr<t_WingSection> p_WingSection) {
    f_sections.push_back(std::move(p_WingSection));
    return GetCount() - 1;
}

t_WingSection* t_WingSectionList::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_sections[static_cast<size_t>(p_indice)].get();
}

void t_WingSectionList::supprimerSection(int32_t p_idSection) {
    if (p_idSection >= 0 && p_idSection < GetCount())
        f_sections.erase(f_sections.begin() + p_idSection);
}

void t_WingSectionList::Vider(bool p_viderAussiLevelHeights) {
    while (!f_sections.empty())
        f_sections.pop_back();
    if (p_viderAussiLevelHeights)
        f_LevelHeights.vider();
}

std::vector<std::unique_ptr<t_WingSection>> t_WingSectionList::ViderSansDetruire() {
    std::vector<std::unique_ptr<t_WingSection>> sections = std::move(f_sections);
    f_sections.clear();
    f_LevelHeights.vider();
    return sections;
}

void t_WingSectionList::TransfererFrom(const t_WingSectionList& p_source) {
    if (&p_source == this)
        return;
    f_LevelHeights.transfererFrom(p_source.f_LevelHeights);
    Vider(false);
    for (const auto& section : p_source.f_sections)
        f_sections.push_back(section ? std::make_unique<t_WingSection>(*section) : nullptr);
}

int32_t t_WingSectionList::FindNbPart() const {
    int32_t plusGrand = -1;
    for (const auto& section : f_sections)
        if (section)
            plusGrand = std::max(plusGrand, section->f_idPart);
    return std::min(plusGrand + 1, kWingMaxParts);
}

t_WingSection* t_WingSectionList::FindWingSection(int32_t p_level, int32_t p_part) const {
    for (const auto& section : f_sections)
        if (section && (p_level == -1 || section->f_idLevel == p_level) &&
            (p_part == -1 || section->f_idPart == p_part))
            return section.get();
    return nullptr;
}

t_WingSection* t_WingSectionList::FindSectionRef(const t_WingSection& p_section) const {
    if (p_section.f_ConnectedToPart < 0 || p_section.f_ConnectedToConnexion.empty())
        return nullptr;
    return FindWingSection(p_section.f_idLevel, p_section.f_ConnectedToPart);
}

t_vect3 t_WingSectionList::FindConnection3DFromRef(const t_WingSection& p_section,
                                                   t_vect3 p_defaultValue) const {
    const t_WingSection* reference = FindSectionRef(p_section);
    if (reference == nullptr)
        return p_defaultValue;
    return reference->FindConnection3D(p_section.f_ConnectedToConnexion);
}

void t_WingSectionList::FindSectionLevelsAtHeight(float p_x, int32_t& pv_idSectionAv,
                                                  int32_t& pv_idSectionAp) const {
    pv_idSectionAv = -1;
    pv_idSectionAp = -1;
    for (int32_t i = 0; i < f_LevelHeights.GetCount(); ++i) {
        const float h = f_LevelHeights.GET_valeur(i);
        if (h >= p_x && (pv_idSectionAp < 0 || h < f_LevelHeights.GET_valeur(pv_idSectionAp)))
            pv_idSectionAp = i;
        if (h <= p_x && (pv_idSectionAv < 0 || h > f_LevelHeights.GET_valeur(pv_idSectionAv)))
            pv_idSectionAv = i;
    }
    if (pv_idSectionAp < 0)
        pv_idSectionAp = pv_idSectionAv;
    if (pv_idSectionAv < 0)
        pv_idSectionAv = pv_idSectionAp;
}

void t_WingSectionList::Scale(float p_facteur) {
    for (int32_t i = 0; i < f_LevelHeights.GetCount(); ++i)
        f_LevelHeights.SET_valeur(i, f_LevelHeights.GET_valeur(i) * p_facteur);
    for (const auto& section : f_sections)
        if (section)
            section->Scale(p_facteur);
}

} // namespace tv
