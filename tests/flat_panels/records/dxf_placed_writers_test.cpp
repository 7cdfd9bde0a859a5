// The drawing writer's flat form and the 3D polygon list writer, read by ezdxf: every entity lies
// where ezdxf's own expansion of the drawing's blocks puts it, and every name is one ezdxf takes.
#include "curves/listes_polygones.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "platform/exceptions.h"
#include "support/reader_check.h"
#include "support/source_paths.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

std::unique_ptr<t_elementDxf2005> entity(t_fonction2005 p_kind, const std::string& p_layer,
                                         std::initializer_list<t_vect3> p_points) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = p_kind;
    e->f_layer = p_layer;
    if (p_kind == t_fonction2005::F_POLYLINE2005) {
        e->f_listePoint = std::make_unique<t_liste_vect3>();
        for (const t_vect3& p : p_points)
            e->f_listePoint->ajouter(p);
        return e;
    }
    const std::vector<t_vect3> points(p_points);
    t_vect3* const champs[] = {&e->f_pt1, &e->f_pt2, &e->f_pt3, &e->f_pt4};
    for (size_t i = 0; i < points.size(); ++i)
        *champs[i] = points[i];
    return e;
}

t_blocDxf2005& add_block(t_fichierDxf2005& p_dessin, const std::string& p_name) {
    auto instance = std::make_unique<t_instanceBloc>(true);
    instance->f_bloc = std::make_unique<t_blocDxf2005>();
    instance->f_bloc->f_identificateur = p_name;
    t_blocDxf2005& bloc = *instance->f_bloc;
    p_dessin.f_listeBloc.Ajouter(std::move(instance));
    return bloc;
}

std::unique_ptr<t_instanceBloc> placement(t_blocDxf2005& p_bloc, t_vect3 p_at, t_vect3 p_scale,
                                          float p_rotation) {
    auto instance = std::make_unique<t_instanceBloc>(false);
    instance->f_bloc = OwnedOrBorrowed<t_blocDxf2005>::Borrow(&p_bloc);
    instance->f_translation = p_at;
    instance->f_echelle = p_scale;
    instance->f_rotation = p_rotation;
    return instance;
}

// A block reference inside p_in.
t_instanceBloc& place_in(t_blocDxf2005& p_in, t_blocDxf2005& p_bloc, t_vect3 p_at, t_vect3 p_scale,
                         float p_rotation) {
    auto reference = std::make_unique<t_elementDxf2005>();
    reference->f_fonction = t_fonction2005::F_INSTANCEBLOC2005;
    reference->f_layer = "0";
    reference->f_instanceBloc = placement(p_bloc, p_at, p_scale, p_rotation);
    t_instanceBloc& instance = *reference->f_instanceBloc;
    p_in.ajouter(std::move(reference));
    return instance;
}

// Blocks nested three deep, placed scaled, non-uniformly scaled, mirrored, turned and carried into
// a reversed extrusion, from the model space and from a top-level placement, with layer names CAD
// programs refuse; and a block that is never placed. Skewed, blocks turned inside blocks scaled
// unevenly are sheared, which no single placement can say: ezdxf's expansion only comes near
// then, so it is the reference of the drawing that is not skewed.
void fill_nested_drawing(t_fichierDxf2005& p_dessin, bool p_skewed) {
    using K = t_fonction2005;
    t_blocDxf2005& tip = add_block(p_dessin, "Tip");
    tip.ajouter(entity(K::F_CIRCLE2005, "Tip: circle", {{1, 1, 0}, {1.5f, 1, 0}, {1.5f, 1, 0}, {0, 0, 1}}));
    tip.ajouter(entity(K::F_LINE2005, "Tip/line", {{0, 0, 0}, {2, 1, 0.5f}}));
    auto ellipse = entity(K::F_ELLIPSE2005, "Tip", {{-1, 0, 0}, {-1, 2, 0}, {-1, 2, 0}, {0, 0, 1}});
    ellipse->f_param1 = 0.4f;
    ellipse->f_param2 = 0.5f;
    ellipse->f_param3 = 4.0f;
    tip.ajouter(std::move(ellipse));
    auto mesh = entity(K::F_POLYLINE2005, "Mesh", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}});
    mesh->f_listeFacette = std::make_unique<t_liste_facette>();
    mesh->f_listeFacette->ajouter({0, 1, 2, -1});
    mesh->f_listeFacette->ajouter({0, 2, 3, -1});
    tip.ajouter(std::move(mesh));

    t_blocDxf2005& batten = add_block(p_dessin, "Batten");
    batten.ajouter(entity(K::F_POLYLINE2005, "Batten", {{0, 0, 0}, {3, 0, 0}, {4, 1, 1}}));
    batten.ajouter(entity(K::F_ARC2005, "Batten", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}}));
    auto texte = entity(K::F_TEXT2005, "Batten", {{1, -1, 0}});
    texte->f_text = "B";
    texte->f_textHeight = 0.5f;
    texte->f_textRot = 20;
    batten.ajouter(std::move(texte));
    batten.ajouter(entity(K::F_POINT2005, "Batten", {{2, 2, 2}}));
    place_in(batten, tip, {1, 0, 0}, {0.5f, -0.5f, 0.5f}, p_skewed ? 45 : 180);

    t_blocDxf2005& panel = add_block(p_dessin, "Panel");
    panel.ajouter(entity(K::F_ARC2005, "Panel", {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}}));
    place_in(panel, batten, {5, 0, 0}, {1, 1, 1}, p_skewed ? -30 : 180);
    place_in(panel, batten, {-5, 0, 0}, {-1, 1, 1}, 0);

    add_block(p_dessin, "Spare").ajouter(entity(K::F_LINE2005, "Spare", {{0, 0, 0}, {9, 9, 9}}));

    t_blocDxf2005& model = *p_dessin.ModelSpace();
    model.ajouter(entity(K::F_LINE2005, "Sail: head/1", {{0, 0, 0}, {10, 0, 0}}));
    model.ajouter(entity(K::F_CIRCLE2005, "Sail: head/1", {{0, 5, 0}, {1, 5, 0}, {1, 5, 0}, {0, 0, 1}}));
    place_in(model, batten, {10, 5, 0}, {2, 2, 2}, 30);
    place_in(model, panel, {0, -10, 0}, {3, 1, 1}, 90);
    t_instanceBloc& reversed = place_in(model, tip, {2, 3, 1}, {1, 1, 1}, 15);
    reversed.f_instanceExtrusionDir = {0, 0, -1};
    reversed.f_instanceExtrusionDirDefined = true;
    p_dessin.f_listeInstanceBloc.Ajouter(placement(panel, {0, 20, 0}, {1, 2, 1}, 10));
}

struct Placed {
    std::string kind;
    std::string layer;
    std::vector<t_vect3> points;
};

// The entities of each file the report lists.
std::vector<std::vector<Placed>> placed_of(const std::string& p_report) {
    std::vector<std::vector<Placed>> files;
    for (const std::string& line : test::report_lines(p_report)) {
        if (line.starts_with("file ")) {
            files.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        Placed p;
        std::string points;
        std::getline(fields, p.kind, '\t');
        std::getline(fields, p.layer, '\t');
        std::getline(fields, points);
        std::istringstream list(points);
        for (std::string point; std::getline(list, point, ';');) {
            t_vect3 v{};
            std::istringstream coordinates(point);
            char comma = 0;
            coordinates >> v[0] >> comma >> v[1] >> comma >> v[2];
            p.points.push_back(v);
        }
        if (!files.empty())
            files.back().push_back(p);
    }
    return files;
}

double distance(t_vect3 a, t_vect3 b) {
    return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]);
}

double distance_to_segment(t_vect3 p, t_vect3 a, t_vect3 b) {
    double ab[3];
    double ap[3];
    double t = 0;
    double l2 = 0;
    for (size_t k = 0; k < 3; ++k) {
        ab[k] = double(b[k]) - a[k];
        ap[k] = double(p[k]) - a[k];
        t += ab[k] * ap[k];
        l2 += ab[k] * ab[k];
    }
    t = l2 > 0 ? std::clamp(t / l2, 0.0, 1.0) : 0;
    return std::hypot(ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]);
}

// Points, texts and meshes (and the polygons made of their vertices) are their positions; the
// others the polyline through their points.
bool is_curve(const Placed& p_entity) {
    return p_entity.kind != "POINT" && p_entity.kind != "TEXT" &&
           !(p_entity.kind == "POLYLINE" && p_entity.layer == "Mesh");
}

double distance_to(t_vect3 p, const Placed& p_entity) {
    double d = std::numeric_limits<double>::infinity();
    if (is_curve(p_entity) && p_entity.points.size() > 1) {
        for (size_t i = 0; i + 1 < p_entity.points.size(); ++i)
            d = std::min(d, distance_to_segment(p, p_entity.points[i], p_entity.points[i + 1]));
        return d;
    }
    for (const t_vect3& q : p_entity.points)
        d = std::min(d, distance(p, q));
    return d;
}

// Each lies within p_tolerance of the other, point by point.
bool same_place(const Placed& a, const Placed& b, double p_tolerance) {
    if (a.points.empty() || b.points.empty())
        return a.points.empty() && b.points.empty();
    return std::ranges::all_of(a.points, [&](t_vect3 p) { return distance_to(p, b) <= p_tolerance; }) &&
           std::ranges::all_of(b.points, [&](t_vect3 p) { return distance_to(p, a) <= p_tolerance; });
}

// What p_written holds that p_reference has not in the same place on the same layer, and the
// other way round; empty when both place the same entities.
std::vector<std::string> misplaced(const std::vector<Placed>& p_written, std::vector<Placed> p_reference,
                                   double p_tolerance) {
    std::vector<std::string> faults;
    for (const Placed& w : p_written) {
        const auto found = std::ranges::find_if(p_reference, [&](const Placed& r) {
            return r.layer == w.layer && same_place(w, r, p_tolerance);
        });
        if (found == p_reference.end())
            faults.push_back("written but not placed so: " + w.kind + " " + w.layer);
        else
            p_reference.erase(found);
    }
    for (const Placed& r : p_reference)
        faults.push_back("placed but not written: " + r.kind + " " + r.layer);
    return faults;
}

std::vector<Placed> without_texts(const std::vector<Placed>& p_entities) {
    std::vector<Placed> drawn;
    std::ranges::copy_if(p_entities, std::back_inserter(drawn),
                         [](const Placed& p) { return p.kind != "TEXT"; });
    return drawn;
}

TEST(DxfPlacedWriters, EzdxfFindsEveryEntityWhereItsOwnExpansionPutsIt) {
    test::TempDir dir;
    std::vector<std::string> files;
    for (const bool skewed : {false, true}) {
        t_fichierDxf2005 dessin;
        fill_nested_drawing(dessin, skewed);
        const std::string name = skewed ? "skewed_" : "";
        files.push_back(dir.file(name + "blocks.dxf"));
        dessin.SaveToDXFFile(files.back(), true, true, 6);
        files.push_back(dir.file(name + "flat.dxf"));
        dessin.SaveToDXFFile(files.back(), false, true, 6);
        // The drawing's placed geometry as polygon lists, written plain and inside a block.
        t_liste_polygone_3d polys;
        TStringList layers;
        dessin.ExtraireListePolyLines3DEtListeFacettes(polys, &layers, nullptr, nullptr, nullptr, nullptr);
        files.push_back(dir.file(name + "polys.dxf"));
        polys.EcrireDansFichierDXF(files.back(), false, "Sail: head", false, &layers, 6, nullptr);
        files.push_back(dir.file(name + "polys_block.dxf"));
        polys.EcrireDansFichierDXF(files.back(), true, "Sail: head", false, &layers, 6, nullptr);
    }

    const test::ReaderReport r =
        test::run_reader_script(std::string(TV_DXF_TEST_READERS) + "/dxf_placed.py", files);
    if (r.missing)
        GTEST_SKIP() << "the files are read with ezdxf: " << r.text;
    ASSERT_TRUE(r.ok) << r.text;
    const std::vector<std::vector<Placed>> read = placed_of(r.text);
    ASSERT_EQ(read.size(), 8u);
    const std::vector<Placed>& reference = read[0];
    // Two entities of the model space, four of the tip placed six times, four of the batten
    // placed five times and one of the panel placed twice; nothing of the spare block.
    EXPECT_EQ(reference.size(), 2u + 4 * 6 + 4 * 5 + 2);
    EXPECT_TRUE(std::ranges::none_of(reference, [](const Placed& p) { return p.layer == "Spare"; }));
    EXPECT_EQ(misplaced(read[1], reference, 1e-3), std::vector<std::string>{});
    // The polygon lists hold no text; their layers take the legal names the drawing writer gives.
    for (size_t f : {2u, 3u}) {
        SCOPED_TRACE(f == 2 ? "plain polygon list" : "polygon list in a block");
        EXPECT_EQ(misplaced(read[f], without_texts(reference), 1e-3), std::vector<std::string>{});
    }
    // Skewed, the flat form lies where the drawing's own extraction puts it.
    EXPECT_EQ(read[5].size(), reference.size());
    EXPECT_EQ(misplaced(without_texts(read[5]), read[6], 1e-3), std::vector<std::string>{});
    EXPECT_EQ(misplaced(read[7], read[6], 1e-3), std::vector<std::string>{});
}

// A block's base point goes to the insertion point; a drawing whose nested placements would
// multiply past what can be written flat is refused, the file left as it was.
TEST(DxfPlacedWriters, FlatFormPlacesBasePointsAndRefusesRunawayNesting) {
    t_fichierDxf2005 dessin;
    t_blocDxf2005& bloc = add_block(dessin, "Based");
    bloc.f_BasePoint = {1, 1, 0};
    bloc.ajouter(entity(t_fonction2005::F_LINE2005, "L", {{1, 1, 0}, {2, 1, 0}}));
    dessin.f_listeInstanceBloc.Ajouter(placement(bloc, {10, 0, 0}, {1, 1, 1}, 90));
    TStringList liste;
    dessin.SaveToDXFStringList(liste, false, true, 1);
    const std::vector<std::string> lines = test::lines_of(liste);
    const auto line = std::ranges::find(lines, "LINE");
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(std::vector<std::string>(line + 5, line + 17),
              (std::vector<std::string>{" 10", "10.0", " 20", "0.0", " 30", "0.0", " 11", "10.0", " 21",
                                        "1.0", " 31", "0.0"}));

    // Ten placements of the block below in each of eight blocks nested: 10^8 placements.
    t_fichierDxf2005 explosive;
    t_blocDxf2005* below = &add_block(explosive, "L0");
    below->ajouter(entity(t_fonction2005::F_POINT2005, "P", {{0, 0, 0}}));
    for (int level = 1; level <= 8; ++level) {
        t_blocDxf2005& above = add_block(explosive, "L" + std::to_string(level));
        for (int i = 0; i < 10; ++i)
            place_in(above, *below, {float(i), 0, 0}, {1, 1, 1}, 0);
        below = &above;
    }
    explosive.f_listeInstanceBloc.Ajouter(placement(*below, {0, 0, 0}, {1, 1, 1}, 0));
    test::TempDir dir;
    const std::string path = dir.file("explosive.dxf");
    EXPECT_THROW(explosive.SaveToDXFFile(path, false, true, 6), Exception);
    EXPECT_FALSE(std::filesystem::exists(path));
    explosive.SaveToDXFFile(path, true, true, 6);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// Blocks placing each other in a loop weigh less where the loop is cut than where they are placed:
// A holds a polyline of 100 000 points and places B ten times, B places A ten times. Weighed
// under A, B places nothing; each top-level placement of B places A ten times all the same. The
// flat form is refused as it places them, past what it may hold.
TEST(DxfPlacedWriters, FlatFormCountsWhatBlocksPlacingEachOtherPlace) {
    t_fichierDxf2005 dessin;
    t_blocDxf2005& a = add_block(dessin, "A");
    t_blocDxf2005& b = add_block(dessin, "B");
    auto polyline = entity(t_fonction2005::F_POLYLINE2005, "L", {});
    for (int i = 0; i < 100000; ++i)
        polyline->f_listePoint->ajouter({float(i), 0, 0});
    a.ajouter(std::move(polyline));
    for (int i = 0; i < 10; ++i) {
        place_in(a, b, {0, 0, 0}, {1, 1, 1}, 0);
        place_in(b, a, {0, 0, 0}, {1, 1, 1}, 0);
    }
    dessin.f_listeInstanceBloc.Ajouter(placement(a, {0, 0, 0}, {1, 1, 1}, 0));
    TStringList once;
    dessin.SaveToDXFStringList(once, false, true, 1);
    for (int i = 0; i < 3; ++i)
        dessin.f_listeInstanceBloc.Ajouter(placement(b, {0, 0, 0}, {1, 1, 1}, 0));
    TStringList liste;
    EXPECT_THROW(dessin.SaveToDXFStringList(liste, false, true, 1), Exception);
}

// The flat form is bounded by the lines it makes, each kind counted for at least the lines of its
// record and a curve for the record it also reads back: a block of curves placed ten thousand
// times writes three times the lines of as many vertices. Counted at one point each, circles and
// ellipses placed inside placed blocks wrote five times the lines the bound meant.
TEST(DxfPlacedWriters, FlatFormCountsTheLinesEachKindMakes) {
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<t_elementDxf2005>()> make;
        double
            share; // of what is counted, at least what the file gets: a curve is counted twice, as an ellipse
        t_vect3 scale{1, 1, 1};
    };
    const auto curve = [](t_fonction2005 p_kind) {
        auto e = entity(p_kind, "0", {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {0, 0, 1}});
        e->f_param1 = 0.5f;
        e->f_param3 = 3.0f;
        return e;
    };
    const Kind kinds[] = {
        {"line",
         [] {
             return entity(t_fonction2005::F_LINE2005, "0", {{0, 0, 0}, {1, 1, 0}});
         },
         1.0},
        {"point",
         [] {
             return entity(t_fonction2005::F_POINT2005, "0", {{1, 1, 0}});
         },
         1.0},
        {"text",
         [] {
             auto e = entity(t_fonction2005::F_TEXT2005, "0", {{1, 1, 0}});
             e->f_text = "A1";
             return e;
         },
         1.0},
        {"circle", [&] { return curve(t_fonction2005::F_CIRCLE2005); }, 0.25},
        // Placed out of proportion, a circle becomes an ellipse.
        {"stretched circle", [&] { return curve(t_fonction2005::F_CIRCLE2005); }, 0.25, {1, 2, 1}},
        {"arc", [&] { return curve(t_fonction2005::F_ARC2005); }, 0.25},
        {"ellipse", [&] { return curve(t_fonction2005::F_ELLIPSE2005); }, 0.25},
        {"polyline",
         [] {
             return entity(t_fonction2005::F_POLYLINE2005, "0", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}});
         },
         1.0},
    };
    for (const Kind& kind : kinds) {
        t_fichierDxf2005 dessin;
        t_blocDxf2005& bloc = add_block(dessin, "B");
        bloc.ajouter(kind.make());
        for (int i = 0; i < 100; ++i)
            dessin.f_listeInstanceBloc.Ajouter(placement(bloc, {float(i), 0, 0}, kind.scale, 0));
        TStringList vide;
        t_fichierDxf2005().SaveToDXFStringList(vide, false, true, 6);
        TStringList liste;
        dessin.SaveToDXFStringList(liste, false, true, 6);
        const double written = liste.GetCount() - vide.GetCount();
        // Bounded below what the file gets, it is refused; at what is counted with room to
        // spare (no kind is counted at more than twice its share), written.
        dessin.f_budget.flatLines = static_cast<int64_t>(written) - 1;
        TStringList refused;
        try {
            dessin.SaveToDXFStringList(refused, false, true, 6);
            ADD_FAILURE() << kind.name << " written past its lines";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find("its entities would take more than"), std::string::npos)
                << e.what();
        }
        dessin.f_budget.flatLines = static_cast<int64_t>(2 * written / kind.share);
        TStringList again;
        EXPECT_NO_THROW(dessin.SaveToDXFStringList(again, false, true, 6)) << kind.name;
    }
}

// A block holding 2000 references to itself, placed 900 000 times through five levels of ten
// placements, writes nothing but walks 1.8 billion references: refused before any of it is placed,
// saying why.
TEST(DxfPlacedWriters, FlatFormCountsTheReferencesItPassesOver) {
    t_fichierDxf2005 dessin;
    t_blocDxf2005* placing = &add_block(dessin, "T");
    for (int i = 0; i < 2000; ++i)
        place_in(*placing, *placing, {0, 0, 0}, {1, 1, 1}, 0);
    for (int level = 0; level < 5; ++level) {
        t_blocDxf2005& above = add_block(dessin, "B" + std::to_string(level));
        for (int i = 0; i < 10; ++i)
            place_in(above, *placing, {0, 0, 0}, {1, 1, 1}, 0);
        placing = &above;
    }
    for (int i = 0; i < 9; ++i)
        dessin.f_listeInstanceBloc.Ajouter(placement(*placing, {0, 0, 0}, {1, 1, 1}, 0));
    TStringList liste;
    try {
        dessin.SaveToDXFStringList(liste, false, true, 1);
        ADD_FAILURE() << "written flat";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "The drawing cannot be written without its blocks: its blocks, placed inside one "
                     "another, make more than 1 000 000 placements.");
    }
    EXPECT_EQ(liste.GetCount(), 0);
}

} // namespace
} // namespace tv
