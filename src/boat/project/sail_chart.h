// The sail crossover chart: zones over true wind angle (x, TWA) and true wind speed (y, TWS),
// each an outline drawn through control points, with its name, group, colours and label offset.
// Stored as a binary stream (.sc files and inside project files) and as an XML file.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TStream;

// Samples of a spline outline, and of each spline segment between break points.
constexpr int32_t kSailChartOutlineSamples = 200;

class t_ZoneSailChart {
public:
    t_ZoneSailChart();
    // copie
    static std::unique_ptr<t_ZoneSailChart> copie(const t_ZoneSailChart& p_source);

    void RAZ();
    void invalider() { f_PolyContourOk = false; }
    // The outline, computed first when out of date.
    const t_polygone_2d& GetPolyContourOrtho();
    // Never computed: stays empty.
    const t_polygone_2d& GetPolyContourPolaire();
    void CopierValeursFrom(const t_ZoneSailChart& p_source);

    // The binary form, gated by the chart's stamp. The reader checks every count against the
    // bytes left and raises EReadError on a short or damaged stream.
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_stamp) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_stamp);

    // The kind of control point i: 0 smooth, anything else a break; a point without a kind is smooth.
    int32_t KindOf(int32_t p_index) const;

    // In memory the last control point repeats the first.
    t_polygone_2d f_PtsControleContour;
    t_liste_indice f_TypePtsControleContour;
    t_polygone_2d f_PolyContourOrtho;
    t_polygone_2d f_PolyContourPolaire;
    bool f_PolyContourOk = false;
    std::string f_nomZone;
    std::string f_groupZone;
    // 1 an open zone, anything else a closed one.
    int32_t f_typeZone = 0;
    t_vect2 f_OffsetText{};
    t_coulRGB f_couleurZone{};
    t_coulRGB f_couleurTexteZone{255, 255, 255};
    int32_t f_styleCourbe = 0;
    std::string f_createdBy;
    std::string f_dateCreated;
    bool f_visible = true;

private:
    void CalculerContour();
};

class t_SailChart {
public:
    t_SailChart() = default;
    t_SailChart(const t_SailChart&) = delete;
    t_SailChart& operator=(const t_SailChart&) = delete;
    // copie
    static std::unique_ptr<t_SailChart> copie(const t_SailChart& p_source);

    // Empties the chart, appends a copy of each source zone (an empty place stays empty) and
    // copies the selection and the coordinate mode; null only empties. A chart copied from
    // itself stays as it is.
    void CopierValeursFrom(const t_SailChart* p_source);

    int32_t GetCount() const { return f_zones.GetCount(); }
    // Null when the index is out of range.
    t_ZoneSailChart* get_element(int32_t p_index) const;
    int32_t ajouter(std::unique_ptr<t_ZoneSailChart> p_zone);
    // Frees the zone; an index out of range is ignored.
    void supprimer(int32_t p_index);
    // Frees every zone; no zone selected.
    void vider();
    // Hands every zone to the caller without freeing it; no zone selected.
    std::vector<std::unique_ptr<t_ZoneSailChart>> viderSansDetruire();

    // The stamp, the zones and the gated chart fields. The reader gives the stamp back and
    // replaces the chart's content only once the whole chart has been read (EReadError else); a
    // selected zone that names none of the zones read becomes -1 (none).
    void EcrireChartSurStream(TStream& p_stream, const t_chaine8& p_stamp) const;
    void LoadChartFromStream(TStream& p_stream, t_chaine8& p_stamp);

    // The XML form, written whole through a temporary file. A file that cannot be read or
    // parsed raises an Exception naming it and leaves the chart as it was.
    void SaveToXMLFile(const std::string& p_fileName) const;
    void LoadFromXMLFile(const std::string& p_fileName);

    int32_t f_selectedZone = -1;
    int32_t f_defaultCoordinatesMode = 0;

private:
    // A place may be empty (a null zone), which the writers pass over.
    TOwnedList<t_ZoneSailChart, OutOfRange::Ignore> f_zones;
};

} // namespace tv
