/*
 * Builds a tree of scene elements from description text, one line at a time, and adds it to a
 * target composite. ReadDesScene feeds the lines to a DesSceneReader, which holds a stack of open
 * frames and the parameter object of at most one open element. A frame is created on its opening
 * line and attached to its parent on its closing line; an element is created only when it closes,
 * from the parameters gathered until then. Refused folders and numbers are collected on the way
 * and reported after the last line. The remaining functions list anchor names, lay out developed
 * pieces through a replaceable developer, and keep element files inside the project folder.
 */
#include "scene/des_reader.h"

#include "foundation/listes.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "platform/codecs.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/des_vocabulary.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <numbers>
#include <string_view>
#include <system_error>
#include <vector>

namespace tv {

namespace {

// Atomic, so that a developer installed on one thread is seen whole by another.
std::atomic<IPieceDeveloper*> g_piece_developer{nullptr};

// A warning lists this many lines at most.
constexpr size_t kMaxListedDesLines = 10;

// One frame being read: the frame itself (owned until it is closed and attached) and its kind.
struct OpenFrame {
    std::unique_ptr<t_element3D> element;
    // Points into element, so it is usable only while this entry owns the frame.
    t_repere_cplx* frame = nullptr;
    t_pElt* params = nullptr; // the frame's own parameter object, owned by the frame
};

// Holds the state of one read, so a new reader is needed for each description. It keeps references
// to the target and the registry, which must both outlive it.
class DesSceneReader {
public:
    DesSceneReader(t_elt3d_complexe& p_cible, t_liste_ImageBase* p_pieces, TStringList* p_nomsElements,
                   TStringList* p_nomsAncrages, const std::string& p_fichierReference)
        : f_cible(p_cible), f_pieces(p_pieces), f_nomsElements(p_nomsElements),
          f_nomsAncrages(p_nomsAncrages), f_projectFolder(des_folder_of(p_fichierReference)),
          f_registry(ElementKindRegistry::Current()) {}

    // False when the read must stop.
    bool ReadLine(std::string_view p_ligne);
    // Line p_number (from 1) held a number too large to be kept.
    void NoteRefusedNumbers(int32_t p_number, std::string_view p_ligne);
    void ReportRefusedPaths();
    void ReportRefusedNumbers();
    int32_t GetSkippedElements() const { return f_skippedElements; }

private:
    t_element3D* Placer(std::unique_ptr<t_element3D> p_element);
    void OpenFrameLine(std::string_view p_ligne);
    void OpenElementLine(std::string_view p_ligne);
    void ParameterLine(std::string_view p_ligne);
    void CloseElement();
    void CloseFrame();
    // Runs at each opening and closing, so that a flag read for one element does not reach the
    // next one.
    void ResetPending() {
        f_pendingLocked = false;
        f_pendingDisplayAll = true;
    }
    t_pElt* CurrentParams() const;
    void CreateConeExtras(const ElementKindEntry& p_entry, const t_pElt& p_coneParams,
                          const t_element3D& p_cone, const std::string& p_suffixBase,
                          const std::string& p_suffixExt, bool p_evenUnnamed);
    // A null list means that the caller does not want these names.
    void AddName(TStringList* p_list, const std::string& p_name) {
        if (p_list)
            p_list->Add(p_name);
    }

    t_elt3d_complexe& f_cible;
    t_liste_ImageBase* f_pieces;
    TStringList* f_nomsElements;
    TStringList* f_nomsAncrages;
    std::string f_projectFolder;
    ElementKindRegistry& f_registry;

    // Innermost frame last. New elements go into the last entry, or into f_cible when the stack is
    // empty.
    std::vector<OpenFrame> f_frames;
    DesElementKind f_kind = kDesKindNone;
    // The parameter object of the open element, owned until its element takes it over.
    std::unique_ptr<t_pElt> f_elementParams;
    // The current parameter object belongs to the innermost frame (read right after its opening).
    bool f_frameParamsCurrent = false;
    // An element is open whose kind creates nothing: its parameter lines are skipped.
    bool f_skippingElement = false;
    // Elements opened whose kind creates nothing here.
    int32_t f_skippedElements = 0;
    // The two pending flags wait here because the element they are meant for does not exist before
    // its closing line; Placer applies them.
    bool f_pendingLocked = false;
    bool f_pendingDisplayAll = true;
    // While true, the next line that is not ignored is taken as more of the value of f_parametre:
    // it is neither classified nor searched for a keyword.
    bool f_continuation = false;
    t_parametre f_parametre = t_parametre::pa_rien;
    std::vector<std::string> f_refusedPaths;
    std::vector<std::string> f_refusedNumberLines;
};

// An open element comes first, then the innermost frame as long as no element has been opened in
// it. Otherwise the result is null and ParameterLine turns to the frame object itself.
t_pElt* DesSceneReader::CurrentParams() const {
    if (f_elementParams)
        return f_elementParams.get();
    if (f_frameParamsCurrent && !f_frames.empty())
        return f_frames.back().params;
    return nullptr;
}

// One line may carry several flags, and the steps follow the order of the text: open, read the
// parameter, then close. An element written on a single line therefore has its parameter before it
// is created.
bool DesSceneReader::ReadLine(std::string_view p_ligne) {
    if (des_line_is_ignored(p_ligne))
        return true;
    DesLineFlags flags;
    const bool continuation = f_continuation;
    if (!continuation)
        flags = classify_des_line(p_ligne);
    if (flags.opens_frame) {
        // Tested before the push, so the stack never holds more than kMaxDesFrameDepth frames.
        if (static_cast<int32_t>(f_frames.size()) >= kMaxDesFrameDepth) {
            current_notifier().ShowMessage("The scene description nests frames more than " +
                                           std::to_string(kMaxDesFrameDepth) +
                                           " levels deep; reading stopped there.");
            return false;
        }
        OpenFrameLine(p_ligne);
    }
    if (flags.opens_element)
        OpenElementLine(p_ligne);
    if (flags.has_parameter || continuation)
        ParameterLine(p_ligne);
    if (flags.closes_element)
        CloseElement();
    if (flags.closes_frame)
        CloseFrame();
    return true;
}

// The frame is created at once, unlike an element, because the lines that follow need an object to
// set and to receive children.
void DesSceneReader::OpenFrameLine(std::string_view p_ligne) {
    f_kind = DesFrameKeywordToKind(p_ligne);
    ResetPending();
    // A frame opened inside an unclosed element ends that element: its parameters are dropped.
    f_elementParams.reset();
    f_skippingElement = false;
    OpenFrame open;
    const ElementKindEntry* entry = f_kind != kDesKindNone ? f_registry.Find(f_kind) : nullptr;
    if (entry) {
        std::unique_ptr<t_pElt> params = entry->create_params();
        // Taken before create_element receives the ownership; the frame must keep this same object
        // alive, since later lines write into it.
        t_pElt* raw = params.get();
        std::unique_ptr<t_element3D> element = params ? entry->create_element(std::move(params)) : nullptr;
        // An element that is not a t_repere_cplx cannot hold children here. It is dropped, and a
        // plain frame takes its place below.
        if (auto* frame = dynamic_cast<t_repere_cplx*>(element.get())) {
            open.frame = frame;
            open.params = raw;
            open.element = std::move(element);
        }
    }
    if (!open.element) {
        // A plain frame also stands in for a kind without a registry entry, so each opening line
        // pushes exactly one frame for its closing line to pop. Its params stay null, and its
        // parameter lines go straight to the frame.
        auto frame = std::make_unique<t_repere_cplx>();
        open.frame = frame.get();
        open.element = std::move(frame);
    }
    f_frameParamsCurrent = open.params != nullptr;
    open.element->reassigne_scene(&f_cible);
    f_frames.push_back(std::move(open));
}

// Only the parameter object is made here; the element itself waits for CloseElement.
void DesSceneReader::OpenElementLine(std::string_view p_ligne) {
    ResetPending();
    f_kind = DesKeywordToElementKind(p_ligne);
    const ElementKindEntry* entry =
        ElementKindRegistry::IsCreationKind(f_kind) ? f_registry.Find(f_kind) : nullptr;
    // An element opened while another is open replaces it: the first one is never created.
    f_elementParams = entry ? entry->create_params() : nullptr;
    // True for a kind that is not a creation kind, one without a registry entry, and one whose
    // create_params gives null.
    f_skippingElement = !f_elementParams;
    if (f_skippingElement)
        ++f_skippedElements;
    // From here on, the lines of the surrounding frame no longer reach its parameter object, even
    // after this element closes.
    f_frameParamsCurrent = false;
}

// Offers the line to the current parameter object, then to the innermost frame if it was not
// handled. Folders and the two composite flags are then treated here, whatever those readers
// answered.
void DesSceneReader::ParameterLine(std::string_view p_ligne) {
    // Leaving before any reader is called also means that a skipped element cannot start a
    // continuation.
    if (f_skippingElement)
        return;
    // A continuation line has no keyword of its own, so the parameter found on the earlier line
    // stays in force.
    if (!f_continuation)
        f_parametre = DesKeywordToParametre(p_ligne);
    bool handled = false;
    // Each reader takes its own view of the line, which it shrinks as it reads.
    if (t_pElt* params = CurrentParams()) {
        std::string_view line = p_ligne;
        handled = params->LireParamValueFromLigneFichierDES(f_parametre, line, f_continuation);
    }
    // This also applies inside an open element: a line that its parameters did not handle is
    // passed to the frame around it.
    if (!handled && !f_frames.empty()) {
        std::string_view line = p_ligne;
        f_frames.back().frame->LireParamValueFromLigneFichierDES(f_parametre, line, f_continuation);
    }
    switch (f_parametre) {
    case t_parametre::pa_chemin: {
        t_pElt* params = CurrentParams();
        if (!params || !ElementKindRegistry::HasPath(f_kind))
            break;
        std::string_view line = p_ligne;
        // A path line without text stands for the project folder. If that is empty too, the check
        // below is skipped and set_chemin receives an empty path.
        std::string chemin = read_des_text(line, false);
        if (chemin.empty())
            chemin = f_projectFolder;
        // The results set only names its batch file; every other kind opens files there, so a
        // folder outside the project is refused here, before any kind stores it.
        std::string resolved;
        if (f_kind != kDesKindFsiBatch && !chemin.empty() &&
            !check_element_path(chemin, f_projectFolder, resolved)) {
            // Kept for one message at the end of the read. The element is still created, but
            // without this folder being set.
            f_refusedPaths.push_back(chemin);
            break;
        }
        const ElementKindEntry* entry = f_registry.Find(f_kind);
        if (entry && entry->set_chemin)
            entry->set_chemin(*params, chemin, f_projectFolder);
        break;
    }
    case t_parametre::pa_locked:
    case t_parametre::pa_DisplayAllChildElems: {
        std::string_view line = p_ligne;
        const bool value = read_line_bool(line, false, true);
        const bool locked = f_parametre == t_parametre::pa_locked;
        if (!f_elementParams) {
            // Lines of a frame: they set the innermost frame at once.
            if (!f_frames.empty()) {
                t_repere_cplx* frame = f_frames.back().frame;
                if (locked)
                    frame->Setlocked(value);
                else
                    frame->SetDisplayAllChildElems(value);
            }
        } else if (locked) {
            f_pendingLocked = value;
        } else {
            f_pendingDisplayAll = value;
        }
        break;
    }
    default:
        break;
    }
}

// Hands the element to the innermost frame or to the target, and returns a plain pointer so that
// the caller can go on using it after the ownership has moved.
t_element3D* DesSceneReader::Placer(std::unique_ptr<t_element3D> p_element) {
    t_element3D* placed = p_element.get();
    // Only composites have these two flags; for other elements the pending values have no effect.
    if (auto* composite = dynamic_cast<t_elt3d_complexe*>(placed)) {
        composite->Setlocked(f_pendingLocked);
        composite->SetDisplayAllChildElems(f_pendingDisplayAll);
    }
    if (f_frames.empty())
        f_cible.ajouter_element(std::move(p_element));
    else
        f_frames.back().frame->ajouter_element(std::move(p_element));
    return placed;
}

// Places one anchor at each end of a cone. For a cone "K" of length 2 with the suffixes "BASE" and
// "EXT", "KBASE" keeps the default position and "KEXT" is shifted by 2 along the third axis; both
// are then carried over by the cone's matrix.
void DesSceneReader::CreateConeExtras(const ElementKindEntry& p_entry, const t_pElt& p_coneParams,
                                      const t_element3D& p_cone, const std::string& p_suffixBase,
                                      const std::string& p_suffixExt, bool p_evenUnnamed) {
    // An unnamed cone gets no anchors of its own, but its mirror passes true and still gets
    // anchors named just "BASES" and "EXTS".
    if (!p_evenUnnamed && p_coneParams.nom.empty())
        return;
    const ElementKindEntry* anchor = f_registry.Find(kDesKindAncrage);
    if (!anchor)
        return;
    // Without a cone_length function the length is 0 and both anchors fall on the same point.
    const float length = p_entry.cone_length ? p_entry.cone_length(p_coneParams) : 0.0f;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<t_pElt> params = anchor->create_params();
        if (!params)
            continue;
        params->nom = p_coneParams.nom + (i == 0 ? p_suffixBase : p_suffixExt);
        if (i == 1)
            params->posi[2] += length;
        // Copied because params is given away to create_element before the name is used for the
        // last time.
        const std::string name = params->nom;
        if (!name.empty())
            AddName(f_nomsAncrages, name);
        std::unique_ptr<t_element3D> element = anchor->create_element(std::move(params));
        if (!element)
            continue;
        element->SetaDessiner(p_coneParams.visible);
        // The anchor was built in the cone's own axes; combining it with the cone's matrix brings
        // it to where the cone stands.
        element->Setposition(mat44_multiply(p_cone.Getposition(), element->Getposition()));
        AddName(f_nomsElements, name);
        // The anchors carry the cone's genre and not "ANCRAGE", so collect_anchor_names lists them
        // only if IsElementRig() holds for them.
        element->Setgenre("CONE");
        // Set on what is derived from the cone's lines, that is the anchors and the mirror, but
        // not on the cone itself.
        element->SetrefaitALaLecture(true);
        element->reassigne_scene(&f_cible);
        Placer(std::move(element));
    }
}

// Creates the open element from its gathered parameters and places it; a cone also brings its
// anchors and, if Symetrique is set, a mirrored cone with anchors of its own.
void DesSceneReader::CloseElement() {
    const DesElementKind kind = f_kind;
    // The reader's state is moved out and cleared before anything can return early, so no path
    // leaves an element open.
    std::unique_ptr<t_pElt> params = std::move(f_elementParams);
    const ElementKindEntry* entry = params ? f_registry.Find(kind) : nullptr;
    f_kind = kDesKindNone;
    f_skippingElement = false;
    f_frameParamsCurrent = false;
    // Reached by a stray closing line and by the end of a skipped element.
    if (!entry) {
        ResetPending();
        return;
    }
    // Name, visibility and development are read through this pointer after the ownership has
    // moved, so the created element must keep this same object alive.
    t_pElt* raw = params.get();
    if (entry->before_create)
        entry->before_create(*raw);
    // Copied after before_create, so the mirror includes what that hook changed, and before
    // create_element takes the original away.
    std::unique_ptr<t_pElt> mirror_params;
    if (kind == kDesKindCone && raw->Symetrique)
        mirror_params = raw->get_copy();
    std::unique_ptr<t_element3D> element = entry->create_element(std::move(params));
    if (!element) {
        ResetPending();
        return;
    }

    // Cones are absent here because CreateConeExtras lists the names of their two anchors.
    if ((kind == kDesKindAncrage || kind == kDesKindCarre) && !raw->nom.empty())
        AddName(f_nomsAncrages, raw->nom);
    // All the extras are placed before the cone itself: its two anchors, then the mirror, then the
    // mirror's two anchors.
    if (kind == kDesKindCone) {
        CreateConeExtras(*entry, *raw, *element, "BASE", "EXT", false);
        if (mirror_params) {
            // Mirrors the cone across the plane where the third coordinate is 0. A first angle of
            // pi/4 becomes 3pi/4, a third angle of 0.2 becomes -0.2, and a third coordinate of 1.5
            // becomes -1.5.
            mirror_params->angles[0] = std::numbers::pi_v<float> - mirror_params->angles[0];
            mirror_params->angles[2] = -mirror_params->angles[2];
            mirror_params->posi[2] = -mirror_params->posi[2];
            t_pElt* mirror_raw = mirror_params.get();
            const std::string mirror_name = mirror_raw->nom;
            std::unique_ptr<t_element3D> mirror = entry->create_element(std::move(mirror_params));
            if (mirror) {
                mirror->SetaDessiner(raw->visible);
                AddName(f_nomsElements, mirror_name);
                mirror->Setgenre("CONE");
                mirror->SetrefaitALaLecture(true);
                mirror->reassigne_scene(&f_cible);
                t_element3D* placed = Placer(std::move(mirror));
                CreateConeExtras(*entry, *mirror_raw, *placed, "BASES", "EXTS", true);
            }
        }
    }

    element->Setgenre(ElementKindToDesKeyword(kind));
    element->SetaDessiner(raw->visible);
    element->reassigne_scene(&f_cible);
    AddName(f_nomsElements, raw->nom);
    // Read before the placing, so nothing that after_place does to the element can alter this
    // choice.
    const bool develop = raw->Developpement;
    t_element3D* placed = Placer(std::move(element));
    // Runs once the element has been handed to its parent, for work that needs it in place.
    if (entry->after_place)
        entry->after_place(*placed);
    if (develop)
        if (auto* mesh = dynamic_cast<t_3dFilaire*>(placed))
            DevelopElementToPieces(*mesh, mesh->GetInfosZones(), f_pieces);
    // Must stay after the last Placer call, because Placer reads the pending flags.
    ResetPending();
}

// Finishes the innermost frame and attaches it, with the children it has received, to the frame
// around it or to the target.
void DesSceneReader::CloseFrame() {
    ResetPending();
    // A stray closing brace finds no frame.
    if (f_frames.empty())
        return;
    // Taken off the stack first, so that f_frames.back() below is the parent and not the closing
    // frame.
    OpenFrame closing = std::move(f_frames.back());
    f_frames.pop_back();
    // Parameter lines after the closing brace belong to the frame around it, not to this one.
    f_frameParamsCurrent = false;
    // An element that is still open keeps its kind, which CloseElement needs to find its registry
    // entry.
    if (!f_elementParams)
        f_kind = kDesKindNone;
    // Called once the frame's own lines have all been read, and before its parent receives it.
    closing.element->ReInitFromParams(false);
    if (f_frames.empty())
        f_cible.ajouter_element(std::move(closing.element));
    else
        f_frames.back().frame->ajouter_element(std::move(closing.element));
}

void DesSceneReader::NoteRefusedNumbers(int32_t p_number, std::string_view p_ligne) {
    // The text is copied, since the view is only good while its line is being read.
    f_refusedNumberLines.push_back("line " + std::to_string(p_number) + ": " + std::string(p_ligne));
}

void DesSceneReader::ReportRefusedNumbers() {
    if (f_refusedNumberLines.empty())
        return;
    std::string message = "These lines of the scene description hold numbers too large to be kept; the "
                          "values read as their defaults:";
    // With 13 refused lines, ten are listed and the message ends with "(and 3 more)".
    const size_t shown = std::min(f_refusedNumberLines.size(), kMaxListedDesLines);
    for (size_t i = 0; i < shown; ++i)
        message += "\n" + f_refusedNumberLines[i];
    if (shown < f_refusedNumberLines.size())
        message += "\n(and " + std::to_string(f_refusedNumberLines.size() - shown) + " more)";
    current_notifier().ShowMessage(message);
}

void DesSceneReader::ReportRefusedPaths() {
    if (f_refusedPaths.empty())
        return;
    std::string message = "These element folders lie outside the project folder and were not opened:";
    for (const std::string& path : f_refusedPaths)
        message += "\n" + path;
    current_notifier().ShowMessage(message);
}

// Walks the tree depth first, each parent before its children. When p_visibilites is given it
// gains one entry per name added, so two lists that start empty match index by index.
void collect_anchor_names(t_elt3d_complexe& p_composite, TStringList& p_noms, const std::string& p_nomExclu,
                          bool p_arretSiVerrouille, t_liste_Boolean* p_visibilites,
                          const t_elt3d_complexe* p_sousArbreExclu, bool p_parentsVisibles) {
    // The test concerns the composite being entered, not its entry in the list. A locked or
    // excluded composite may already have been named by its parent's loop; only what lies below it
    // is left out.
    if ((p_composite.Getlocked() && p_arretSiVerrouille && !p_composite.GetenableSelectIfLocked()) ||
        &p_composite == p_sousArbreExclu)
        return;
    const t_liste_elements_3d& children = p_composite.Getelements();
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        t_element3D* child = children.get_element(i);
        if (!child)
            continue;
        const std::string& genre = child->Getgenre();
        bool qualifies = child->IsElementRig() || genre == "ANCRAGE" || genre == "ZizuroduResultsSet" ||
                         genre == "EFResultsSet";
        // An empty p_nomExclu excludes nothing. The comparison ignores case, and an excluded
        // composite is still searched for anchors inside it.
        if (qualifies && !p_nomExclu.empty() &&
            compare_text_ignore_case(child->Getidentificateur(), p_nomExclu) == 0)
            qualifies = false;
        // Visibility is passed down, so a child that is set to be drawn still counts as hidden
        // under a hidden parent.
        const bool visible = p_parentsVisibles && child->GetaDessiner();
        if (qualifies) {
            p_noms.Add(child->Getidentificateur());
            if (p_visibilites)
                p_visibilites->ajouter(visible);
        }
        if (auto* composite = dynamic_cast<t_elt3d_complexe*>(child))
            collect_anchor_names(*composite, p_noms, p_nomExclu, p_arretSiVerrouille, p_visibilites,
                                 p_sousArbreExclu, visible);
    }
}

} // namespace

// A file name takes precedence over p_lignes. With a missing file, or neither source, the function
// returns before writing *pv_elementsSautes, so the caller should give it a starting value.
void ReadDesScene(const std::string& p_nomFichier, const TStringList* p_lignes, t_elt3d_complexe& p_cible,
                  t_liste_ImageBase* p_pieces, TStringList* p_nomsElements, TStringList* p_nomsAncrages,
                  const std::string& p_fichierReference, int32_t* pv_elementsSautes) {
    DesSceneReader reader(p_cible, p_pieces, p_nomsElements, p_nomsAncrages, p_fichierReference);
    int32_t number = 0;
    // False when the read must stop.
    auto read = [&reader, &number](std::string_view p_ligne) {
        // Ignored lines are counted too, so that the number reported matches the position in the
        // text.
        ++number;
        // A running count: if it stands at 4 before the line and 5 after it, this line held the
        // refused number.
        const int64_t refused = refused_float_count();
        const bool go_on = reader.ReadLine(p_ligne);
        if (refused_float_count() != refused)
            reader.NoteRefusedNumbers(number, p_ligne);
        return go_on;
    };
    if (!p_nomFichier.empty()) {
        std::error_code error;
        // The overload with an error code gives false instead of throwing when the path cannot be
        // examined.
        if (!std::filesystem::is_regular_file(p_nomFichier, error))
            return;
        // Converted and split in one pass, each line read as it comes.
        const std::vector<uint8_t> bytes = read_file_bytes(p_nomFichier);
        ForEachTextLine(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), read);
    } else if (p_lignes && p_lignes->GetCount() > 0) {
        for (int i = 0; i < p_lignes->GetCount(); ++i)
            if (!read((*p_lignes)[i]))
                break;
    } else {
        return;
    }
    reader.ReportRefusedPaths();
    reader.ReportRefusedNumbers();
    if (pv_elementsSautes)
        *pv_elementsSautes = reader.GetSkippedElements();
}

// The walk starts from the visibility of p_composite itself: if that is false, every visibility
// collected is false.
void CollectAnchorNames(t_elt3d_complexe& p_composite, TStringList& p_noms, const std::string& p_nomExclu,
                        bool p_arretSiVerrouille, t_liste_Boolean* p_visibilites,
                        const t_elt3d_complexe* p_sousArbreExclu) {
    collect_anchor_names(p_composite, p_noms, p_nomExclu, p_arretSiVerrouille, p_visibilites,
                         p_sousArbreExclu, p_composite.IsVisibleRecurse());
}

IPieceDeveloper* current_piece_developer() {
    return g_piece_developer.load(std::memory_order_acquire);
}

// Returns the previous developer so that a caller can put it back. Only the pointer is kept, so
// the developer must stay alive while it is installed.
IPieceDeveloper* set_piece_developer(IPieceDeveloper* p_developer) {
    return g_piece_developer.exchange(p_developer, std::memory_order_acq_rel);
}

// Does nothing without a list to fill or an installed developer, so callers need not test either.
void DevelopElementToPieces(t_3dFilaire& p_element, const t_infosZones& p_zones,
                            t_liste_ImageBase* p_pieces) {
    IPieceDeveloper* developer = current_piece_developer();
    if (!p_pieces || !developer)
        return;
    std::unique_ptr<DevelopedPieces> job = developer->Develop(p_element, p_zones);
    if (!job)
        return;
    // Each piece is centred on the origin: stacking them by half heights leaves gaps of 0.1.
    float offset = 0;
    float previous_height = 0;
    for (int32_t i = 0; i < job->GetCount(); ++i) {
        const float height = job->GetHeight(i);
        // For heights 4 and 2, the offset is first 4/2 + 0.1 = 2.1, then (2 + 4)/2 + 2.1 + 0.1 =
        // 5.2. The pieces span -4.1 to -0.1 and -6.2 to -4.2, which leaves the gap of 0.1.
        offset = (height + previous_height) / 2 + offset + 0.1f;
        job->MoveBy(i, 0, -offset);
        previous_height = height;
        // Copied after the move, so the copy in the caller's list has the stacked position.
        job->AppendCopy(i, *p_pieces);
    }
}

// Tells whether a path lies in the project folder. p_resolu receives the resolved path on success
// and is empty after any refusal, including an empty path or project folder.
bool check_element_path(const std::string& p_chemin, const std::string& p_dossierProjet,
                        std::string& p_resolu) {
    namespace fs = std::filesystem;
    p_resolu.clear();
    if (p_dossierProjet.empty() || p_chemin.empty())
        return false;
    std::string path = p_chemin;
    // Backslashes count as separators on every platform, so "..\x" is judged like "../x".
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Drive-letter and network forms are refused outright, even if they would lead into the
    // project folder.
    const bool drive_letter = path.size() >= 2 && path[1] == ':' &&
                              ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const bool network = path.rfind("//", 0) == 0;
    if (drive_letter || network)
        return false;
    std::error_code error;
    // weakly_canonical follows links in the part that exists and removes ".." from the rest, so a
    // path to a file not yet created can be judged too.
    const fs::path base = fs::weakly_canonical(fs::absolute(fs::path(p_dossierProjet), error), error);
    if (error)
        return false;
    const fs::path candidate = fs::path(path).is_absolute() ? fs::path(path) : base / path;
    const fs::path resolved = fs::weakly_canonical(candidate, error);
    if (error)
        return false;
    const std::string base_text = without_trailing_slash(base.string());
    const std::string resolved_text = without_trailing_slash(resolved.string());
    // The added slash keeps "/p/project2" from passing as a part of "/p/proj". A base of "/" needs
    // its own case, since the prefix would then be "//".
    const bool inside =
        resolved_text == base_text || base_text == "/" || resolved_text.rfind(base_text + "/", 0) == 0;
    if (!inside)
        return false;
    p_resolu = resolved_text;
    return true;
}

// "a/b.des" gives "a". A bare file name gives an empty folder, with which check_element_path
// refuses every path.
std::string des_folder_of(const std::string& p_fichier) {
    const size_t last = p_fichier.find_last_of("/\\");
    if (last == std::string::npos)
        return {};
    return p_fichier.substr(0, last);
}

// Returns the resolved path of a file in p_dossier, or an empty text. *pv_refuse may be true
// together with a found file, when only the folder part of the name was dropped.
std::string find_element_file(const std::string& p_dossier, const std::string& p_nom,
                              const std::string& p_dossierProjet, bool* pv_refuse) {
    namespace fs = std::filesystem;
    if (pv_refuse)
        *pv_refuse = false;
    auto refuse = [pv_refuse] {
        if (pv_refuse)
            *pv_refuse = true;
        return std::string();
    };
    // A folder part of the name is dropped, and said so: names come from project text.
    const size_t separateur = p_nom.find_last_of("/\\");
    // "../shapes/a.stl" is looked up as "a.stl"; a name ending in a separator becomes empty and is
    // refused below.
    const std::string nom = separateur == std::string::npos ? p_nom : p_nom.substr(separateur + 1);
    if (separateur != std::string::npos && pv_refuse)
        *pv_refuse = true;
    if (nom.empty() || nom == "." || nom == "..")
        return refuse();
    const std::string joint = p_dossier.empty() ? nom : p_dossier + "/" + nom;
    std::string resolu;
    if (!check_element_path(joint, p_dossierProjet, resolu))
        return refuse();
    std::error_code error;
    if (fs::is_regular_file(resolu, error))
        return resolu;
    // Stored files name their shapes in one letter case and the folder may hold another.
    const fs::path dossier = fs::path(resolu).parent_path();
    std::string trouve;
    fs::directory_iterator it(dossier, error);
    // A folder that cannot be opened sets error, so the loop does not run and the result is empty.
    for (const fs::directory_iterator fin; !error && it != fin; it.increment(error)) {
        const std::string entree = it->path().filename().string();
        // Among several entries that differ only in case, the smallest name wins, whatever order
        // the folder lists them in: "PART.stl" comes before "Part.stl".
        if (!same_text_ascii(entree, nom) ||
            (!trouve.empty() && entree >= fs::path(trouve).filename().string()))
            continue;
        std::string candidat;
        // Each entry is checked again because it may be a link that leads out of the project
        // folder.
        if (check_element_path(it->path().string(), p_dossierProjet, candidat) &&
            fs::is_regular_file(candidat, error))
            trouve = it->path().string();
    }
    if (trouve.empty())
        return {};
    std::string resolu_trouve;
    // trouve keeps the entry's own path, whose file name the loop compares; resolving it here
    // gives the caller the final path.
    check_element_path(trouve, p_dossierProjet, resolu_trouve);
    return resolu_trouve;
}

} // namespace tv
