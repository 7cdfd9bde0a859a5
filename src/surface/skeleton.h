// The definition of one sail's shape: the four corners, the outline, the control sections placed
// by the designer and the induced sections derived from them, with the settings that the surface
// construction and the zones read.
#pragma once

#include "curves/courbe.h"
#include "curves/triangle_tools.h"
#include "surface/contour.h"
#include "surface/profil.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tv {

class ISailContext;

class t_skeleton {
public:
    // The outline laws in their stream order.
    enum LoiContour : int32_t {
        kChuteRond,
        kChuteDevers,
        kCorneRond,
        kCorneDevers,
        kGuindantRond,
        kGuindantDevers,
        kBordureRond,
        kBordureDevers,
        kNbLois
    };
    using LoisContour = std::array<std::unique_ptr<t_courbe>, kNbLois>;

    t_skeleton(const t_skeleton&) = delete;
    t_skeleton& operator=(const t_skeleton&) = delete;
    ~t_skeleton();

    // The assembling step of the reader: the corners as given, the four edges made from copies of
    // the eight laws (which are freed), the outline, and the control sections sorted by luff
    // height.
    static std::unique_ptr<t_skeleton> Assembler(ISailContext* p_parent, const t_triangle& p_triangle,
                                                 LoisContour p_lois, std::unique_ptr<t_Sections> p_sections);

    ISailContext* Getparent() const { return f_parent; }
    t_Contour& Getcontour() const { return *f_Contour; }
    const t_triangle& Gettriangle() const { return f_triangle; }

    int32_t GetNbSectionsDeControle() const { return f_SectionsDeControle->GetCount(); }
    int32_t GetNbSectionsInduite() const { return f_SectionsInduites->GetCount(); }
    // The section at the index; nil outside 0 .. count - 1.
    t_Profil* get_sectionDeControle(int32_t p_indice) const;
    t_Profil* get_sectionInduite(int32_t p_indice) const;

    bool GetSymetrique() const { return f_symetrique; }
    void SetSymetrique(bool p_value) { f_symetrique = p_value; }
    // The symmetry frame of the corners, built on first request after an invalidation: valid for
    // a parallelogram, its origin the middle of tack and clew, x towards the clew, y towards the
    // middle of the head corners, z = x × y.
    t_vect3 GetSymRef() const;
    t_vect3 GetSymX() const;
    t_vect3 GetSymY() const;
    t_vect3 GetSymZ() const;
    bool GetSymRefValid() const;

    // A control section lies below the foot (the first one's luff height below -1e-10, or not a
    // number) / above the head (the last one's leech height above 1.0000000001).
    bool GetProfileBasEnDessousBordure() const;
    bool GetProfileHautAuDessusCorne() const;

private:
    t_skeleton() = default;
    void CalculerPlanSym() const;

    ISailContext* f_parent = nullptr;
    std::unique_ptr<t_Contour> f_Contour;
    std::unique_ptr<t_Sections> f_SectionsDeControle;
    std::unique_ptr<t_Sections> f_SectionsInduites;
    t_triangle f_triangle;
    bool f_symetrique = false;
    mutable bool f_planSym_ok = false;
    mutable t_vect3 f_SymRef{};
    mutable t_vect3 f_SymX{};
    mutable t_vect3 f_SymY{};
    mutable t_vect3 f_SymZ{};
    mutable bool f_SymRefValid = false;
};

} // namespace tv
