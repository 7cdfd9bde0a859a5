// The yarn density (DPI) tools of a string-sail zone: parabolic control lines of the zone's
// reference plane with a tolerance, a title and room for measured lines and named results. The
// zone keeps its tools and stores them in its record; nothing here measures, so the result fields
// stay as a new tool has them.
#pragma once

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;

class t_toolDPICounter {
public:
    // A parabolic control line from (-1, 0) to (1, 0) bulging towards (0, 1), an angular
    // tolerance of 8 and the title "Tool name...". The form flag is kept for callers that pass
    // it; it changes nothing.
    explicit t_toolDPICounter(bool p_withForm = false);
    t_toolDPICounter(const t_toolDPICounter&) = delete;
    t_toolDPICounter& operator=(const t_toolDPICounter&) = delete;
    ~t_toolDPICounter();

    // One tool record: the control points (start, end, then depth, so that the depth is set
    // between the ends it depends on), tolerance, flag and title, and the automatic-update method
    // in later stamps. A stream that ends inside the record raises EReadError.
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;

    t_courbe& GetcourbeControl() const { return *f_courbeControl; }
    float GettoleranceAngulaireOuSeuilDistance() const { return f_toleranceAngulaireOuSeuilDistance; }
    void SettoleranceAngulaireOuSeuilDistance(float p_value) {
        f_toleranceAngulaireOuSeuilDistance = p_value;
    }
    bool GetuseToleranceAngulaire() const { return f_useToleranceAngulaire; }
    void SetuseToleranceAngulaire(bool p_value) { f_useToleranceAngulaire = p_value; }
    const std::string& Gettitle() const { return f_title; }
    void Settitle(const std::string& p_value) { f_title = p_value; }
    t_polygone_3d& Getpolygone_3d() const { return *f_polygone_3d; }
    float GetToolLength() const { return f_toolLength; }
    void SetToolLength(float p_value) { f_toolLength = p_value; }
    bool GetcalculatedValuesOk() const { return f_calculatedValuesOk; }
    void SetcalculatedValuesOk(bool p_value) { f_calculatedValuesOk = p_value; }
    int32_t GetautoUpdateCalculationMethod() const { return f_autoUpdateCalculationMethod; }
    void SetautoUpdateCalculationMethod(int32_t p_value) { f_autoUpdateCalculationMethod = p_value; }
    t_liste_polygone_2d& GetlistePolysMesures() const { return *f_listePolysMesures; }
    TStringList& GetlisteResultNames() const { return *f_listeResultNames; }
    t_liste_reels& GetlisteResultValues() const { return *f_listeResultValues; }
    t_liste_indice& GetlisteResultValueTypes() const { return *f_listeResultValueTypes; }

private:
    // Control point 0 the start, 2 the end, 1 the depth and the position of the top.
    std::unique_ptr<t_courbe> f_courbeControl;
    // An angle when f_useToleranceAngulaire, else a distance.
    float f_toleranceAngulaireOuSeuilDistance = 8.0f;
    bool f_useToleranceAngulaire = true;
    std::string f_title = "Tool name...";
    std::unique_ptr<t_polygone_3d> f_polygone_3d;
    float f_toolLength = 0.0f;
    bool f_calculatedValuesOk = false;
    // -1: never.
    int32_t f_autoUpdateCalculationMethod = -1;
    std::unique_ptr<t_liste_polygone_2d> f_listePolysMesures;
    std::unique_ptr<TStringList> f_listeResultNames;
    std::unique_ptr<t_liste_reels> f_listeResultValues;
    std::unique_ptr<t_liste_indice> f_listeResultValueTypes;
    // The depth point as read, and the point the curve gave for it once set: the curve keeps the
    // depth as its own values, and the point computed back from them differs from the stored one
    // in the last bits. While the curve still gives the same point, the stored one is written.
    bool f_depthKept = false;
    t_vect2 f_depthRead{};
    t_vect2 f_depthPlaced{};
};

// The tools of a zone, owned, in order.
class t_listeTools : public TOwnedList<t_toolDPICounter> {
public:
    int32_t Ajouter(std::unique_ptr<t_toolDPICounter> p_tool) { return Add(std::move(p_tool)); }
    // Tool i, still the list's; EListError outside the list.
    t_toolDPICounter* get_element(int32_t p_indice) const { return Items(p_indice); }
    // Frees tool i (an empty slot too) and removes it; EListError outside the list.
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }

    // Empties the list whatever the stamp, then reads the count and the tools of a stamp later
    // than 30052012. A negative count, a count beyond the bytes that remain or a stream that ends
    // inside a tool raises EReadError and leaves the list empty.
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    // Nothing at a stamp of 30052012 or earlier; else the count and every tool.
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
};

} // namespace tv
