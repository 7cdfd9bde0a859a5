/*
 * Turns a tree of structural model objects into text lines and compares them with a listing stored
 * on disk, so that a test can check a whole model at once. cst_tree_lines walks the tree depth
 * first; a line gives an object's depth, class, names, source, position and links, separated by
 * '|'. Links are written as the target's name, through cst_name, so the text does not depend on
 * addresses. matches_cst_listing then goes through file and lines in step and reports the first
 * difference.
 */
#include "cst_tree_lines.h"

#include "foundation/units.h"
#include "platform/number_text.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "support/source_paths.h"

#include <fstream>
#include <string_view>
#include <utility>

namespace tv::test {

namespace {

std::string number(float p_valeur) {
    return float_to_text(double(Round(double(p_valeur) * 1e6)) / 1e6);
}

// The links of one object, written as they are added.
class Links {
public:
    // A null link leaves no trace in the text, so a listing shows only the links that are set.
    void Add(std::string_view p_champ, const t_element3D* p_lien) {
        if (p_lien != nullptr)
            Append(p_champ, cst_name(p_lien));
    }
    // Writes a list as one field with its names in order, as in "liste=A,B". An empty list writes
    // no field, while a null entry inside a list appears as "-".
    template <class List> void AddAll(std::string_view p_champ, const List& p_liens) {
        std::string noms;
        for (const auto* lien : p_liens)
            noms += (noms.empty() ? "" : ",") + cst_name(lien);
        if (!p_liens.empty())
            Append(p_champ, noms);
    }
    const std::string& Text() const { return f_texte; }

private:
    void Append(std::string_view p_champ, const std::string& p_valeur) {
        // The separator goes in front of a field only when another precedes it, giving
        // "lienP1=A;lienP2=B" with no ';' at either end.
        if (!f_texte.empty())
            f_texte += ';';
        f_texte += std::string(p_champ) + "=" + p_valeur;
    }
    std::string f_texte;
};

// Calls p_f with the object as a T if it is one, and says whether it was. A null pointer gives
// false. Chained with ||, the calls stop at the first type that matches.
template <class T, class F> bool with(const t_element3D* p_element, F p_f) {
    if (const auto* objet = dynamic_cast<const T*>(p_element)) {
        p_f(*objet);
        return true;
    }
    return false;
}

// Fields come out in the order of the Add calls, so changing that order changes the listings. A
// class deriving from one earlier in the chain would be written with the earlier one's fields. A
// type that is not in the chain, such as t_CST_TFL or t_CST_TIS, gives an empty string.
std::string links_of(const t_element3D* e) {
    Links l;
    with<t_CST_PTS>(e,
                    [&](const t_CST_PTS& o) {
                        l.Add("lienPAssoc", o.lienPAssoc);
                        l.Add("lienPTSPosAssoc", o.lienPTSPosAssoc);
                        l.Add("IQV2_linkedWithNode", o.IQV2_linkedWithNode);
                    }) ||
        with<t_CST_PTD>(e,
                        [&](const t_CST_PTD& o) {
                            l.Add("lienP", o.lienP);
                            l.Add("lienPr", o.lienPr);
                            l.Add("IQ_lienP2_ForRigidLinkNodeToBeam", o.IQ_lienP2_ForRigidLinkNodeToBeam);
                        }) ||
        with<t_CST_PRL>(e,
                        [&](const t_CST_PRL& o) {
                            l.Add("lienP1", o.lienP1);
                            l.Add("lienP2", o.lienP2);
                            l.Add("lienPR1", o.lienPR1);
                            l.Add("lienPR2", o.lienPR2);
                            l.Add("lienSec1", o.lienSec1);
                            l.Add("lienSec2", o.lienSec2);
                        }) ||
        with<t_CST_PhysicalBeam>(e,
                                 [&](const t_CST_PhysicalBeam& o) {
                                     l.AddAll("listeNodes", o.listeNodes);
                                     l.AddAll("listeSections", o.listeSections);
                                 }) ||
        with<t_CST_SFT>(e,
                        [&](const t_CST_SFT& o) {
                            l.Add("lienP1", o.lienP1);
                            l.AddAll("PtsIntermediaires", o.PtsIntermediaires);
                            l.Add("lienP2", o.lienP2);
                            l.Add("lienTFL", o.lienTFL);
                        }) ||
        with<t_CST_T3L>(e,
                        [&](const t_CST_T3L& o) {
                            l.Add("lienP1", o.lienP1);
                            l.Add("lienP2", o.lienP2);
                            l.Add("lienP3", o.lienP3);
                            l.Add("lienP4", o.lienP4);
                            l.Add("Tissu", o.Tissu);
                            l.Add("IQ_VOI", o.IQ_VOI);
                        }) ||
        with<t_CST_VOI>(e,
                        [&](const t_CST_VOI& o) {
                            l.AddAll("listePTSPTD", o.listePTSPTD);
                            l.Add("Pt_Tack", o.Pt_Tack);
                            l.Add("Pt_Clew", o.Pt_Clew);
                            l.Add("Pt_HeadAft", o.Pt_HeadAft);
                            l.Add("Pt_HeadFwd", o.Pt_HeadFwd);
                        }) ||
        with<t_CST_RLS>(e,
                        [&](const t_CST_RLS& o) {
                            l.AddAll("listePRL", o.listePRL);
                            l.AddAll("listePTDPTSRLS", o.listePTDPTSRLS);
                            l.Add("PhysicalBeam", o.PhysicalBeam);
                        }) ||
        with<t_CST_BLSEG>(e, [&](const t_CST_BLSEG& o) { l.AddAll("liste", o.liste); }) ||
        with<t_CST_GLD>(e,
                        [&](const t_CST_GLD& o) {
                            l.AddAll("listePtsGlissants", o.listePtsGlissants);
                            l.Add("RailRef", o.RailRef);
                        }) ||
        with<t_CST_LSN>(e,
                        [&](const t_CST_LSN& o) {
                            l.Add("lienP1", o.lienP1);
                            l.Add("lienP2", o.lienP2);
                        }) ||
        with<t_CST_LSQ>(e,
                        [&](const t_CST_LSQ& o) {
                            l.Add("lienPR1", o.lienPR1);
                            l.Add("lienPR2", o.lienPR2);
                            l.Add("PRL", o.PRL);
                        }) ||
        with<t_CST_Windage>(e,
                            [&](const t_CST_Windage& o) {
                                l.AddAll("listeLiensCables", o.listeLiensCables);
                                l.AddAll("listeLiensPhysicalBeams", o.listeLiensPhysicalBeams);
                            }) ||
        with<t_CST_IQContactSegment>(
            e,
            [&](const t_CST_IQContactSegment& o) { l.AddAll("listePTSPTDSegment", o.listePTSPTDSegment); }) ||
        with<t_CST_IQContactLineToPolyline>(e,
                                            [&](const t_CST_IQContactLineToPolyline& o) {
                                                l.Add("ContactSegment", o.ContactSegment);
                                                l.AddAll("listePTSPTDPolyline", o.listePTSPTDPolyline);
                                                l.Add("RLSPolyline", o.RLSPolyline);
                                            }) ||
        with<t_CST_IQBeamRelease>(e, [&](const t_CST_IQBeamRelease& o) { l.Add("PRLRef", o.PRLRef); }) ||
        with<t_CST_IQRigidBody>(e, [&](const t_CST_IQRigidBody& o) {
            l.AddAll("listePTS", o.listePTS);
            l.Add("PTSConnectedTo", o.PTSConnectedTo);
        });
    // The value of the chain itself is not used: the matching lambda has already filled l.
    return l.Text();
}

// A node may carry several names and its own line shows them all, joined by ';'. Links to it use
// only the first, through cst_name.
std::string names_of(const t_element3D* p_element) {
    if (const auto* node = dynamic_cast<const t_CST_PT*>(p_element)) {
        std::string noms;
        for (int i = 0; i < node->nomsCST.GetCount(); ++i)
            noms += (i > 0 ? ";" : "") + node->nomsCST[i];
        return noms;
    }
    return cst_name(p_element);
}

std::string source_of(const t_element3D* e) {
    std::string s;
    // The generic lambda is instantiated for the concrete type that with found, which is how one
    // body can read source from all these classes.
    const auto take = [&s](const auto& o) { s = o.source; };
    with<t_CST_listeObject>(e, take) || with<t_CST_PT>(e, take) || with<t_CST_SCM>(e, take) ||
        with<t_CST_PRL>(e, take) || with<t_CST_PhysicalBeam>(e, take) || with<t_CST_TFL>(e, take) ||
        with<t_CST_SFT>(e, take) || with<t_CST_TIS>(e, take) || with<t_CST_T3L>(e, take) ||
        with<t_CST_VOI>(e, take) || with<t_CST_RLS>(e, take) || with<t_CST_BLSEG>(e, take) ||
        with<t_CST_GLD>(e, take) || with<t_CST_LSN>(e, take) || with<t_CST_LSQ>(e, take) ||
        with<t_CST_Windage>(e, take) || with<t_CST_FFF>(e, take) || with<t_CST_NUL>(e, take) ||
        with<t_CST_IQContactSegment>(e, take) || with<t_CST_IQContactLineToPolyline>(e, take) ||
        with<t_CST_IQBeamRelease>(e, take) || with<t_CST_IQRigidBody>(e, take);
    return s;
}

// Writes the object, then its children one level deeper, so parents come before their contents and
// siblings keep their list order. p_element must not be null.
void add_lines(const t_element3D* p_element, int p_profondeur, std::vector<std::string>& pv_lignes) {
    std::string position;
    // Only these two node types get a position, and it is the absolute one. For others the field
    // stays empty but its '|' are still written, so the links remain the sixth field.
    if (dynamic_cast<const t_CST_PTS*>(p_element) != nullptr ||
        dynamic_cast<const t_CST_PTD*>(p_element) != nullptr) {
        const t_vect3 p = GetCSTPointAbsolutePos(p_element);
        position = number(p[0]) + "," + number(p[1]) + "," + number(p[2]);
    }
    pv_lignes.push_back(std::to_string(p_profondeur) + "|" + std::string(p_element->GetClassName()) + "|" +
                        names_of(p_element) + "|" + source_of(p_element) + "|" + position + "|" +
                        links_of(p_element));
    // Only a list object has children here; other types end the recursion.
    if (const auto* liste = dynamic_cast<const t_CST_listeObject*>(p_element))
        for (int32_t i = 0; i < liste->Getelements().GetCount(); ++i)
            add_lines(liste->Getelements().get_element(i), p_profondeur + 1, pv_lignes);
}

} // namespace

// Gives the name under which an object appears in links. "-" means a null pointer, an empty string
// an object without a name or of a type not handled below.
std::string cst_name(const t_element3D* e) {
    if (e == nullptr)
        return "-";
    // Nodes keep a list of names instead of a single one; the first stands for the node.
    if (const auto* node = dynamic_cast<const t_CST_PT*>(e))
        return node->nomsCST.GetCount() > 0 ? node->nomsCST[0] : std::string();
    std::string nom;
    const auto take = [&nom](const auto& o) { nom = o.nomCST; };
    // t_CST_TIS and t_CST_Windage spell the field NomCST, hence a second lambda for these two.
    const auto takeCap = [&nom](const auto& o) { nom = o.NomCST; };
    with<t_CST_listeObject>(e, take) || with<t_CST_SCM>(e, take) || with<t_CST_PRL>(e, take) ||
        with<t_CST_PhysicalBeam>(e, take) || with<t_CST_TFL>(e, take) || with<t_CST_SFT>(e, take) ||
        with<t_CST_TIS>(e, takeCap) || with<t_CST_T3L>(e, take) || with<t_CST_VOI>(e, take) ||
        with<t_CST_RLS>(e, take) || with<t_CST_BLSEG>(e, take) || with<t_CST_GLD>(e, take) ||
        with<t_CST_LSN>(e, take) || with<t_CST_LSQ>(e, take) || with<t_CST_Windage>(e, takeCap) ||
        with<t_CST_FFF>(e, take) || with<t_CST_NUL>(e, take) || with<t_CST_IQContactSegment>(e, take) ||
        with<t_CST_IQContactLineToPolyline>(e, take) || with<t_CST_IQBeamRelease>(e, take) ||
        with<t_CST_IQRigidBody>(e, take);
    return nom;
}

// The list passed in is itself the first line, at depth 0; its direct elements are at depth 1.
std::vector<std::string> cst_tree_lines(const t_CST_listeObject& p_liste) {
    std::vector<std::string> lignes;
    add_lines(&p_liste, 0, lignes);
    return lignes;
}

::testing::AssertionResult matches_cst_listing(const std::vector<std::string>& p_listing,
                                               const std::string& p_fichier) {
    // A name starting with '/' is used as it stands; others are taken from the rig test data
    // folder.
    const std::string chemin = !p_fichier.empty() && p_fichier[0] == '/'
                                   ? p_fichier
                                   : std::string(TV_RIG_TEST_DATA) + "/" + p_fichier;
    std::ifstream entree(chemin);
    if (!entree)
        return ::testing::AssertionFailure() << "cannot read " << chemin;
    std::string ligne;
    size_t numero = 0;
    size_t k = 0;
    while (std::getline(entree, ligne)) {
        ++numero;
        // Files with CRLF line ends leave a '\r' after getline; it has to go before the
        // comparison.
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        // Searching from position 0 only tests the first character. Just these lines are skipped:
        // an empty line is compared like any other.
        if (ligne.rfind('#', 0) == 0)
            continue;
        // Must come before p_listing[k] is read: the file may have more lines than the listing.
        if (k >= p_listing.size())
            return ::testing::AssertionFailure() << p_fichier << ":" << numero << ": expected \"" << ligne
                                                 << "\", the listing ends after " << k << " lines";
        if (p_listing[k] != ligne)
            return ::testing::AssertionFailure()
                   << p_fichier << ":" << numero << ": expected \"" << ligne << "\", listing line " << k + 1
                   << " is \"" << p_listing[k] << "\"";
        ++k;
    }
    // The file ran out first. Without this check, a file holding just the start of the listing
    // would pass.
    if (k < p_listing.size())
        return ::testing::AssertionFailure() << p_fichier << " ends after " << k << " lines; listing line "
                                             << k + 1 << " is \"" << p_listing[k] << "\"";
    return ::testing::AssertionSuccess();
}

} // namespace tv::test
