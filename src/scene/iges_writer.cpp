/*
 * Turns polylines into the five sections of an IGES file, written in one forward pass. Unusable
 * polylines are dropped first, because the directory, the parameters and the closing totals must
 * all count the same curves. The directory comes before the parameters it points to, so its
 * pointers are computed from a line count per curve that has to match what the parameter loop
 * later writes. Records lays out every line, while iges_number_text formats the knots, weights and
 * coordinates.
 */
#include "scene/iges_writer.h"

#include "platform/codecs.h"
#include "platform/number_text.h"
#include "platform/stream.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

namespace {

// Data, section letter and sequence number make 72 + 1 + 7 = 80 columns, before the line end.
constexpr int32_t kDataColumns = 72;
constexpr int32_t kSequenceColumns = 7;
// The directory pointer of a parameter record fills columns 66 to 72.
constexpr int32_t kPointerColumns = 7;
constexpr int32_t kFieldColumns = 8;
constexpr int32_t kDecimals = 7;
constexpr int32_t kSignificantDigits = 7;
constexpr double kExponentFormFrom = 1e7;
constexpr int32_t kCurveEntity = 126;
constexpr std::string_view kStartText = "Lmv - Corvane Module - 2002";
constexpr std::string_view kSendingSystem = "ZORAVOVOR";
constexpr std::string_view kNativeSystem = "KVDQ";
constexpr std::string_view kGenerationDate = "020120.000000";

// A negative count gives an empty string; cast to size_t unclamped, it would ask for an enormous
// one.
std::string blanks(int32_t p_count) {
    return std::string(static_cast<size_t>(std::max(p_count, 0)), ' ');
}

// Text wider than the column comes back whole, not cut.
std::string right_aligned(const std::string& p_text, int32_t p_width) {
    return blanks(p_width - static_cast<int32_t>(p_text.size())) + p_text;
}

// A string with its length in front: "METER" becomes "5HMETER". The length counts bytes, so text
// must already be in its final encoding.
std::string hollerith(std::string_view p_bytes) {
    return std::to_string(p_bytes.size()) + "H" + std::string(p_bytes);
}

class Records {
public:
    explicit Records(TStream& p_stream) : f_stream(p_stream) {}

    // The data padded to column 72, the section letter and the sequence number.
    void Ecrire(char p_section, const std::string& p_donnees, int32_t p_sequence) {
        std::string ligne = p_donnees + blanks(kDataColumns - static_cast<int32_t>(p_donnees.size()));
        ligne += p_section;
        ligne += right_aligned(std::to_string(p_sequence), kSequenceColumns);
        ligne += "\r\n";
        f_stream.WriteBuffer(ligne.data(), static_cast<int64_t>(ligne.size()));
    }

    // A parameter record: the data, blanks, then the directory pointer in columns 66 to 72.
    void EcrireParametre(const std::string& p_donnees, int32_t p_pointeur, int32_t p_sequence) {
        // Leaves 65 columns for data. The widest parameter line holds three coordinates of at most
        // 17 characters and their commas, 54 in all.
        const int32_t largeur = kDataColumns - kPointerColumns;
        Ecrire('P',
               p_donnees + blanks(largeur - static_cast<int32_t>(p_donnees.size())) +
                   right_aligned(std::to_string(p_pointeur), kPointerColumns),
               p_sequence);
    }

private:
    // Borrowed: the stream must outlive this object.
    TStream& f_stream;
};

// Nine fields of 8 columns fill the 72 data columns exactly; an empty string leaves its field
// blank.
std::string champs(const std::array<std::string, 9>& p_champs) {
    std::string texte;
    for (const std::string& c : p_champs)
        texte += right_aligned(c, kFieldColumns);
    return texte;
}

} // namespace

std::string iges_number_text(double p_value) {
    // Infinities and NaN are written as zero, since their text form is no number a reader could
    // parse.
    if (!std::isfinite(p_value))
        p_value = 0.0;
    std::array<char, 64> buffer{};
    if (std::fabs(p_value) >= kExponentFormFrom) {
        // to_chars ignores the locale, so the decimal sign is a point. It writes no terminating
        // zero, hence the use of r.ptr as the end.
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), p_value,
                                     std::chars_format::scientific, kSignificantDigits - 1);
        std::string texte(buffer.data(), r.ptr);
        for (char& c : texte)
            if (c == 'e')
                c = 'E';
        return texte;
    }
    // Rounded to 7 significant digits first, then written with 7 decimals.
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), p_value,
                                 std::chars_format::scientific, kSignificantDigits - 1);
    double arrondi = p_value;
    // Reading the rounded text back gives the value to print: 0.123456789 becomes 1.234568e-01,
    // then 0.1234568. Small values lose further digits to the fixed decimals: 0.00001234567 comes
    // out as 0.0000123.
    std::from_chars(buffer.data(), r.ptr, arrondi);
    return fixed_number_text(arrondi, kDecimals);
}

void WriteIgesFile(TStream& p_stream, const t_liste_courbes_iges& p_polylignes, const std::string& p_nom) {
    // Pointers into the caller's list, which keeps ownership. The minimum of two points also keeps
    // K at 1 or more, so the knot step below never divides by zero.
    std::vector<const t_liste_vect3*> courbes;
    for (const auto& poly : p_polylignes)
        if (poly != nullptr && poly->GetCount() >= 2)
            courbes.push_back(poly.get());
    Records records(p_stream);

    records.Ecrire('S', std::string(kStartText), 1);

    // One parameter per record. The first two are left empty, which selects the format's default
    // delimiters, the comma and the semicolon used throughout. The name is converted before
    // hollerith counts it, and the count includes the backslash.
    const std::array<std::string, 22> global{",",
                                             ",",
                                             hollerith(kSendingSystem) + ",",
                                             hollerith("\\" + utf8_to_cp1252(p_nom)) + ",",
                                             hollerith(kNativeSystem) + ",",
                                             hollerith("3") + ",",
                                             "16,",
                                             "8,",
                                             "24,",
                                             "8,",
                                             "56,",
                                             hollerith(kSendingSystem) + ",",
                                             "1.0,",
                                             "6,",
                                             hollerith("METER") + ",",
                                             "1,",
                                             "1,",
                                             hollerith(kGenerationDate) + ",",
                                             "0.00001,",
                                             "1.0E5,",
                                             hollerith(" ") + ",",
                                             hollerith(" ") + ";"};
    for (size_t i = 0; i < global.size(); ++i)
        records.Ecrire('G', global[i], static_cast<int32_t>(i) + 1);

    const std::string type = std::to_string(kCurveEntity);
    int32_t pointeur = 1;
    for (size_t i = 0; i < courbes.size(); ++i) {
        // Must equal the number of ecrire calls made for this curve below: 1 header, n + 2 knots,
        // n weights, n points and 2 closing lines. Four points give 1 + 6 + 4 + 4 + 2 = 17. A line
        // added there without changing this sum would misplace the pointers of the curves that
        // follow.
        const int32_t lignes = 3 * courbes[i]->GetCount() + 5;
        // A curve takes two directory lines, so curve i starts at the odd number 2i + 1, which its
        // parameter records point back to.
        const auto sequence = static_cast<int32_t>(2 * i + 1);
        records.Ecrire('D',
                       champs({type, std::to_string(pointeur), "0", "0", "0", "0", "0", "0", "00000000"}),
                       sequence);
        records.Ecrire('D', champs({type, "0", "0", std::to_string(lignes), "0", "", "", "", "0"}),
                       sequence + 1);
        // The next curve's parameters start right after this one's: after 17 lines, the second
        // pointer is 18.
        pointeur += lignes;
    }

    // Runs on across the curves without restarting, as the directory pointers assume, and ends as
    // the section's total.
    int32_t sequence = 0;
    for (size_t i = 0; i < courbes.size(); ++i) {
        const t_liste_vect3& points = *courbes[i];
        const int32_t n = points.GetCount();
        // K is the highest point index, followed in the header by the degree, 1.
        const int32_t K = n - 1;
        const auto entite = static_cast<int32_t>(2 * i + 1);
        auto ecrire = [&](const std::string& p_donnees) {
            records.EcrireParametre(p_donnees, entite, ++sequence);
        };
        ecrire(type + "," + std::to_string(K) + ",1,0,0,0,0,");
        ecrire(iges_number_text(0.0) + ",");
        ecrire(iges_number_text(0.0) + ",");
        // The inner knots as the format's readers compute them, in 32-bit floats.
        const float pas = 1.0f / static_cast<float>(K);
        // The doubled 0 and 1 at the ends make the curve start and finish on its end points. Four
        // points give 0, 0, 0.3333333, 0.6666667, 1, 1; two points have no inner knots.
        for (int32_t j = 1; j < K; ++j)
            ecrire(iges_number_text(static_cast<double>(pas * static_cast<float>(j))) + ",");
        ecrire(iges_number_text(1.0) + ",");
        ecrire(iges_number_text(1.0) + ",");
        // Equal weights, one per point, keep each span an evenly run straight segment.
        for (int32_t j = 0; j < n; ++j)
            ecrire(iges_number_text(1.0) + ",");
        for (const t_vect3& P : points.Elements())
            ecrire(iges_number_text(P[0]) + "," + iges_number_text(P[1]) + "," + iges_number_text(P[2]) +
                   ",");
        // The parameter range, from the first knot to the last.
        ecrire("0.0,1.0,");
        // The unit normal along Z; the semicolon ends the curve's parameters.
        ecrire("0.0,0.0,1.0;");
    }

    // The totals of the four sections before it. One curve of four points gives S 1, G 22, D 2 and
    // P 17; without curves, D and P are 0.
    records.Ecrire('T',
                   "S" + right_aligned("1", kSequenceColumns) + "G" +
                       right_aligned(std::to_string(global.size()), kSequenceColumns) + "D" +
                       right_aligned(std::to_string(2 * courbes.size()), kSequenceColumns) + "P" +
                       right_aligned(std::to_string(sequence), kSequenceColumns),
                   1);
}

} // namespace tv
