// DXF text files read into a drawing, which is then extracted both ways and written back, flat and
// with its blocks, each write read again and written again to the same bytes; and
// read as the loose entities of a flat panel, chained into paths in every loading mode.
#include "fuzz_support.h"
#include "round_trip.h"

#include "curves/listes_polygones.h"
#include "flat_panels/dxf_entities.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <string_view>

#include <memory>

namespace {

// A drawing of every entity kind the writer writes, with a block placed twice.
void fill_seed_drawing(tv::t_fichierDxf2005& dessin) {
    auto mesh = std::make_unique<tv::t_elementDxf2005>();
    mesh->f_fonction = tv::t_fonction2005::F_POLYLINE2005;
    mesh->f_layer = "Mesh";
    mesh->f_color = {200, 100, 50};
    mesh->f_listePoint = std::make_unique<tv::t_liste_vect3>();
    for (const tv::t_vect3& p :
         {tv::t_vect3{0, 0, 0}, tv::t_vect3{1, 0, 0}, tv::t_vect3{1, 1, 0}, tv::t_vect3{0, 1, 1}})
        mesh->f_listePoint->ajouter(p);
    mesh->f_listeFacette = std::make_unique<tv::t_liste_facette>();
    mesh->f_listeFacette->ajouter({0, 1, 2, 3});
    mesh->f_listeFacette->ajouter({0, 2, 3, -1});
    dessin.ModelSpace()->ajouter(std::move(mesh));
    auto line = std::make_unique<tv::t_elementDxf2005>();
    line->f_pt2 = {1, 2, 3};
    line->f_layer = "0";
    dessin.ModelSpace()->ajouter(std::move(line));
    auto point = std::make_unique<tv::t_elementDxf2005>();
    point->f_fonction = tv::t_fonction2005::F_POINT2005;
    point->f_pt1 = {-1.5f, 2, 0};
    dessin.ModelSpace()->ajouter(std::move(point));
    auto text = std::make_unique<tv::t_elementDxf2005>();
    text->f_fonction = tv::t_fonction2005::F_TEXT2005;
    text->f_text = "Sail";
    dessin.ModelSpace()->ajouter(std::move(text));
    auto instance = std::make_unique<tv::t_instanceBloc>(true);
    instance->f_bloc = std::make_unique<tv::t_blocDxf2005>();
    instance->f_bloc->f_identificateur = "PART";
    auto inner = std::make_unique<tv::t_elementDxf2005>();
    inner->f_pt2 = {0, 0, 1};
    instance->f_bloc->ajouter(std::move(inner));
    tv::t_blocDxf2005* bloc = instance->f_bloc.Get();
    dessin.f_listeBloc.Ajouter(std::move(instance));
    for (float x : {1.0f, 2.0f}) {
        auto placement = std::make_unique<tv::t_instanceBloc>(false);
        placement->f_bloc = tv::OwnedOrBorrowed<tv::t_blocDxf2005>::Borrow(bloc);
        placement->f_translation = {x, 0, 0};
        placement->f_rotation = 30;
        dessin.f_listeInstanceBloc.Ajouter(std::move(placement));
    }
}

// Far below the program's: an input that reaches a bound still runs in milliseconds (at the
// program's, a 28 kB drawing wrote 9 million lines flat, and the runs fell to a few a second),
// and small drawings reach them, so that what lies past a bound is fuzzed too. At 50 000 flat
// points a 3 kB drawing of one polyline placed a thousand times was written in 300 000 lines, a
// second under the sanitizers. The flat form's lines are the program's divided by 200.
tv::DxfBudget fuzz_budget() {
    tv::DxfBudget budget;
    budget.steps = 20000;
    budget.extractedPoints = 100000;
    budget.extractedPolylines = 10000;
    budget.flatLines = 120000;
    budget.arrayCells = 2000;
    return budget;
}

// The same for what the panel readers build, the program's bounds divided alike: their list is
// chained three times.
const tv::DxfPanelLimits kFuzzLimits = tv::DxfPanelLimits{}.Divided(100);

tv::fuzz::Bytes bytes_written(const tv::t_fichierDxf2005& p_dessin, bool p_blocs, bool p_force = true) {
    tv::TStringList lignes;
    p_dessin.SaveToDXFStringList(lignes, p_blocs, p_force, 6);
    return tv::fuzz::bytes_of(lignes.SaveToBytes());
}

// What the writer made, read again as a drop reads it.
void read_into(tv::t_fichierDxf2005& p_dessin, const tv::fuzz::Bytes& p_bytes) {
    tv::TMemoryStream stream;
    stream.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    p_dessin.f_budget = fuzz_budget();
    if (!p_dessin.LireDXFFromStream(&stream))
        tv::fuzz::written_not_read("dxf", p_dessin.f_readRefusal.c_str());
}

// The drawing written, read again and written again: both writes agree. A drawing the writer
// cannot write flat is refused with an exception, an answer and no fault.
void same_when_read_again(const tv::t_fichierDxf2005& p_dessin, bool p_blocs, bool p_force) {
    tv::fuzz::Bytes first;
    try {
        first = bytes_written(p_dessin, p_blocs, p_force);
    } catch (const tv::Exception&) {
        return;
    }
    tv::t_fichierDxf2005 again;
    read_into(again, first);
    tv::fuzz::same_writes(first, bytes_written(again, p_blocs, p_force),
                          p_blocs ? "dxf with its blocks" : "dxf flat");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // libFuzzer grows its inputs up to the largest one of the corpus, and the regression inputs of
    // blocks placed inside one another take tens of kilobytes to make their count: mutated that
    // large, every run reads and writes some 20 000 lines, a few runs a second. A drawing that
    // reaches every bound above fits in 8 kB; the regressions are still replayed whole by the seed
    // replay, and cut to that length here.
    tv::fuzz::default_option(argc, argv, "-max_len=8192");
    tv::t_fichierDxf2005 dessin;
    fill_seed_drawing(dessin);
    tv::fuzz::set_up(
        argc, argv,
        {bytes_written(dessin, false), bytes_written(dessin, true),
         tv::fuzz::bytes_of(
             "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n-3\n0\nENDTAB\n0\nENDSEC\n"
             "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nOUT\n0\nINSERT\n2\nIN\n41\n2\n50\n90\n0\nINSERT\n2\n"
             "IN\n210\n0\n220\n0\n230\n-1\n0\nENDBLK\n0\nBLOCK\n2\nIN\n10\n1\n0\nCIRCLE\n10\n1\n40\n2\n"
             "230\n-1\n0\nARC\n40\n1\n50\n10\n51\n200\n0\nELLIPSE\n11\n2\n40\n0.5\n0\nENDBLK\n0\nENDSEC\n"
             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nOUT\n8\nA\n0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n42\n"
             "1\n10\n2\n20\n0\n42\n-0.5\n0\n3DFACE\n10\n0\n11\n1\n12\n1\n21\n1\n0\nPOLYLINE\n70\n1\n0\n"
             "VERTEX\n10\n1\n42\n1\n0\nVERTEX\n10\n3\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n"),
         // A panel: a closed outline with a bulge, a line that joins it, an inner circle, texts.
         tv::fuzz::bytes_of(
             "0\nLWPOLYLINE\n8\n0\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n42\n0.5\n10\n10\n20\n"
             "10\n10\n0\n20\n10\n0\nLINE\n8\n0\n10\n0\n20\n10\n11\n-5\n21\n5\n0\nCIRCLE\n8\n11\n"
             "10\n5\n20\n5\n40\n1\n0\nARC\n10\n-5\n20\n0\n40\n5\n50\n90\n51\n180\n0\nELLIPSE\n"
             "10\n5\n20\n5\n11\n2\n21\n0\n40\n0.5\n41\n0\n42\n3\n0\nPOINT\n10\n1\n20\n1\n0\nTEXT\n"
             "10\n2\n20\n2\n40\n1\n1\nA1\n0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n1\n20\n1\n42\n-1\n0\n"
             "VERTEX\n10\n2\n20\n2\n0\nSEQEND\n0\nEOF\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int64_t>(size));
    tv::t_fichierDxf2005 dessin;
    dessin.f_budget = fuzz_budget();
    dessin.LireDXFFromStream(&stream);
    tv::t_liste_polygone_3d polylines;
    tv::TStringList layers;
    tv::t_liste_CoulRGB colours;
    tv::t_liste_facette facets;
    tv::t_liste_CoulRGB facetColours;
    tv::t_liste_Boolean isMesh;
    dessin.ExtraireListePolyLines3DEtListeFacettes(polylines, &layers, &colours, &facets, &facetColours,
                                                   &isMesh);
    tv::t_liste_polygone_3d separate;
    tv::t_liste_liste_facette facetLists;
    dessin.ExtraireListePolyLines3DEtListeFacettesSepare(separate, nullptr, nullptr, &facetLists);
    for (const bool force : {false, true})
        same_when_read_again(dessin, false, force);
    same_when_read_again(dessin, true, true);

    tv::TStringList lines;
    lines.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const int32_t mode : {tv::kDxfOutlineFromLeftmost, tv::kDxfOutlineFromFirst, tv::kDxfNoOutline}) {
        const std::unique_ptr<tv::t_liste_dxf> entities =
            tv::ReadAsciiDxfEntitiesFromLines(lines, kFuzzLimits);
        std::unique_ptr<tv::t_bezier> contour;
        std::unique_ptr<tv::t_liste_bezier> cuts;
        std::unique_ptr<tv::t_liste_bezier> traces;
        tv::t_liste_ecriture marks;
        entities->extraire(contour, cuts, traces, 1, &marks, mode);
    }
    return 0;
}
