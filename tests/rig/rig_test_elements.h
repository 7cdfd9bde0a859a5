// Rig elements for tests: one that publishes given anchors and, in a structural model, writes a
// fixed node for each anchor; and a check of three coordinates.
#pragma once

#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "rig/element_rig.h"
#include "rig/structural_attachment.h"
#include "rig/structural_model.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"

#include <memory>
#include <string>
#include <vector>

// Three coordinates, each within 1e-5 of the expected ones (a braced list or a t_vect3).
#define EXPECT_VECT(actual, ...) EXPECT_THAT((actual), ::tv::test::NearVec(::tv::t_vect3(__VA_ARGS__), 1e-5))

namespace tv::test {

struct PublishedAnchor {
    std::string nom;
    t_vect3 point{0, 0, 0};
    t_mat44 rotation = mat44_identity();
};

class Publisher : public t_ElementRig {
public:
    explicit Publisher(const std::string& p_nom, std::vector<PublishedAnchor> p_ancres = {})
        : ancres(std::move(p_ancres)) {
        Setidentificateur(p_nom);
    }
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new Publisher(*this));
    }
    void BuildMesh() override {
        ViderAncragesInduits();
        for (const PublishedAnchor& a : ancres)
            AjouterAncrageInduit(a.nom, a.point, a.rotation);
    }
    void GetRefElementDependants(TStringList& pv_noms, bool, bool, TStringList*) override {
        for (const std::string& ref : refs)
            pv_noms.Add(ref);
    }

    // Once per model: a fixed node and its rotation node for each anchor, at the anchor in the
    // model frame.
    bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                      t_SuiviModelFile* p_suivi, t_elt3d_complexe* p_liste, bool p_trim,
                                      const ElementRefs* p_exclus, bool p_force, bool p_recurse,
                                      TStringList* p_exportes, t_elt3d_complexe* p_root, t_element3D* p_seul,
                                      t_elt3d_complexe* p_dock, bool p_iq) override {
        if (p_exportes->IndexOf(Getidentificateur()) >= 0)
            return false;
        if (!t_element3D::CompleterListeElementCSTFile(p_repere, p_repereRoot, p_suivi, p_liste, p_trim,
                                                       p_exclus, p_force, p_recurse, p_exportes, p_root,
                                                       p_seul, p_dock, p_iq))
            return false;
        auto* liste = dynamic_cast<t_CST_listeObject*>(p_liste);
        if (liste == nullptr || p_suivi == nullptr)
            return false;
        const t_mat44 m = mat44_multiply(p_suivi->f_MatMiseEnPlaceCST, GetFrame(p_repere));
        for (const PublishedAnchor& a : ancres)
            CreateCSTFixedAttachmentPoints(*this, *p_suivi, *liste, mat44_transform_point(m, a.point), a.nom,
                                           -1);
        return true;
    }

    std::vector<PublishedAnchor> ancres;
    std::vector<std::string> refs;

protected:
    Publisher(const Publisher&) = default;
};

template <class T> T& add(t_elt3d_complexe& p_parent, std::unique_ptr<T> p_child) {
    T& ref = *p_child;
    p_parent.ajouter_element(std::move(p_child));
    return ref;
}

} // namespace tv::test
