// The panel files a flat panel reads: Lectra FLI and FOR, Vostrel and NTV texts, 3DP points and
// DXF, the first byte picking which. The NTV marks and the DXF texts are drawn with the stroke
// font, as the readers draw them for a cutter. A file the reader refuses raises one of the stream
// errors and is passed over.
#include "fuzz_support.h"

#include "flat_panels/dxf_entities.h"
#include "flat_panels/image_base.h"
#include "flat_panels/image_base_canvas.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr uint8_t kPanelFileKinds = 6;

// What the DXF readers let a drawing build: the program's bounds divided alike, as the dxf
// program's. At the program's, a drawing of 600 bytes places 90 000 lines, which both readers read
// and chain in 0.3 s optimised, 3 s under the sanitizers, and the runs that reach a bound would
// fall to a few a second.
const tv::DxfPanelLimits kFuzzLimits = tv::DxfPanelLimits{}.Divided(100);

tv::fuzz::Bytes picked_panel_file(uint8_t p_kind, const tv::fuzz::Bytes& p_bytes) {
    return tv::fuzz::with_first_byte(p_kind, p_bytes);
}

// A panel with every kind of point the writers write: outline corners and an arc, a trace arc, a
// straight trace, a cut and a mark.
std::unique_ptr<tv::t_ImageBase> seed_panel() {
    auto panel = std::make_unique<tv::t_ImageBase>();
    panel->Ajoute(tv::kTipeOutline, tv::kModeOrdinary, 0, 0);
    panel->Ajoute(tv::kTipeOutline, tv::kModeArcStart, 10, 0);
    panel->Ajoute(tv::kTipeOutlineArc, tv::kModeOrdinary, 11, 3);
    panel->Ajoute(tv::kTipeOutline, tv::kModeOrdinary, 10, 6);
    panel->Ajoute(tv::kTipeOutline, tv::kModeOrdinary, 0, 6);
    panel->Ajoute(tv::kTipeTrace, tv::kModeArcStart, 1, 1);
    panel->Ajoute(tv::kTipeTraceArc, tv::kModeOrdinary, 2, 2);
    panel->Ajoute(tv::kTipeTrace, tv::kModeElementEnd, 3, 1);
    panel->Ajoute(tv::kTipeTrace, tv::kModeOrdinary, 4, 4);
    panel->Ajoute(tv::kTipeTrace, tv::kModeElementEnd, 5, 4);
    panel->Ajoute(tv::kTipeCut, tv::kModeOrdinary, 6, 1);
    panel->Ajoute(tv::kTipeCut, tv::kModeElementEnd, 7, 2);
    panel->Ajoute(tv::kTipeMark, tv::kModeElementEnd, 8, 5);
    panel->Verifi();
    return panel;
}

// What a writer of the panel makes.
template <class Write> tv::fuzz::Bytes written_panel_file(const std::string& p_name, Write p_write) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tv_fuzz_panels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / p_name).string();
    auto panel = seed_panel();
    p_write(*panel, file);
    const std::vector<uint8_t> bytes = tv::read_file_bytes(file);
    std::filesystem::remove_all(folder);
    return tv::fuzz::Bytes(bytes.begin(), bytes.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // libFuzzer grows its inputs up to the largest one of the corpus; the DXF regression inputs of
    // blocks placed inside themselves take tens of kilobytes to make their count, and inputs grown
    // that large halved the runs. They are replayed whole by the seed replay, and cut here.
    tv::fuzz::default_option(argc, argv, "-max_len=8192");
    tv::fuzz::set_up(
        argc, argv,
        {picked_panel_file(
             0, written_panel_file("P.FLI",
                                   [](tv::t_ImageBase& p, const std::string& f) { p.EcrireLectraFLI(f); })),
         picked_panel_file(
             1, written_panel_file("P.FOR",
                                   [](tv::t_ImageBase& p, const std::string& f) { p.EcrireLectraFOR(f); })),
         picked_panel_file(2, tv::fuzz::bytes_of("VOSTREL\n"
                                                 "REF (X=10, Y=20) 15\n"
                                                 "OUTLINE SECTION ELEMENTS N=2\n"
                                                 "0 A M=4 (X=0,Y=0) (X=100,Y=0) (X=100,Y=50) (X=0,Y=50)\n"
                                                 "1 A M=2 (X=0,Y=50) (X=0,Y=0)\n"
                                                 "INTERNAL SECTION ELEMENTS N=1\n"
                                                 "2 A B M=3 (X=10,Y=10) (X=20,Y=15) (X=30,Y=10)\n"
                                                 "MARK SECTION OF MARKS N=1\n"
                                                 "M (X=5,Y=5)\n"
                                                 "OUTLINE ONLY SECTION POINTS N=2 (X=1,Y=1) (X=2,Y=2)\n")),
         picked_panel_file(3, tv::fuzz::bytes_of("1 X PANEL12 (10, 20, 90)\n"
                                                 "5 N=3 (0, 0) (40, 0)\n"
                                                 "(40, 20)\n"
                                                 "R1 P 1 C\n"
                                                 "N 2 (40, 20) (0, 0)\n"
                                                 "R2 S 0 T\n"
                                                 "N 4 (1, 1) (2, 3) (3, 1) (1, 1)\n"
                                                 "R3 C 0 C\n"
                                                 "(20, 10, 1)\n"
                                                 "R4 L 0 T\n"
                                                 "(2, 2) (5, 5)\n"
                                                 "R5 + 0 T\n"
                                                 "T LABEL A (10, 10, 2)\n"
                                                 "R6 T 0 T\n"
                                                 "A B TEXT (20, 10, 3, 0, 45, 0)\n"
                                                 "R7 A 0 T\n"
                                                 "skipped\n"
                                                 "0\n")),
         picked_panel_file(4, tv::fuzz::bytes_of("0 0 1\n4 0 1\n4 3.5 1\n0 3 0\n")),
         picked_panel_file(5, written_panel_file("P.DXF", [](tv::t_ImageBase& p,
                                                             const std::string& f) { p.EcrireDXF_(f); })),
         // An outline with a bulge, a circle and texts of every character of the stroke font, one
         // turned.
         picked_panel_file(
             5, tv::fuzz::bytes_of(
                    "0\nLWPOLYLINE\n8\n0\n70\n1\n10\n0\n20\n0\n10\n40\n20\n0\n42\n0.3\n10\n40\n20\n"
                    "20\n10\n0\n20\n20\n0\nCIRCLE\n8\n11\n10\n5\n20\n5\n40\n1\n0\nTEXT\n10\n2\n20\n2\n"
                    "40\n1.5\n1\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n0\nTEXT\n10\n2\n20\n8\n40\n0.8\n50\n30\n1\n"
                    "0123456789.,-_\\/^+ a\n0\nEOF\n"))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t kind = data[0] % kPanelFileKinds;
    const tv::fuzz::Bytes body(data + 1, data + size);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const tv::fuzz::ScratchFileRemoved removed;
    try {
        tv::t_ImageBase_canvas panel;
        switch (kind) {
        case 0:
            panel.LireLectra(tv::fuzz::scratch_file(body), ".FLI");
            break;
        case 1:
            panel.LireLectra(tv::fuzz::scratch_file(body), ".FOR");
            break;
        case 2: {
            tv::t_lignes_texte lines(text);
            float angle = 0.0f;
            float refX = 0.0f;
            float refY = 0.0f;
            panel.LireLaizeVostrel(lines, 0, angle, refX, refY);
            tv::t_lignes_texte again(text);
            tv::t_ImageBase plain;
            plain.LireLaizeVostrel(again, -1, angle, refX, refY);
            break;
        }
        case 3: {
            tv::t_lignes_texte lines(text);
            bool empty = false;
            panel.lire_Laizes_ntv(lines, 0, true, empty, 0);
            break;
        }
        case 4:
            panel.LireFic3DP(tv::fuzz::scratch_file(body));
            break;
        default: {
            const std::string file = tv::fuzz::scratch_file(body);
            tv::t_ImageBase plain;
            plain.SetDxfLimits(kFuzzLimits);
            panel.SetDxfLimits(kFuzzLimits);
            plain.LireFicDXF(file, false, 0, false);
            panel.LireFicDXF(file, true, tv::kDxfOutlineFromLeftmost, false);
            break;
        }
        }
    } catch (const tv::EStreamError&) {
        return 0;
    }
    return 0;
}
