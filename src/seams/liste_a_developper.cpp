// The list of meshes developed together and the marking shapes laid into all of them at once.
#include "seams/a_developper.h"

#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"

#include <utility>

namespace tv {

namespace {

// Every row a marking shape lays: drawn points of the flat panel, kept off the seams.
constexpr int32_t kTipePtMarquage = 3;
constexpr int32_t kModePtMarquage = 1;
constexpr float kProlongationMarquage = -10.0f;
constexpr float kLargeurMarquage = 0.0f;
constexpr t_coulRGB kCouleurMarquage{100, 100, 100};
constexpr int32_t kSansSection = -1;
// Length of an end mark of a marking polyline and its distance from the end.
constexpr float kLongueurMarqueFin = 0.01f;
// How far the twin end point of a one-sided end mark is moved towards its side.
constexpr float kDecalageMarqueUnCote = 0.001f;

// p_numero counts from the first node the shape itself adds, starting at 0, not from the mesh's
// own node list. The list's Ajouter_Maille_interne later shifts it to each mesh's numbering.
void AjouterPointMarquage(t_liste_Infopoint& p_maille, int32_t p_numero) {
    p_maille.Ajouter_element_Infopoint(p_numero, kTipePtMarquage, kModePtMarquage, 0, 0, 0);
}

} // namespace

// Each numero is looked up among the mesh's seam nodes, so this must be a seam row: an internal
// row numbers its points in another node list. Points go after those p_poly already holds.
void t_liste_Infopoint::AppendNodesToPolygon(const t_3dAdevelopper& p_maillage, t_polygone_3d& p_poly) const {
    const t_liste_vect3& noeuds = p_maillage.GetNoeuds_coutures();
    for (const t_infoPoint& point : Elements())
        p_poly.ajouter(noeuds.Items(point.numero));
}

// The entries are plain pointers, so popping them leaves the meshes alive and whoever owns them
// must still free them.
void t_liste_3dAdevelopper::ViderSansDetruire() {
    while (!f_elements.empty())
        f_elements.pop_back();
}

t_3dAdevelopper* t_liste_3dAdevelopper::get_valeur(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    return f_elements[static_cast<size_t>(p_indice)];
}

// Copies pointers, not meshes: both lists then name the same objects, and a list added to itself
// holds each of its meshes twice.
void t_liste_3dAdevelopper::AjouterElementsListe(const t_liste_3dAdevelopper& p_liste_3dAdevelopper) {
    // A copy first: the other list may be this one.
    const std::vector<t_3dAdevelopper*> autres = p_liste_3dAdevelopper.f_elements;
    f_elements.insert(f_elements.end(), autres.begin(), autres.end());
}

int32_t t_liste_3dAdevelopper::GetTotalNbNoeuds() const {
    int32_t total = 0;
    for (const t_3dAdevelopper* maillage : f_elements)
        total += maillage->NbNoeudsCouturesExtremites();
    return total;
}

void t_liste_3dAdevelopper::ViderElementsInternes() {
    for (t_3dAdevelopper* maillage : f_elements)
        maillage->ViderElementsInternes();
}

void t_liste_3dAdevelopper::ViderElementsInternesPanneauxDansZoneRefendue() {
    for (t_3dAdevelopper* maillage : f_elements)
        if (maillage->GetZoneRefendue())
            maillage->ViderElementsInternes();
}

// The development job calls this event after each strip it finishes. A mesh added to the list
// later does not receive it.
void t_liste_3dAdevelopper::SetProgressEvent(const t_ProgressEvent& p_ProgressEvent) {
    for (t_3dAdevelopper* maillage : f_elements)
        maillage->SetProgressEvent(p_ProgressEvent);
}

// The meshes may already hold different numbers of internal nodes, so the same node can get a
// different number in each.
void t_liste_3dAdevelopper::Ajouter_Noeud_interne(t_vect3 p_Noeud, t_vect3 p_normale, int32_t p_attribut) {
    for (t_3dAdevelopper* maillage : f_elements)
        maillage->Ajouter_Noeud_interne(p_Noeud, p_normale, p_attribut);
}

// The row's points must be numbered from 0 and their nodes must be the last n internal nodes of
// each mesh, so add the nodes first and nothing between them and this call. Each mesh gets its own
// renumbered copy; p_Maille itself is freed on return.
void t_liste_3dAdevelopper::Ajouter_Maille_interne(std::unique_ptr<t_liste_Infopoint> p_Maille,
                                                   float p_factProlongation, const std::string& p_layerIdent,
                                                   float p_width, t_coulRGB p_couleur,
                                                   int32_t p_idSectionMailleInterne,
                                                   const std::string& p_FiltrePanneauPourAjoutMarquage) {
    const int32_t n = p_Maille->GetCount();
    for (t_3dAdevelopper* maillage : f_elements) {
        auto copie = std::make_unique<t_liste_Infopoint>(*p_Maille);
        // With 12 internal nodes in this mesh and a row of 2, the shift is 10 and points 0 and 1
        // become 10 and 11.
        const int32_t decalage = maillage->Getnoeuds_internes_count() - n;
        for (int32_t i = 0; i < n; ++i) {
            t_infoPoint point = copie->get_element(i);
            point.numero += decalage;
            copie->set_element(i, point);
        }
        maillage->Ajouter_Maille_Interne(std::move(copie), p_factProlongation, p_layerIdent, p_width,
                                         p_couleur, p_idSectionMailleInterne,
                                         p_FiltrePanneauPourAjoutMarquage);
    }
}

// Both nodes go into the meshes before the row is handed over, since the row's shift is worked out
// from the node count at that moment.
void t_liste_3dAdevelopper::Ajouter_Segment(t_vect3 p_deb, t_vect3 p_fin, t_vect3 p_normaleDeb,
                                            t_vect3 p_normaleFin, const std::string& p_layerIdent,
                                            int32_t p_attribut) {
    auto maille = std::make_unique<t_liste_Infopoint>();
    Ajouter_Noeud_interne(p_deb, p_normaleDeb, p_attribut);
    AjouterPointMarquage(*maille, 0);
    Ajouter_Noeud_interne(p_fin, p_normaleFin, p_attribut);
    AjouterPointMarquage(*maille, 1);
    Ajouter_Maille_interne(std::move(maille), kProlongationMarquage, p_layerIdent, kLargeurMarquage,
                           kCouleurMarquage, kSansSection, std::string());
}

// The mark reaches p_demitaille to either side of p_pos: 0.05 along a unit axis gives a segment
// 0.1 long. p_axeNorme is not normalised here, so its length scales the mark.
void t_liste_3dAdevelopper::Ajouter_SegmentCentre(t_vect3 p_pos, t_vect3 p_NormaleLocale, float p_demitaille,
                                                  t_vect3 p_axeNorme, const std::string& p_layerIdent,
                                                  int32_t p_attribut) {
    Ajouter_Segment(vect3_add_scaled(p_pos, p_axeNorme, -p_demitaille),
                    vect3_add_scaled(p_pos, p_axeNorme, p_demitaille), p_NormaleLocale, p_NormaleLocale,
                    p_layerIdent, p_attribut);
}

void t_liste_3dAdevelopper::Ajouter_Croix(t_vect3 p_pos, t_vect3 p_NormaleLocale, float p_demitaille,
                                          t_vect3 p_axeNorme, t_vect3 p_perpNorme,
                                          const std::string& p_layerIdent, int32_t p_attribut) {
    Ajouter_SegmentCentre(p_pos, p_NormaleLocale, p_demitaille, p_axeNorme, p_layerIdent, p_attribut);
    Ajouter_SegmentCentre(p_pos, p_NormaleLocale, p_demitaille, p_perpNorme, p_layerIdent, p_attribut);
}

// The arm along p_axeNorme starts at p_pos and runs one way, while the bar along p_perpNorme is
// centred on it, which gives a T.
void t_liste_3dAdevelopper::Ajouter_DemiCroix(t_vect3 p_pos, t_vect3 p_NormaleLocale, float p_demitaille,
                                              t_vect3 p_axeNorme, t_vect3 p_perpNorme,
                                              const std::string& p_layerIdent, int32_t p_attribut) {
    Ajouter_Segment(p_pos, vect3_add_scaled(p_pos, p_axeNorme, p_demitaille), p_NormaleLocale,
                    p_NormaleLocale, p_layerIdent, p_attribut);
    Ajouter_SegmentCentre(p_pos, p_NormaleLocale, p_demitaille, p_perpNorme, p_layerIdent, p_attribut);
}

// Marks the ends of p_poly, not the polyline itself. Each marked end is a row of its own, so its
// point numbers start again at 0. Fewer than two points give no direction and lay nothing.
void t_liste_3dAdevelopper::Ajouter_MailleMarquage(const t_polygone_3d& p_poly, t_vect3 p_normaleLocale,
                                                   uint8_t p_IncludeDetailMark, const std::string& p_ident,
                                                   bool p_UnCoteSeulement, t_vect3 p_cote,
                                                   const std::string& p_FiltrePanneauPourAjoutMarquage) {
    const int32_t n = p_poly.GetCount();
    if (n < 2)
        return;
    // p_IncludeDetailMark 0 lays no mark, 1 marks the first end, 2 or more marks both.
    for (int32_t fin = 1; fin <= 2 && fin <= p_IncludeDetailMark; ++fin) {
        const t_vect3 p0 = fin == 1 ? p_poly.Items(0) : p_poly.Items(n - 1);
        const t_vect3 p1 = fin == 1 ? p_poly.Items(1) : p_poly.Items(n - 2);
        // The step points out of the polyline. With p0 = (0, 0, 0) and p1 = (1, 0, 0) it is
        // (-0.01, 0, 0), so the mark runs from x = -0.01 to x = -0.02.
        const t_vect3 pas = vect3_scale(vect3_unit(vect3_sub(p0, p1)), kLongueurMarqueFin);
        auto maille = std::make_unique<t_liste_Infopoint>();
        t_vect3 q = vect3_add(p0, pas);
        Ajouter_Noeud_interne(q, p_normaleLocale, 0);
        AjouterPointMarquage(*maille, 0);
        q = vect3_add(q, pas);
        Ajouter_Noeud_interne(q, p_normaleLocale, 0);
        AjouterPointMarquage(*maille, 1);
        // The row goes on from its outer end towards p_cote, of which just the direction counts.
        // It then holds four points, and its shift is taken over four nodes.
        if (p_UnCoteSeulement) {
            q = vect3_add_scaled(q, vect3_unit(p_cote), kDecalageMarqueUnCote);
            Ajouter_Noeud_interne(q, p_normaleLocale, 0);
            AjouterPointMarquage(*maille, 2);
            Ajouter_Noeud_interne(q, p_normaleLocale, 0);
            AjouterPointMarquage(*maille, 3);
        }
        Ajouter_Maille_interne(std::move(maille), kProlongationMarquage, p_ident, kLargeurMarquage,
                               kCouleurMarquage, kSansSection, p_FiltrePanneauPourAjoutMarquage);
    }
}

} // namespace tv
