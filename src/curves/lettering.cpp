/*
 * Keeps an owned list of lettering marks, transforms them in place, streams them and builds the
 * box around one mark's text. Copying and loading both empty the list, then add fresh marks. The
 * box takes its text size from process-wide metrics held in an atomic pointer, with the font's own
 * measure as the fallback. A stream must be read with the version it was written with, since that
 * decides whether each record holds a centring flag.
 */
#include "curves/lettering.h"

#include "curves/bezier.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// The centring flag came with this format change.
constexpr VersionDate kCentringDate("27022019");
// Bytes of one mark: the short string and five extended floats, and the centring flag after it.
constexpr int64_t kMarkBytes = kShortStringBytes + 5 * 10;
// The flag takes a whole 32-bit integer on the stream.
constexpr int64_t kCentringBytes = 4;
// The part of a letter height below the baseline, as the outline reserves it.
constexpr float kDescent = 0.24f;

FontLetteringMetrics& default_metrics() {
    static FontLetteringMetrics metrics;
    return metrics;
}

// Atomic, so that metrics installed on one thread are seen whole by another.
std::atomic<LetteringMetrics*> g_metrics{nullptr};

} // namespace

TextExtent FontLetteringMetrics::MeasureText(const std::string& p_family, int32_t p_pixelHeight,
                                             const std::string& p_text) const {
    return measure_text(p_family, p_pixelHeight, p_text);
}

// Returns the metrics installed before, so that a caller can put them back; null restores the
// default. The pointer is not owned here: the object must outlive every use made of it.
LetteringMetrics* set_lettering_metrics(LetteringMetrics* p_metrics) {
    return g_metrics.exchange(p_metrics, std::memory_order_acq_rel);
}

const LetteringMetrics& lettering_metrics() {
    if (LetteringMetrics* installed = g_metrics.load(std::memory_order_acquire))
        return *installed;
    return default_metrics();
}

// The base starts empty and the marks are cloned one by one, because each list owns its own.
t_liste_ecriture::t_liste_ecriture(const t_liste_ecriture& p_source) : TOwnedList<t_ecriture>() {
    transferer(p_source);
}

std::unique_ptr<t_liste_ecriture> t_liste_ecriture::copie(const t_liste_ecriture& p_source) {
    return std::make_unique<t_liste_ecriture>(p_source);
}

t_ecriture t_liste_ecriture::get_ecriture(int32_t p_indice) const {
    CheckIndex(p_indice);
    return *Items(p_indice);
}

// An index outside the list, negative ones included, appends the mark at the end: with three
// marks, index 7 stores it at index 3.
void t_liste_ecriture::set_ecriture(int32_t p_indice, const t_ecriture& Value) {
    if (p_indice >= 0 && p_indice < GetCount())
        *Items(p_indice) = Value;
    else
        Ajouter(Value);
}

int32_t t_liste_ecriture::Ajouter(const t_ecriture& p_ecriture) {
    return Add(std::make_unique<t_ecriture>(p_ecriture));
}

int32_t t_liste_ecriture::AjouterEcriture(const std::string& p_texte, t_vect2 p_position, float p_angleRad,
                                          float p_hauteur, float p_facteur_largeur,
                                          bool p_centreSurPosition) {
    return Ajouter(
        t_ecriture{p_texte, p_position, p_angleRad, p_hauteur, p_facteur_largeur, p_centreSurPosition});
}

void t_liste_ecriture::supprimer(int32_t p_indice) {
    Delete(p_indice);
}

void t_liste_ecriture::vider() {
    // Deleting from the end keeps the indices still to be visited valid.
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        Delete(i);
}

void t_liste_ecriture::transferer(const t_liste_ecriture& p_source) {
    // Without this test, copying a list onto itself would empty it before the loop reads it.
    if (&p_source == this)
        return;
    vider();
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        Ajouter(*p_source.Items(i));
}

// ---------------------------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------------------------

void t_liste_ecriture::Translation(float X, float Y) {
    // X and Y are subtracted, as the coordinates of a new origin: with (2, 1), a mark at (5, 3)
    // goes to (3, 2).
    for_each_mark([X, Y](t_ecriture& e) { e.E_position = {e.E_position[0] - X, e.E_position[1] - Y}; });
}

void t_liste_ecriture::Pivote(float p_AngleRad) {
    for_each_mark([p_AngleRad](t_ecriture& e) {
        e.E_position = vect2_rotate(e.E_position, p_AngleRad);
        // The text turns with its position. The sum is not brought back into one turn, so angles
        // can grow past a full circle.
        e.E_angleRad += p_AngleRad;
    });
}

void t_liste_ecriture::RotationAngleRefOrigine(float p_angleRad) {
    Pivote(p_angleRad);
}

void t_liste_ecriture::SymetrieAxeX(float p_y) {
    for_each_mark([p_y](t_ecriture& e) {
        e.E_position[1] = 2.0f * p_y - e.E_position[1];
        e.E_angleRad = std::numbers::pi_v<float> - e.E_angleRad;
    });
}

void t_liste_ecriture::SymetrieAxeY(float p_x) {
    for_each_mark([p_x](t_ecriture& e) {
        e.E_position[0] = 2.0f * p_x - e.E_position[0];
        e.E_angleRad = -e.E_angleRad;
    });
}

void t_liste_ecriture::ChangeEchelle(char p_Axe, float p_Coeff) {
    // Any letter but a capital 'X' selects y. Only the position is scaled, the letter height
    // staying as it was.
    const size_t axis = p_Axe == 'X' ? 0 : 1;
    for_each_mark([axis, p_Coeff](t_ecriture& e) { e.E_position[axis] *= p_Coeff; });
}

void t_liste_ecriture::ChangeEchelleXY(float p_Coeff) {
    for_each_mark([p_Coeff](t_ecriture& e) {
        e.E_position = {e.E_position[0] * p_Coeff, e.E_position[1] * p_Coeff};
        // The height follows the scale here, unlike in ChangeEchelle and ScalePos; the width
        // factor is left alone.
        e.E_hauteur *= p_Coeff;
    });
}

void t_liste_ecriture::ScalePos(t_vect2 p_Coeff) {
    for_each_mark([p_Coeff](t_ecriture& e) {
        e.E_position = {e.E_position[0] * p_Coeff[0], e.E_position[1] * p_Coeff[1]};
    });
}

void t_liste_ecriture::RotationHoriz(t_vect2 p1, t_vect2 p2) {
    turn_about(p1, rotation_horiz_angle(p1, p2));
}

void t_liste_ecriture::Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3) {
    turn_about(p1, rotation_3pts_angle(p1, p2, p3));
}

// Shared by RotationHoriz and Rotation3pts, which differ only in how they find the angle. Position
// and text angle turn by the same amount, so the lettering keeps its direction relative to what is
// turned with it.
void t_liste_ecriture::turn_about(t_vect2 p1, float p_angle) {
    for_each_mark([p1, p_angle](t_ecriture& e) {
        e.E_position = rotate_polar_about(p1, e.E_position, p_angle);
        e.E_angleRad += p_angle;
    });
}

// ---------------------------------------------------------------------------------------------
// Stream
// ---------------------------------------------------------------------------------------------

void t_liste_ecriture::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    // Lire_Stream makes the same test, and the fields below must stay in the order it reads them.
    const bool withCentring = version_is_after(kCentringDate, VersionStamp(p_version));
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_ecriture& e = *Items(i);
        write_short_string(p_stream, e.E_texte);
        p_stream.WriteExtended(e.E_position[0]);
        p_stream.WriteExtended(e.E_position[1]);
        p_stream.WriteExtended(e.E_angleRad);
        p_stream.WriteExtended(e.E_hauteur);
        p_stream.WriteExtended(e.E_facteur_largeur);
        if (withCentring)
            p_stream.WriteInt32(e.E_centreSurPosition ? 1 : 0);
    }
}

void t_liste_ecriture::Lire_Stream(TStream& p_stream, const t_chaine8& p_version) {
    const bool withCentring = version_is_after(kCentringDate, VersionStamp(p_version));
    // The size passed must match what the loop reads for one mark: the short string, 50 bytes of
    // floats and, when present, 4 of flag.
    const int32_t count = p_stream.ReadCount(kMarkBytes + (withCentring ? kCentringBytes : 0));
    // The marks are read aside first, so that an exception during reading leaves the present list
    // untouched.
    std::vector<t_ecriture> marks(static_cast<size_t>(count));
    for (t_ecriture& e : marks) {
        e.E_texte = read_short_string(p_stream);
        e.E_position[0] = p_stream.ReadExtended();
        e.E_position[1] = p_stream.ReadExtended();
        e.E_angleRad = p_stream.ReadExtended();
        e.E_hauteur = p_stream.ReadExtended();
        e.E_facteur_largeur = p_stream.ReadExtended();
        // The order of the operands matters: without the flag in the format, nothing may be read
        // here, or the next mark would start four bytes late. Any value other than 1 means not
        // centred.
        e.E_centreSurPosition = withCentring && p_stream.ReadInt32() == 1;
    }
    vider();
    for (const t_ecriture& e : marks)
        Ajouter(e);
}

// ---------------------------------------------------------------------------------------------
// Outline
// ---------------------------------------------------------------------------------------------

std::unique_ptr<t_polygone_2d> t_liste_ecriture::EcritureOutlinePoly(const t_ecriture& mark) {
    // b runs along the text and u across it, both one letter height long, so the factors below are
    // in letter heights: for a height of 10, a factor of 0.24 moves a point by 2.4.
    const t_vect2 b = vect2_rotate(t_vect2{mark.E_hauteur, 0.0f}, mark.E_angleRad);
    const t_vect2 u = vect2_perpendicular(b, true);
    // The pixel size cancels out in the ratio: a text measured 62 wide and 31 high has letters of
    // 31 / 1.24 = 25, hence a length of 2.48 letter heights. A measured height of zero gives a
    // length of zero, and the box shrinks to a segment along u.
    const TextExtent extent =
        lettering_metrics().MeasureText(kLetteringFontFamily, kLetteringPixelHeight, mark.E_texte);
    // The text's length in letter heights; the measured height includes the descent.
    const float ratio = extent.height != 0.0f ? extent.width / (extent.height / (1.0f + kDescent)) : 0.0f;
    t_vect2 K0 = vect2_add_scaled(mark.E_position, u, kDescent);
    if (mark.E_centreSurPosition) {
        // Moves back by half the text's length, so that the position falls midway along it.
        K0 = vect2_add_scaled(K0, b, -ratio / 2.0f);
        K0 = vect2_add_scaled(K0, u, -0.5f);
    }
    const t_vect2 K1 = vect2_add_scaled(K0, b, ratio);
    auto poly = std::make_unique<t_polygone_2d>();
    poly->Ajouter(K0);
    poly->Ajouter(K1);
    poly->Ajouter(vect2_add(K1, u));
    poly->Ajouter(vect2_add(K0, u));
    // The first corner is repeated to close the contour: five points for four corners.
    poly->Ajouter(K0);
    return poly;
}

} // namespace tv
