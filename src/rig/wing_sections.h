// The drawn sections of a wing mast: at each level (a height along the spar) one outline per part,
// each part hung on a named connection point of another part, and the list that holds them with
// the level heights.
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// The most parts a wing is built with: a mast part and the profile parts hung on it, of which the
// wings drawn hold two to four. Each part is a surface of its own over the whole spar, so a part
// index read as a large number would build that many empty surfaces.
inline constexpr int32_t kWingMaxParts = 8;

// One drawn outline of one part at one level.
class t_WingSection {
public:
    // Empty lists, then RAZ.
    t_WingSection();
    // copie: a new section with every field of the source.
    t_WingSection(const t_WingSection& p_source);
    t_WingSection& operator=(const t_WingSection&) = delete;
    ~t_WingSection() = default;

    // Empty outline, connections and 3D points; empty texts; offsets and computed points zero;
    // level, part and both referenced parts -1; mode and angles 0.
    void RAZ();
    // Every field of the source, the lists by value.
    void TransfererFrom(const t_WingSection& p_source);
    // The connection point of that name, letter case ignored, first match; (0, 0) when none.
    t_vect2 FindConnection(const std::string& p_connectionName) const;
    // The same name among the connections that have a computed 3D point; (0, 0, 0) when none.
    t_vect3 FindConnection3D(const std::string& p_connectionName) const;
    // The outline, offset, connections, computed points and 3D points times the factor.
    void Scale(float p_facteur);
    // The label marks a mast part (it begins with "mast", letter case ignored).
    bool IsMastPart() const;

    t_polygone_2d f_PolySection;
    std::string f_RefSection;
    t_vect2 f_Offset{0, 0};
    t_polygone_2d f_listeConnexions;
    TStringList f_listeConnexionsNames;
    float f_inclinaison = 0;
    int32_t f_idLevel = -1;
    int32_t f_idPart = -1;
    int32_t f_ConnectedToPart = -1;
    std::string f_ConnectedToConnexion;
    // 1: turned toward a named connection of another part; any other value: turned by angle.
    int32_t f_OrientationMode = 0;
    float f_OrientationAngle = 0;
    int32_t f_OrientationPart = -1;
    std::string f_OrientationConnexion;
    t_vect2 f_ConnectedToConnexionCalculated{0, 0};
    t_vect3 f_ConnectedToConnexion3DCalculated{0, 0, 0};
    t_vect2 f_OrientationConnexionCalculated{0, 0};
    t_polygone_3d f_listeConnexions3DCalculated;
};

// The sections of a wing, owned, and the height of each level.
class t_WingSectionList {
public:
    t_WingSectionList() = default;
    // Copies of the source's heights and sections.
    t_WingSectionList(const t_WingSectionList& p_source);
    t_WingSectionList& operator=(const t_WingSectionList&) = delete;
    ~t_WingSectionList() = default;

    int32_t GetCount() const { return static_cast<int32_t>(f_sections.size()); }
    // Appends; the list takes the section.
    int32_t ajouterSection(std::unique_ptr<t_WingSection> p_WingSection);
    t_WingSection* get_element(int32_t p_indice) const;
    // Frees and removes one section; nothing for an index outside the list.
    void supprimerSection(int32_t p_idSection);
    // Frees every section (last first), and the heights when asked.
    void Vider(bool p_viderAussiLevelHeights);
    // Removes every section without freeing it (they go back to the caller) and empties the heights.
    std::vector<std::unique_ptr<t_WingSection>> ViderSansDetruire();
    // The source's heights, then copies of its sections in place of these.
    void TransfererFrom(const t_WingSectionList& p_source);

    // The largest part index plus one, at most kWingMaxParts; 0 when empty. Sections of a larger
    // part index are kept and written, but no part is built of them.
    int32_t FindNbPart() const;
    // The first section at that level and part (-1 matches any); nil when none.
    t_WingSection* FindWingSection(int32_t p_level, int32_t p_part) const;
    // The section p_section hangs on at its level; nil when it hangs on none.
    t_WingSection* FindSectionRef(const t_WingSection& p_section) const;
    // The 3D point of the connection p_section hangs on; p_defaultValue when it hangs on none.
    t_vect3 FindConnection3DFromRef(const t_WingSection& p_section, t_vect3 p_defaultValue) const;
    // The levels just below and just above a height: equal to it when it lies on a level, both
    // the top (bottom) level above (below) every level, both -1 without levels.
    void FindSectionLevelsAtHeight(float p_x, int32_t& pv_idSectionAv, int32_t& pv_idSectionAp) const;
    // Heights and sections times the factor.
    void Scale(float p_facteur);

    t_liste_reels f_LevelHeights;

private:
    std::vector<std::unique_ptr<t_WingSection>> f_sections;
};

} // namespace tv
