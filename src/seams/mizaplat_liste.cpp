// Lists of development jobs, the strip between two polylines, drawable copies of developed
// panels and the piece developer of the scene-description reader.
#include "seams/mizaplat.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base_canvas.h"
#include "foundation/tolerances.h"
#include "platform/exceptions.h"
#include "scene/des_reader.h"
#include "scene/filaire_3d.h"

#include <utility>

namespace tv {

namespace {

// The options every development outside the panel development runs with.
constexpr bool kSansRepereLocal = false;
constexpr bool kSansDoubleMarquage = false;

// A new seam node at p_point and its row point, along a seam.
void AddStripSeamNode(t_3dAdevelopper& p_maillage, t_vect3 p_point, t_liste_Infopoint& p_rang) {
    // The node count read before the node is added is the index that node is about to get, so the
    // row point must be made first; with the two calls swapped it would refer to one node too far.
    p_rang.Ajouter_element_Infopoint(p_maillage.GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
    p_maillage.Ajouter_Noeud_coutures(p_point);
}

// Owns the developed job for as long as the pieces are in use and answers each call from it, so an
// index here is the job's own piece index.
class t_piecesDeveloppees : public DevelopedPieces {
public:
    explicit t_piecesDeveloppees(std::unique_ptr<t_mizaplat> p_job) : f_job(std::move(p_job)) {}
    int32_t GetCount() const override { return f_job->GetNb_laizes(); }
    float GetHeight(int32_t p_index) const override {
        return f_job->get_element(p_index)->Getcadre().hauteur;
    }
    void MoveBy(int32_t p_index, float p_dx, float p_dy) override {
        // Both offsets change sign on the way: MoveBy(i, 3, 5) ends in Translation(-3, -5).
        f_job->get_element(p_index)->Translation(-p_dx, -p_dy);
    }
    void AppendCopy(int32_t p_index, t_liste_ImageBase& p_pieces) override {
        p_pieces.set_element(p_pieces.GetCount(), *f_job->get_element(p_index));
    }

private:
    std::unique_ptr<t_mizaplat> f_job;
};

class t_developpeurPieces : public IPieceDeveloper {
public:
    std::unique_ptr<DevelopedPieces> Develop(t_3dFilaire& p_element, const t_infosZones& p_zones) override {
        auto job =
            std::make_unique<t_mizaplat>(t_3dAdevelopper::importer_depuis_3dFilaire(p_element, p_zones));
        // The development has to run before the job is wrapped, because the wrapper only reads,
        // moves and copies pieces and never starts it.
        job->Developpe(kSansRepereLocal, kSeamEndCornerAngle, kSansDoubleMarquage);
        return std::make_unique<t_piecesDeveloppees>(std::move(job));
    }
};

} // namespace

t_liste_mizaplat::t_liste_mizaplat(const t_liste_3dAdevelopper& p_liste_3dAdevelopper) {
    for (int32_t i = 0; i < p_liste_3dAdevelopper.GetCount(); ++i)
        f_elements.push_back(
            std::make_unique<t_mizaplat>(t_3dAdevelopper::copie(*p_liste_3dAdevelopper.get_valeur(i))));
}

void t_liste_mizaplat::developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                                 bool p_forceDoubleMarquage) {
    for (const std::unique_ptr<t_mizaplat>& job : f_elements)
        job->Developpe(p_useRepereLocalProjection, p_seuilAngleRechercheExtCoutures, p_forceDoubleMarquage);
}

// Throws for an index outside 0 to count - 1. The list keeps ownership, so the pointer dies with
// its element in supprimerElement or vider.
t_mizaplat* t_liste_mizaplat::get_valeur(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    return f_elements[static_cast<size_t>(p_indice)].get();
}

void t_liste_mizaplat::supprimerElement(int32_t p_indice) {
    // Called only for its range check: it throws before erase could be given an iterator outside
    // the list.
    get_valeur(p_indice);
    f_elements.erase(f_elements.begin() + p_indice);
}

void t_liste_mizaplat::vider() {
    // Destroys the jobs one by one from the last to the first.
    while (!f_elements.empty())
        f_elements.pop_back();
}

// Builds a two-row mesh from the polylines, develops it and appends to p_aPlat the stretch of
// outline between the two ends of the straight-grain line. Points already in p_aPlat stay as they
// are, and nothing is added when p_haut is empty or the development does not give exactly one
// piece.
void DevelopStripBetweenPolylines(const t_liste_vect3& p_haut, const t_polygone_3d& p_bas,
                                  t_polygone_2d& p_aPlat, bool p_miroir) {
    if (p_haut.GetCount() == 0)
        return;
    auto maillage = std::make_unique<t_3dAdevelopper>();
    auto rang1 = std::make_unique<t_liste_Infopoint>();
    auto rang2 = std::make_unique<t_liste_Infopoint>();
    // The lower row goes in first, so its nodes take the indices from 0 and the upper row starts
    // at p_bas.GetCount(); the straight-grain indices below depend on this order.
    for (const t_vect3& point : p_bas.Elements())
        AddStripSeamNode(*maillage, point, *rang1);
    for (const t_vect3& point : p_haut.Elements())
        AddStripSeamNode(*maillage, point, *rang2);
    const int32_t total = maillage->GetNoeuds_coutures().GetCount();
    // The line runs from the first to the last node of the upper row: with 4 lower and 3 upper
    // points, total is 7 and the indices are 4 and 6.
    maillage->Getinfo_indiceNoeudDroitFil().ajouter(p_bas.GetCount());
    maillage->Getinfo_indiceNoeudDroitFil().ajouter(total - 1);
    maillage->Getinfo_typeNoeudDroitFil().ajouter(kNoeudCouture);
    maillage->Getinfo_typeNoeudDroitFil().ajouter(kNoeudCouture);
    maillage->Getinfo_categorieDroitFil().ajouter(0);
    maillage->Getinfo_OffsetAngleDroitFil().Ajouter(0);
    maillage->Ajouter_Maille_coutures(std::move(rang1));
    maillage->Ajouter_Maille_coutures(std::move(rang2));
    maillage->ajout_infozones(2);

    std::unique_ptr<t_ImageBase> laize;
    {
        t_mizaplat job(std::move(maillage));
        job.Developpe(kSansRepereLocal, kSeamEndCornerAngle, kSansDoubleMarquage);
        if (job.GetNb_laizes() != 1)
            return;
        // The job is destroyed at the end of this block, so the piece is copied out to outlive it.
        laize = t_ImageBase::copie(*job.get_element(0), false);
    }
    const int32_t nb = laize->GetCount();
    // Marks where the new points start, so that mirroring leaves the caller's earlier points
    // alone.
    const int32_t dejaLa = p_aPlat.GetCount();
    int32_t i = laize->GetIdDroitFil1();
    const int32_t fin = laize->GetIdDroitFil2();
    // Backwards round the outline; at most once round when the end id names no point.
    for (int32_t pas = 0; pas < nb && i >= 0 && i < nb; ++pas) {
        p_aPlat.Ajouter(laize->get_pointXY(i));
        // Tested after the point is added, so the end point belongs to the result. With nb = 6, a
        // start at 1 and an end at 4, the walk adds 1, 0, 5, 4.
        if (i == fin)
            break;
        i = i == 0 ? nb - 1 : i - 1;
    }
    if (p_miroir) {
        for (int32_t k = dejaLa; k < p_aPlat.GetCount(); ++k) {
            const t_vect2 point = p_aPlat.Items(k);
            p_aPlat.set_element(k, {point[0], -point[1]});
        }
    }
}

std::unique_ptr<t_ListeImageBaseCanvas> ImageListToCanvasList(const t_liste_ImageBase& p_liste) {
    auto resultat = std::make_unique<t_ListeImageBaseCanvas>();
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        std::unique_ptr<t_ImageBase_canvas> canvas =
            t_ImageBase_canvas::copie(*p_liste.get_element(i), false);
        // Must come before the move below, which leaves canvas null.
        canvas->LireFromTypePoint(false, false);
        resultat->ajoute(std::move(canvas));
    }
    return resultat;
}

void InstallerDeveloppeurPieces() {
    // Static because set_piece_developer gets only its address, which must stay valid after this
    // function returns. One object can serve every call, since it has no fields and Develop makes
    // a new job each time.
    static t_developpeurPieces developpeur;
    set_piece_developer(&developpeur);
}

} // namespace tv
