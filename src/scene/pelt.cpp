/*
 * Parses the parameter lines common to the element kinds into a t_pElt. The caller names the
 * parameter, and the switch picks a reader that takes its values from the front of the line's
 * view, so each read goes on where the one before stopped and the order of the reads is the order
 * of the values in the text. Displacements and cut faces are appended to those already held, so
 * several lines add up. A false result hands the line on to the subclass.
 */
#include "scene/pelt.h"

#include "foundation/tokenisers.h"
#include "platform/text_utils.h"

#include <cstddef>
#include <limits>
#include <string>
#include <utility>

namespace tv {

namespace {

// An integer of a group that must lie within [p_min, p_max]: one outside takes the default, as a
// value that does not parse does.
int32_t read_group_int_in(std::string_view& line, int32_t p_min, int32_t p_max) {
    // The fallback 0 is a good value only because both callers use ranges that start at 0. Nothing
    // is clamped: with a range of 0 to 1000, 1001 gives 0, not 1000.
    const int32_t value = read_line_int_opt(line, false, 0, false);
    return value >= p_min && value <= p_max ? value : 0;
}

// Only the lower bound can reject here, the upper one being the largest int32_t. An index of -3
// becomes node 0; the group is kept.
int32_t read_node_index(std::string_view& line) {
    return read_group_int_in(line, 0, std::numeric_limits<int32_t>::max());
}

// One group of a repeated group list: cut at its '(' and read the values one after the other.
t_deplaPoint read_displacement_group(std::string_view& line) {
    skip_to_open_bracket(line);
    t_deplaPoint group;
    group.indice = read_node_index(line);
    group.decX = read_line_float(line, false, 0.0f);
    group.decY = read_line_float(line, false, 0.0f);
    group.decZ = read_line_float(line, false, 0.0f);
    return group;
}

t_panCoupe read_cut_face_group(std::string_view& line) {
    skip_to_open_bracket(line);
    t_panCoupe group;
    group.indiceNoeud = read_node_index(line);
    group.Dx = read_line_float(line, false, 0.0f);
    group.Dy = read_line_float(line, false, 0.0f);
    group.Dz = read_line_float(line, false, 0.0f);
    group.rayon = read_line_float(line, false, 0.0f);
    group.nb_Pans = read_group_int_in(line, 0, kMaxPansCoupes);
    return group;
}

// Keeps the low eight bits rather than clamping: 255 stays 255, 256 becomes 0 and 300 becomes 44.
uint8_t to_byte(int32_t value) {
    return static_cast<uint8_t>(value);
}

void read_colour(t_pElt& p, std::string_view& line) {
    skip_to_open_bracket(line);
    p.teinte.R = to_byte(read_line_int_opt(line, false, 0, false));
    p.teinte.G = to_byte(read_line_int_opt(line, false, 0, false));
    p.teinte.B = to_byte(read_line_int_opt(line, false, 0, false));
    // Alpha and the specular values fall back to the defaults of t_pElt, whereas the three tint
    // components fall back to 0.
    p.alpha = to_byte(read_line_int_opt(line, false, 255, false));
    p.coulSpec[0] = read_line_float(line, false, 0.95f);
    p.coulSpec[1] = read_line_float(line, false, 0.95f);
    p.coulSpec[2] = read_line_float(line, false, 0.95f);
    p.coulSpec[3] = read_line_float(line, false, 0.99f);
}

void read_code(t_pElt& p, std::string_view& line) {
    // One line sets at most one flag; an unknown word changes nothing, and the caller still
    // reports the line as handled.
    const std::string token = read_line_token(line, true, true, true);
    if (token == "DEVELOPPEMENT")
        p.Developpement = true;
    else if (token == "INTERSECTIONS")
        p.intersections = true;
    else if (token == "ECRIRE3DP")
        p.Ecrire3DP = true;
    else if (token == "SYMETRIQUE")
        p.Symetrique = true;
}

void read_job_information(t_infos_dossier& infos, std::string_view& line) {
    skip_to_open_bracket(line);
    infos.id = read_list_text(line);
    infos.id_OF = read_list_text(line);
    infos.id_client = read_list_text(line);
    infos.description_client = read_list_text(line);
    infos.date = read_list_text(line);
    infos.notes = read_list_text(line);
}

} // namespace

void t_pElt::DES_InitFromLigneDescription(std::string_view /*p_ligne*/) {}

void t_pElt::SetExcludedFromTrimmingPreProcess(bool /*p_value*/) {}

bool t_pElt::GetExcludedFromTrimmingPreProcess() const {
    return false;
}

bool t_pElt::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                               bool& pv_continuation) {
    switch (p_param) {
    case t_parametre::pa_position:
        posi = read_des_vect3(pv_ligne);
        return true;
    case t_parametre::pa_angles:
        angles = read_des_angles(pv_ligne);
        return true;
    case t_parametre::pa_distorsion:
        distorsion = read_des_vect3(pv_ligne);
        return true;
    case t_parametre::pa_couleur:
        read_colour(*this, pv_ligne);
        return true;
    // Both parameters write the same field, so the last one that is not blank wins.
    case t_parametre::pa_nom:
    case t_parametre::pa_ref: {
        // The element lines never write a blank name, so a blank one read leaves the name the
        // parameters hold: kept, it would come back as that name at the next reading.
        std::string lu = read_des_text(pv_ligne, false);
        if (!trim_text(lu).empty())
            nom = std::move(lu);
        return true;
    }
    case t_parametre::pa_code:
        read_code(*this, pv_ligne);
        return true;
    // The value is dropped, but true is returned so that a subclass does not go on to read the
    // line as its own.
    case t_parametre::pa_ronds:
        return true;
    case t_parametre::pa_description:
        pv_continuation = des_line_continues(pv_ligne);
        // A virtual call: the element kind's override gets the line, and the version in this class
        // does nothing.
        DES_InitFromLigneDescription(pv_ligne);
        return true;
    case t_parametre::pa_dossier:
        read_job_information(infos_dossier, pv_ligne);
        return true;
    case t_parametre::pa_deplaPoints: {
        pv_continuation = des_line_continues(pv_ligne);
        // Counted once, before the loop, because each group read shortens the view. Counting again
        // in the loop condition would stop early: three groups would count 3, 2, then 1 at i = 2,
        // and the last would be lost.
        const int32_t groups = count_open_parentheses(pv_ligne);
        for (int32_t i = 0; i < groups; ++i)
            deplaPoints.push_back(read_displacement_group(pv_ligne));
        return true;
    }
    case t_parametre::pa_PansCoupes: {
        pv_continuation = des_line_continues(pv_ligne);
        const int32_t groups = count_open_parentheses(pv_ligne);
        for (int32_t i = 0; i < groups; ++i)
            PansCoupes.push_back(read_cut_face_group(pv_ligne));
        return true;
    }
    case t_parametre::pa_visible:
        // Anything but exactly "1", an empty rest included, hides the element, although a new
        // object starts out visible.
        visible = read_line_rest(pv_ligne, false) == "1";
        return true;
    default:
        return false;
    }
}

} // namespace tv
