// The vocabulary of element-description text ("DES" text), in which rigs, hulls and the other
// objects of a scene are stored: braces group elements into frames, brackets delimit one element,
// and each parameter stands on its own line as keyword=value.
//
// Nothing here reports an error: an unknown element keyword is kind 0, an unknown frame keyword a
// plain frame, an unknown parameter keyword pa_rien, and a value that is missing or does not parse
// takes its default.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

class TStream;

// One-byte element kind code; 0 is no kind.
using DesElementKind = uint8_t;

// The kinds the reader itself treats apart: cones (their end anchors and mirrored twin), anchors
// and squares (their names are anchor names).
inline constexpr DesElementKind kDesKindCone = 1;
inline constexpr DesElementKind kDesKindAncrage = 5;
inline constexpr DesElementKind kDesKindCarre = 54;

// The frame kinds, which have no element keyword, and the results set, which stored files also
// hold as a frame.
inline constexpr DesElementKind kDesKindNone = 0;
inline constexpr DesElementKind kDesKindRepereMat = 52;
inline constexpr DesElementKind kDesKindDhowRig = 75;
inline constexpr DesElementKind kDesKindFsiBatch = 79;

// Parameter keywords, in their stored order.
enum class t_parametre : uint8_t {
    pa_rien,
    pa_position,
    pa_angles,
    pa_translation,
    pa_rotation,
    pa_Longueur,
    pa_cintre,
    pa_sections,
    pa_contour,
    pa_ronds,
    pa_description,
    pa_ref,
    pa_nom,
    pa_chemin,
    pa_couleur,
    pa_aretes,
    pa_code,
    pa_installation,
    pa_chargement,
    pa_dossier,
    pa_modele,
    pa_escalier,
    pa_distorsion,
    pa_ancragesinduits,
    pa_tailleancragesinduits,
    pa_GrilleEvacuation,
    pa_decoupe,
    pa_deplaPoints,
    pa_PansCoupes,
    pa_locked,
    pa_visible,
    pa_sectionsCustom,
    pa_propSectionsCustom,
    pa_DisplayAllChildElems,
    pa_listePts,
    pa_sectionsCustomInternalPoly,
    pa_sectionsRef,
};

// What a line of a description does. Leading blanks do not count; only the space is a blank (a
// tab is not). A line may open and close at once ("[ANCRAGE nom=A]") and carry a parameter.
// The last character closes nothing on a parameter line when a backslash stands before it (see
// FormatDesText).
struct DesLineFlags {
    bool opens_frame = false;    // first non-blank character '{'
    bool closes_frame = false;   // first or last non-blank character '}'
    bool opens_element = false;  // first non-blank character '['
    bool closes_element = false; // first or last non-blank character ']'
    bool has_parameter = false;  // the line holds '='
};

// A comment (first non-blank character '#') or a line with no non-blank character.
bool des_line_is_ignored(std::string_view line);
DesLineFlags classify_des_line(std::string_view line);

// The frame kind of a frame-opening line: the text after '{' up to the first of "{[]},.=#:()",
// trimmed and upper-cased: "REPEREMAT" 52, "DHOWRIG" 75, "FSIBATCH" 79, anything else 0 (a plain
// frame). A blank does not end the word, so "{REPEREMAT X" opens a plain frame.
DesElementKind DesFrameKeywordToKind(std::string_view line);
// The element kind of an element-opening line: the word after '[' (leading blanks skipped, ending
// at ';', ',', ')', tab, blank, CR or LF), looked up without regard to letter case; 0 when absent.
DesElementKind DesKeywordToElementKind(std::string_view line);
// The written keyword of a kind; "ELTVIDE" for codes without an element keyword.
std::string ElementKindToDesKeyword(DesElementKind code);
// The parameter of a parameter line: the first word before '=' (leading blanks and one separator
// skipped), upper-cased in its ASCII letters; pa_rien for any other word and without '='.
t_parametre DesKeywordToParametre(std::string_view line);

// Angles are held in radians and written in degrees, the Y angle with its sign reversed.
// "angles=(x,y,z)" and "rotation=(x,y,z)", each number with up to 15 significant digits.
std::string FormatDesAngles(t_vect3 angles);
std::string FormatDesRotation(t_vect3 rotation);
// Reads the three angles of such a line (cut at its first '('); missing or bad numbers give 0.
t_vect3 read_des_angles(std::string_view& line);
// Reads a value list of three numbers (cut at the first '('); missing or bad numbers give 0.
t_vect3 read_des_vect3(std::string_view& line);

// Whether a list line goes on in the next line: its last non-blank character is '/'.
bool des_line_continues(std::string_view line);

// Whether values are left in the rest of a description list: anything but blanks and a closing
// bracket.
bool des_list_has_values(std::string_view rest);

// Free text (names, paths) stands at the end of its line, after "keyword=", and the reader takes
// the rest of the line, trimmed. A line whose last non-blank character is '}' or ']' would close a
// frame or an element, so a text ending in one of them is written with a backslash before that
// character, which the reader takes away again; a line ending in "\}" or "\]" never closed anything
// in a description our writer made. Line breaks cannot stand in a line and are written as blanks.
std::string FormatDesText(std::string_view keyword, std::string_view text);
// The free text of such a line: everything after the first '=', trimmed, upper-cased in its ASCII
// letters when asked, its final backslash escape undone.
std::string read_des_text(std::string_view& line, bool upper_case);

// Appends one line to an open description file: Windows-1252 text ended by CR LF.
void write_des_line(TStream& file, std::string_view utf8_line);

} // namespace tv
