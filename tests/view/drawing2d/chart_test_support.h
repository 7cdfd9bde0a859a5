// Shared pieces of the chart tests: a model that counts its repaint requests, and elements made
// from point lists.
#pragma once

#include "view/drawing2d/graphic_editor_model.h"

#include <initializer_list>

namespace tv::test {

// A chart model of a given size that counts the repaints it asks for.
class CountingChart : public GraphicEditorModel {
public:
    CountingChart(int32_t p_width, int32_t p_height) { SetControlSize(p_width, p_height); }

    int immediate = 0; // Redessiner: the chart was drawn again
    int deferred = 0;  // a repaint of the present bitmap was asked for

protected:
    void RequestRepaint(bool p_now) override { ++(p_now ? immediate : deferred); }
};

inline t_liste_vect2 points(std::initializer_list<t_vect2> p_points) {
    t_liste_vect2 list;
    for (const t_vect2& p : p_points)
        list.Edit()->push_back(p);
    return list;
}

// An element showing a client-kept point list.
inline t_GraphicElement point_element(const t_liste_vect2& p_points) {
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = &p_points;
    return e;
}

} // namespace tv::test
