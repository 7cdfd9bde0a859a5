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

    std::vector<PublishedAnchor> ancres;
    std::vector<std::string> refs;

protected:
    Publisher(const Publisher&) = default;

    // Once per model: a fixed node and its rotation node for each anchor, at the anchor in the
    // model frame.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override {
        return IsCSTExportRefused(*this, p_export, {.needsStructuralList = false});
    }
    bool ExportCSTObjects(const CSTExportContext& p_export) override {
        auto* liste = GetCSTList(p_export);
        t_SuiviModelFile* suivi = p_export.SuiviModel;
        if (liste == nullptr || suivi == nullptr)
            return false;
        const t_mat44 m = mat44_multiply(suivi->f_MatMiseEnPlaceCST, GetFrame(p_export.repere));
        for (const PublishedAnchor& a : ancres)
            CreateCSTFixedAttachmentPoints(*this, *suivi, *liste, mat44_transform_point(m, a.point), a.nom,
                                           -1);
        return true;
    }
};

template <class T> T& add(t_elt3d_complexe& p_parent, std::unique_ptr<T> p_child) {
    T& ref = *p_child;
    p_parent.ajouter_element(std::move(p_child));
    return ref;
}

} // namespace tv::test
