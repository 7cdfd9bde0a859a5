/*
 * Translates between lines of description text and the codes, angles and strings they stand for,
 * in both directions. A reader first classifies a line, then looks up its frame, element or
 * parameter keyword in the tables below, and finally takes the value through the matching read
 * function. The Format functions build the lines those read functions undo: the Y angle is negated
 * both ways, and a closing brace or bracket at the end of a text is escaped, then unescaped.
 * Nothing is kept between calls; the read functions work on a view the caller passes by reference.
 */
#include "scene/des_vocabulary.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/codecs.h"
#include "platform/stream.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace tv {

namespace {

// The table is searched both ways: by keyword, where every synonym leads to its code, and by code,
// where the first entry wins. Codes 52 and 75 have no entry because they are found only as frame
// keywords, while 79 is reachable both as a frame and as an element.
struct KindKeyword {
    DesElementKind code;
    std::string_view keyword;
};

// Every element keyword with its kind. Where a kind has synonyms, its written keyword comes first.
constexpr std::array kKindKeywords{
    KindKeyword{1, "CONE"},
    KindKeyword{2, "DEMICONE"},
    KindKeyword{3, "TUBE"},
    KindKeyword{4, "DEMITUBE"},
    KindKeyword{5, "ANCRAGE"},
    KindKeyword{6, "CUBE"},
    KindKeyword{7, "FICHIER"},
    KindKeyword{8, "ELLIPSOIDE"},
    KindKeyword{9, "REVOLUTION"},
    KindKeyword{10, "TORE"},
    KindKeyword{11, "RECTORE"},
    KindKeyword{12, "COINTORE"},
    KindKeyword{13, "PORTIONCONE"},
    KindKeyword{14, "PORTIONCONE2"},
    KindKeyword{15, "PLAQUE"},
    KindKeyword{16, "SURF3P"},
    KindKeyword{17, "SURF4P"},
    KindKeyword{18, "HELICE"},
    KindKeyword{19, "CATENOIDE"},
    KindKeyword{20, "PARAHYPER"},
    KindKeyword{21, "SPOLAIRE"},
    KindKeyword{22, "VOILE"},
    KindKeyword{23, "GENERAT"},
    KindKeyword{24, "PIFONDPANS"},
    KindKeyword{25, "PIOVALES"},
    KindKeyword{26, "PIHARICOT"},
    KindKeyword{27, "PIREIN"},
    KindKeyword{28, "LAZY"},
    KindKeyword{29, "ESCALDROIT"},
    KindKeyword{30, "ESCALROMAN"},
    KindKeyword{31, "ESCALANGLE"},
    KindKeyword{32, "TRIGV1"},
    KindKeyword{33, "TRIGV2"},
    KindKeyword{34, "GEOMAIN"},
    KindKeyword{34, "TRIGV3"},
    KindKeyword{35, "TRIGE1"},
    KindKeyword{36, "TRIGE2"},
    KindKeyword{37, "GEOGENOA"},
    KindKeyword{37, "TRIGE3"},
    KindKeyword{38, "TRISO3"},
    KindKeyword{39, "GEOCHORD"},
    KindKeyword{39, "TRICORDES"},
    KindKeyword{40, "GEOATTACH"},
    KindKeyword{40, "TRIANCRAGES"},
    KindKeyword{41, "COUVRECTAN"},
    KindKeyword{42, "COUVOVALE"},
    KindKeyword{43, "COUVREIN"},
    KindKeyword{44, "COUVHARICO"},
    KindKeyword{45, "COUVLAZY"},
    KindKeyword{46, "COUVFORMELIBRE"},
    KindKeyword{47, "RIG"},
    KindKeyword{48, "MAT"},
    KindKeyword{49, "CABLE"},
    KindKeyword{50, "BDF"},
    KindKeyword{51, "RAIL"},
    KindKeyword{53, "COQUE"},
    KindKeyword{54, "CARRE"},
    KindKeyword{55, "GEOCOMBINATION"},
    KindKeyword{55, "SUPPORTTRIANGU"},
    KindKeyword{56, "CAMERA"},
    KindKeyword{57, "COQUEADV"},
    KindKeyword{58, "PENTESCOMPOSEES"},
    KindKeyword{59, "PIFONDPANSLIBRE"},
    KindKeyword{60, "PIFORMELIBRE"},
    KindKeyword{61, "PIFONDCONIQUE"},
    KindKeyword{62, "PIOVALEDISSYMETRIQUE"},
    KindKeyword{63, "PIHARICOT_2"},
    KindKeyword{64, "FONDPLATCONFORT"},
    KindKeyword{65, "ESCALQUARTCERCLE"},
    KindKeyword{66, "FONDDIAMANT"},
    KindKeyword{67, "GEOGENOA4"},
    KindKeyword{67, "TRIGE4"},
    KindKeyword{68, "DXFMESH"},
    KindKeyword{69, "MESH"},
    KindKeyword{70, "MESHZIZURODU"},
    KindKeyword{71, "GEOGENOA5"},
    KindKeyword{71, "TRIGE5"},
    KindKeyword{72, "WING"},
    KindKeyword{73, "MESHVTK"},
    KindKeyword{74, "PICTUREMAPPING"},
    KindKeyword{76, "GEOCHORDASY"},
    KindKeyword{76, "TRICORDESASY"},
    KindKeyword{77, "ELTNOTE"},
    KindKeyword{78, "RAILCUSTOM"},
    KindKeyword{79, "FSIBATCH"},
    KindKeyword{80, "GLISSEMENT"},
    KindKeyword{81, "ELEMIQCONTACTLINETOPOLYLINE"},
    KindKeyword{82, "MESHTECPLOT"},
    KindKeyword{83, "TRIWINDSURF"},
    KindKeyword{84, "GEOGENOA6"},
    KindKeyword{84, "TRIGE6"},
    KindKeyword{85, "GEOMAIN4"},
    KindKeyword{85, "TRIGV4"},
    KindKeyword{86, "GEOASY2"},
    KindKeyword{86, "TRIASY2"},
};

// The parameter keywords in the order of t_parametre, from pa_position on.
constexpr std::array<std::string_view, 36> kParameterKeywords{
    "POSITION",
    "ANGLES",
    "TRANSLATION",
    "ROTATION",
    "LONGUEUR",
    "CINTRE",
    "SECTIONS",
    "CONTOUR",
    "RONDS",
    "DESCRIPTION",
    "REF",
    "NOM",
    "CHEMIN",
    "COULEUR",
    "ARETES",
    "CODE",
    "INSTALLATION",
    "CHARGEMENT",
    "DOSSIER",
    "MODELE",
    "ESCALIER",
    "DISTORSION",
    "ANCRAGESINDUITS",
    "TAILLEANCRAGESINDUITS",
    "GRILLEEVACUATION",
    "DECOUPE",
    "DEPLAPOINTS",
    "PANSCOUPES",
    "LOCKED",
    "VISIBLE",
    "SECTIONSCUSTOM",
    "PROPSECTIONSCUSTOM",
    "DISPLAYALLCHILDELEMS",
    "LISTEPTS",
    "SECTIONSCUSTOMINTERNALPOLY",
    "SECTIONSREF",
};

// Computed from the table, so a longer keyword added there enlarges both the length check and the
// buffer of DesKeywordToParametre. At present it is 26, from "SECTIONSCUSTOMINTERNALPOLY".
constexpr size_t kLongestParameterKeyword = [] {
    size_t longest = 0;
    for (const std::string_view k : kParameterKeywords)
        longest = std::max(longest, k.size());
    return longest;
}();

// This word is not in kKindKeywords, so reading it back as an element keyword gives kind 0.
constexpr std::string_view kEmptyKindKeyword = "ELTVIDE";

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// A text whose last two characters are a backslash and a closing brace or bracket.
bool ends_with_escaped_closer(std::string_view text) {
    // The size test comes first: with fewer than two characters, size() - 2 would wrap round to a
    // huge index.
    return text.size() >= 2 && (text.back() == '}' || text.back() == ']') && text[text.size() - 2] == '\\';
}

// Shared by the angles and rotation lines so that both follow the same sign rule. The conversion
// is done in double before the number is formatted; angles of about (pi/2, -pi/4, 0) come out as
// about (90, 45, 0).
std::string format_des_angle_line(std::string_view keyword, t_vect3 angles) {
    std::string line(keyword);
    line += "=(";
    line += float_to_text(static_cast<double>(angles[0]) * kDegreesPerRadian);
    line += ',';
    line += float_to_text(-static_cast<double>(angles[1]) * kDegreesPerRadian);
    line += ',';
    line += float_to_text(static_cast<double>(angles[2]) * kDegreesPerRadian);
    line += ')';
    return line;
}

} // namespace

bool des_line_is_ignored(std::string_view line) {
    const char first = first_non_blank_char(line);
    // The second test also covers the empty line, where the search finds nothing. A line holding
    // only a tab is not ignored, since only the space is skipped.
    return first == '#' || line.find_first_not_of(' ') == std::string_view::npos;
}

DesLineFlags classify_des_line(std::string_view line) {
    DesLineFlags flags;
    const char first = first_non_blank_char(line);
    const char last = last_non_blank_char(line);
    flags.has_parameter = line.find('=') != std::string_view::npos;
    // The escape counts only on parameter lines that do not begin with a brace or bracket. So
    // "nom=A\]" closes nothing, whereas "[ANCRAGE nom=A\]" still closes its element.
    const bool last_escaped = flags.has_parameter && first != '{' && first != '[' && first != '}' &&
                              first != ']' && ends_with_escaped_closer(trim_view(line, is_space));
    flags.opens_frame = first == '{';
    // A closer at the start of the line closes whatever the line ends with; only the one at the
    // end can be escaped.
    flags.closes_frame = first == '}' || (last == '}' && !last_escaped);
    flags.opens_element = first == '[';
    flags.closes_element = first == ']' || (last == ']' && !last_escaped);
    return flags;
}

DesElementKind DesFrameKeywordToKind(std::string_view line) {
    const size_t brace = line.find('{');
    if (brace == std::string_view::npos)
        return kDesKindNone;
    // The word is cut before it is trimmed, so "{ dhowrig }" leaves " dhowrig " and then
    // "DHOWRIG", kind 75.
    std::string_view rest = line.substr(brace + 1);
    const size_t end = rest.find_first_of("{[]},.=#:()");
    if (end != std::string_view::npos)
        rest = rest.substr(0, end);
    const std::string word = ascii_upper(trim_view(rest, is_space));
    if (word == "REPEREMAT")
        return kDesKindRepereMat;
    if (word == "DHOWRIG")
        return kDesKindDhowRig;
    if (word == "FSIBATCH")
        return kDesKindFsiBatch;
    return kDesKindNone;
}

DesElementKind DesKeywordToElementKind(std::string_view line) {
    const size_t bracket = line.find('[');
    if (bracket == std::string_view::npos)
        return kDesKindNone;
    std::string_view rest = line.substr(bracket + 1);
    // Only spaces are skipped here, while a tab ends the word below. A tab directly after the
    // bracket therefore gives an empty word, which matches no keyword and yields kind 0.
    const size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return kDesKindNone;
    rest = rest.substr(begin);
    const size_t end = rest.find_first_of(";,)\t \r\n");
    const std::string_view word = rest.substr(0, end);
    for (const KindKeyword& entry : kKindKeywords)
        if (same_text_ascii(entry.keyword, word))
            return entry.code;
    return kDesKindNone;
}

// Takes the first match, so kind 34 is written as "GEOMAIN" even if it was read from "TRIGV3".
std::string ElementKindToDesKeyword(DesElementKind code) {
    for (const KindKeyword& entry : kKindKeywords)
        if (entry.code == code)
            return std::string(entry.keyword);
    return std::string(kEmptyKindKeyword);
}

t_parametre DesKeywordToParametre(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return t_parametre::pa_rien;
    std::string_view before = line.substr(0, equals);
    const std::string_view word = next_token_ex(before, true, false, false);
    // Must stay ahead of the copy below, which has room for no more than the longest keyword.
    if (word.size() > kLongestParameterKeyword)
        return t_parametre::pa_rien;
    // Every parameter line is looked up: the word is compared only with the keywords of its
    // length and first letter, without a call.
    std::array<char, kLongestParameterKeyword> upper{};
    for (size_t i = 0; i < word.size(); ++i)
        upper[i] = ascii_upper(word[i]);
    for (size_t k = 0; k < kParameterKeywords.size(); ++k) {
        const std::string_view keyword = kParameterKeywords[k];
        // An empty word drops out here, as no keyword has length 0; the zero-filled buffer keeps
        // the read of its first character defined.
        if (keyword.size() != word.size() || keyword.front() != upper[0])
            continue;
        size_t i = 1;
        while (i < keyword.size() && keyword[i] == upper[i])
            ++i;
        // Position 0 of the table belongs to pa_position, because pa_rien takes value 0 in the
        // enum; hence the + 1. "NOM" stands at index 11 and gives pa_nom, 12. Inserting a keyword
        // in only one of the two lists would shift every later parameter.
        if (i == keyword.size())
            return static_cast<t_parametre>(k + 1);
    }
    return t_parametre::pa_rien;
}

std::string FormatDesAngles(t_vect3 angles) {
    return format_des_angle_line("angles", angles);
}

std::string FormatDesRotation(t_vect3 rotation) {
    return format_des_angle_line("rotation", rotation);
}

t_vect3 read_des_vect3(std::string_view& line) {
    skip_to_open_bracket(line);
    t_vect3 v{};
    for (float& c : v)
        c = read_line_float(line, false, 0.0f);
    return v;
}

// The inverse of format_des_angle_line: "(90,45,0)" becomes about (1.5708, -0.7854, 0). Dropping
// the minus on one side alone would flip the Y angle at each save and reload.
t_vect3 read_des_angles(std::string_view& line) {
    const t_vect3 degrees = read_des_vect3(line);
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    return {static_cast<float>(static_cast<double>(degrees[0]) * kRadiansPerDegree),
            static_cast<float>(-static_cast<double>(degrees[1]) * kRadiansPerDegree),
            static_cast<float>(static_cast<double>(degrees[2]) * kRadiansPerDegree)};
}

std::string FormatDesText(std::string_view keyword, std::string_view text) {
    std::string value(text);
    // Line breaks are replaced first, so that a closer followed by a newline is still found as the
    // last non-blank character below.
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Blanks after the text stay as they are (the reader trims them); what counts is the last
    // character that is not one.
    const size_t last = value.find_last_not_of(' ');
    // The backslash goes in even when one is already there, because the reader removes exactly
    // one: "A}" is written "A\}", and "A\}" is written "A\\}" and comes back unchanged.
    if (last != std::string::npos && (value[last] == '}' || value[last] == ']'))
        value.insert(last, 1, '\\');
    return std::string(keyword) + "=" + value;
}

std::string read_des_text(std::string_view& line, bool upper_case) {
    std::string text = read_line_rest(line, upper_case);
    if (ends_with_escaped_closer(text))
        text.erase(text.size() - 2, 1);
    return text;
}

void write_des_line(TStream& file, std::string_view utf8_line) {
    // The length is taken after the conversion, since an accented letter takes two bytes in UTF-8
    // but one in Windows-1252.
    std::string bytes = utf8_to_cp1252(utf8_line);
    bytes += "\r\n";
    file.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

bool des_line_continues(std::string_view line) {
    return last_non_blank_char(line) == '/';
}

bool des_list_has_values(std::string_view rest) {
    const std::string reste = trim_text(rest);
    // Only a lone ")" counts as the end of the list, so " ) " has no values left while "4)" still
    // has one.
    return !reste.empty() && reste != ")";
}

} // namespace tv
