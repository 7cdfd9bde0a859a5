// Reading a DXF text file into a drawing: the layer table, block definitions, placements and the
// entities the system rebuilds geometry from. Everything else is skipped.
//
// The file is outside data: every reader advances by at least one line per step, so a damaged
// file ends the reading rather than looping, and a record whose numbers do not parse is dropped
// with one log line giving its line number.
#include "curves/arc_polylines.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "flat_panels/records/dxf_text.h"
#include "foundation/tolerances.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/text_utils.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace tv {

namespace {

// None holds before the first SECTION and again after ENDSEC. The main loop counts it among the
// sections that may hold entities, so records outside a section are still read.
enum class DxfSection : uint8_t { None, Header, Classes, Tables, Blocks, Entities, Objects, Thumbnail };

// The end parameter of an ellipse without group 42: a full turn as a float.
constexpr float kTourComplet = 6.2831855f;

bool same_keyword(const std::string& p_valeur, const char* p_motCle) {
    return same_text_ascii(p_valeur, p_motCle);
}

// A group code line: an integer with blanks around; nullopt-like false when it is none.
bool code_of(std::string_view p_ligne, int32_t& pv_code) {
    const std::string_view texte = trim_view(p_ligne);
    IntegerText lu;
    // Asking for a final digit and refusing x, X and $ keeps out hexadecimal spellings: " 10 "
    // gives 10, while "0x10", "$10", "12a" and a blank line give false. pv_code is left untouched
    // on failure, so callers set their own marker. The cast is needed because isdigit is undefined
    // for negative char values.
    if (texte.empty() || !(std::isdigit(static_cast<unsigned char>(texte.back())) != 0) ||
        texte.find_first_of("xX$") != std::string_view::npos)
        return false;
    if (read_integer_text(texte, IntegerLimits::Of<int32_t>(), lu) != 0)
        return false;
    pv_code = lu.As<int32_t>();
    return true;
}

// A strict decimal integer, blanks around allowed.
bool integer_of(const std::string& p_valeur, int32_t& pv_valeur) {
    return code_of(p_valeur, pv_valeur);
}

// Adds up the axes weighted by the object coordinates of p, so (1,0,0) gives p_ax and (0,0,1)
// gives p_n.
t_vect3 ocs_to_world(t_vect3 p_ax, t_vect3 p_ay, t_vect3 p_n, t_vect3 p) {
    t_vect3 q{};
    for (size_t k = 0; k < 3; ++k)
        q[k] = p_ax[k] * p[0] + p_ay[k] * p[1] + p_n[k] * p[2];
    return q;
}

// The object coordinate frame of a normal; a normal of no length counts as +Z.
struct OcsFrame {
    // These defaults are the world axes. The constructor returns early for an unusable normal and
    // leaves them in place, which makes the frame the identity.
    t_vect3 ax{1, 0, 0};
    t_vect3 ay{0, 1, 0};
    t_vect3 n{0, 0, 1};

    explicit OcsFrame(t_vect3 p_normale) {
        const float longueur = std::sqrt(p_normale[0] * p_normale[0] + p_normale[1] * p_normale[1] +
                                         p_normale[2] * p_normale[2]);
        // Written as a negation so that a NaN length is caught together with zero.
        if (!(longueur > 0) || !std::isfinite(longueur))
            return;
        for (size_t k = 0; k < 3; ++k)
            n[k] = p_normale[k] / longueur;
        ArbitraryAxisFrame(n, ax, ay);
    }
    t_vect3 operator()(t_vect3 p) const { return ocs_to_world(ax, ay, n, p); }
};

// Appends p_vers to p_points from p_depuis: straight when the bulge is nil, else along the arc.
void append_bulged(std::vector<t_vect3>& p_points, t_vect3 p_depuis, t_vect3 p_vers, float p_bulge,
                   t_vect3 p_normale) {
    // p_depuis and p_vers are taken by value because callers pass elements of p_points itself, and
    // growing the vector would invalidate references to them.
    if (std::fabs(p_bulge) < kBulgeNul) {
        p_points.push_back(p_vers);
        return;
    }
    const std::unique_ptr<t_polygone_3d> arc = PolyArc3dFromBulge(p_depuis, p_vers, p_normale, p_bulge);
    const std::vector<t_vect3>& pts = arc->Elements();
    // The arc's first point is p_depuis, which p_points already ends with, so it is left out. The
    // size test also keeps begin() + 1 valid; an arc of fewer than two points adds nothing.
    if (pts.size() > 1)
        p_points.insert(p_points.end(), pts.begin() + 1, pts.end());
}

} // namespace

// Reads a group code line and the value line after it. False means that no line was left. A code
// line that is no integer gives code -1 but still takes its value line with it, so the pairs stay
// in step. When the file ends after a code, the value is empty. From position 0, the lines "0" and
// "LINE" give code 0, value "LINE" and position 2.
bool LireCouple(const std::vector<std::string>& p_lignes, size_t& pv_position, int32_t& pv_code,
                std::string& pv_valeur) {
    pv_code = -1;
    pv_valeur.clear();
    if (pv_position >= p_lignes.size())
        return false;
    if (!code_of(p_lignes[pv_position], pv_code))
        pv_code = -1;
    ++pv_position;
    if (pv_position < p_lignes.size()) {
        pv_valeur = p_lignes[pv_position];
        ++pv_position;
    }
    return true;
}

// Parses as double first and narrows after fits_float has agreed. On failure pv_valeur keeps what
// it held; callers count on that for their defaults and for placements that keep the former value.
bool DXFTextToSingle(const std::string& p_texte, float& pv_valeur) {
    double valeur = 0;
    if (read_decimal_text(trim_view(p_texte), valeur) != 0 || !fits_float(valeur))
        return false;
    pv_valeur = static_cast<float>(valeur);
    return true;
}

// The state of reading one file, shared by the main loop and the entity readers. position moves
// forward through lignes, and whoever reads a pair moves it. The block and placement indexes say
// where the next pair belongs.
struct t_fichierDxf2005::Lecture {
    std::vector<std::string> lignes;
    // Zero-based index of the next unread line, normally a group code line.
    size_t position = 0;
    DxfSection section = DxfSection::None;
    // The value of the last code 0 pair the main loop read. It decides whom the following pairs
    // belong to, for instance the header of a BLOCK or an INSERT.
    std::string entiteCourante;
    // Index into f_listeBloc of the block being defined. Outside a definition it is 0, the model
    // space, so entities can be added through it in both cases.
    int32_t blocCourant = 0;
    // Index into f_listeInstanceBloc of the top-level INSERT being read, -1 when there is none.
    int32_t placementCourant = -1;
    // Set while an INSERT inside a block definition is read. The two pointers below then point
    // into an element that the block already owns, so they hold just as long as that element stays
    // in the block.
    bool referenceEnCours = false;
    t_elementDxf2005* referenceEntite = nullptr;
    t_instanceBloc* referenceInstance = nullptr;
    // The layer of the entity read last, which a TEXT without group 8 takes over.
    std::string dernierLayer;
    // Groups 210 and 220 wait here until group 230 completes the direction.
    float extrusionX = 0;
    float extrusionY = 0;
    // The first block definition of this file: its names are looked up there first, so that a
    // block of the same name already in the drawing (the drawing's own model space, a file read
    // before) does not take its placements.
    int32_t premierBlocLu = 0;
    // The first top-level placement of this file.
    int32_t premierPlacementLu = 0;
    // The array of the placement being read: its columns and rows and their spacing.
    int64_t colonnes = 1;
    int64_t rangees = 1;
    float espacementColonnes = 0;
    float espacementRangees = 0;
    // The cells this file's arrays have added beyond their first.
    int64_t cellulesAjoutees = 0;
    // The section named is none the reader knows: its records are no entities.
    bool sectionInconnue = false;
    // The entities not read, by the block that holds them (0: the model space); only those of the
    // model space and of the blocks it places are reported.
    std::map<int32_t, DxfSkipped> nonLus;
    // The entity not read whose pairs are passing, counted at its end unless it lies in paper
    // space.
    std::string nonLu;
    int32_t blocDuNonLu = 0;
    bool nonLuDansLaPresentation = false;

    // The code of the pair at the position without reading it; false when the lines are exhausted.
    bool CodeSuivant(int32_t& pv_code) const {
        if (position >= lignes.size())
            return false;
        // A code line that is no integer still returns true, with code -1; false is kept for the
        // end of the lines.
        if (!code_of(lignes[position], pv_code))
            pv_code = -1;
        return true;
    }
    // Reads the next pair of an entity or table: false at the end of the lines, at a pair with
    // code 0 or at a code line that is no integer (which the main loop then reads).
    bool CoupleDeLEntite(int32_t& pv_code, std::string& pv_valeur, size_t& pv_ligne) {
        int32_t code = 0;
        // Looks before reading: the code 0 pair that opens the next record must stay in place, or
        // the main loop would miss that record.
        if (!CodeSuivant(code) || code <= 0)
            return false;
        pv_ligne = position + 1;
        return LireCouple(lignes, position, pv_code, pv_valeur);
    }
};

// One entity under construction with the first damaged value found in it. Readers go on after a
// bad value, so the remaining pairs are still consumed; LireEntite decides at the end whether the
// element is kept.
struct t_fichierDxf2005::EntiteLue {
    std::unique_ptr<t_elementDxf2005> element = std::make_unique<t_elementDxf2005>();
    // 256 is DXF's "by layer" colour and holds until group 62 gives another.
    int32_t couleur = 256;
    bool couleurLue = false;
    // The first damaged value: its line (1-based), what it is, and whether it was to be an
    // integer; no line when none.
    size_t ligneErreur = 0;
    std::string erreur;
    bool entierFaux = false;

    void Signaler(size_t p_ligne, const std::string& p_texte, bool p_entier) {
        // The first error wins, so the log names the line where the damage starts.
        if (ligneErreur == 0) {
            ligneErreur = p_ligne;
            erreur = p_texte;
            entierFaux = p_entier;
        }
    }
    // Returns p_defaut for a value that does not parse and reports it, which makes LireEntite drop
    // the entity later.
    float Reel(const std::string& p_valeur, size_t p_ligne, float p_defaut = 0) {
        float v = p_defaut;
        if (!DXFTextToSingle(p_valeur, v))
            Signaler(p_ligne, "\"" + p_valeur + "\" is not a number", false);
        return v;
    }
    int32_t Entier(const std::string& p_valeur, size_t p_ligne) {
        int32_t v = 0;
        if (!integer_of(p_valeur, v))
            Signaler(p_ligne, "\"" + p_valeur + "\" is not an integer", true);
        return v;
    }
    // Layer and colour, common to every entity; false for other codes.
    bool Commun(int32_t p_code, const std::string& p_valeur, size_t p_ligne) {
        if (p_code == 8) {
            element->f_layer = p_valeur;
            return true;
        }
        if (p_code == 62) {
            // The first group 62 sets the colour. Later ones are accepted as common codes but
            // neither parsed nor checked.
            if (!couleurLue)
                couleur = Entier(p_valeur, p_ligne);
            couleurLue = true;
            return true;
        }
        return false;
    }
};

// Checks the path before opening it, with the error_code overload so that a bad path gives false
// and no exception. A directory or another non-regular file gets the same refusal as a missing
// one. The file is opened denying writes to others, so it does not change between two blocks of
// the read.
bool t_fichierDxf2005::LireDXFFromFile(const std::string& p_fileName) {
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(p_fileName, erreur)) {
        f_readRefusal = "the file does not exist";
        return false;
    }
    std::unique_ptr<TFileStream> flux;
    try {
        flux = std::make_unique<TFileStream>(p_fileName, fmOpenRead | fmShareDenyWrite);
    } catch (const EFOpenError& e) {
        Log(std::string("DXF: ") + e.what());
        f_readRefusal = "the file cannot be opened";
        return false;
    }
    return LireDXFFromStream(flux.get());
}

// Reads the whole stream from its start, wherever it stood, then decodes and parses it. A null
// stream gives false. A refusal by the decoder is kept in f_readRefusal, and the drawing's lists
// have not been touched at that point.
bool t_fichierDxf2005::LireDXFFromStream(TStream* p_stream) {
    if (p_stream == nullptr)
        return false;
    std::string octets;
    if (p_stream->Seek(0, soBeginning) < 0)
        return false;
    char tampon[65536];
    for (;;) {
        // A count of 0 is the end of the stream and a negative one a failure; a short read just
        // leads to another round.
        const int64_t lus = p_stream->Read(tampon, sizeof tampon);
        if (lus < 0) {
            Log("DXF: the file cannot be read");
            f_readRefusal = "the file cannot be read";
            return false;
        }
        if (lus == 0)
            break;
        octets.append(tampon, static_cast<size_t>(lus));
    }
    DxfText texte = DecodeDxfText(octets);
    // The raw bytes are given back before parsing, as the decoded lines hold the text again. clear
    // alone would keep the capacity.
    octets.clear();
    octets.shrink_to_fit();
    f_skipped.Clear();
    f_readRefusal = texte.refusal;
    if (!f_readRefusal.empty()) {
        Log("DXF: the file is not read: " + f_readRefusal);
        return false;
    }
    LireDXFLignes(std::move(texte.lines));
    return true;
}

void t_fichierDxf2005::LireDXFLignes(std::vector<std::string> p_lignes) {
    Lecture lecture;
    lecture.lignes = std::move(p_lignes);
    // Taken before anything is added, so that what this file brings can be told from what the
    // drawing held. With 3 blocks already there, this file's blocks start at index 3.
    lecture.premierBlocLu = f_listeBloc.GetCount();
    lecture.premierPlacementLu = f_listeInstanceBloc.GetCount();
    // Layers and colours are replaced by this file's table, while blocks and placements are
    // appended to the existing lists.
    f_liste_Layers.Clear();
    f_listeColor.vider();
    LireLignes(lecture);
    if (!f_skipped.Empty())
        Log("DXF: not read: " + f_skipped.Text());
}

// The main loop reads one pair per turn and gives it to the first test that claims it. A code 0
// pair opens a record and ends the one before. Tables and drawable entities are consumed by their
// own readers; the pairs of BLOCK and INSERT come back through this loop, steered by
// entiteCourante, placementCourant and referenceEnCours.
void t_fichierDxf2005::LireLignes(Lecture& l) {
    int32_t code = 0;
    std::string valeur;
    while (l.position < l.lignes.size()) {
        const size_t ligne = l.position + 1;
        LireCouple(l.lignes, l.position, code, valeur);
        if (code < 0)
            continue;
        if (code == 0) {
            // Both calls close the record that just ended and depend on the state cleared or
            // overwritten right after, so they must come first.
            FinirPlacement(l);
            CompterNonLu(l);
            l.placementCourant = -1;
            l.referenceEnCours = false;
            l.entiteCourante = valeur;
        }
        if (code == 0 && same_keyword(valeur, "SECTION")) {
            int32_t code2 = 0;
            std::string valeur2;
            if (!LireCouple(l.lignes, l.position, code2, valeur2))
                continue;
            if (code2 == 2) {
                static constexpr std::pair<const char*, DxfSection> kSections[] = {
                    {"HEADER", DxfSection::Header},           {"CLASSES", DxfSection::Classes},
                    {"TABLES", DxfSection::Tables},           {"BLOCKS", DxfSection::Blocks},
                    {"ENTITIES", DxfSection::Entities},       {"OBJECTS", DxfSection::Objects},
                    {"THUMBNAILIMAGE", DxfSection::Thumbnail}};
                // Presumed unknown until a name matches. The flag is needed because section keeps
                // its former value, often None, under which unread records would be counted as
                // missing entities.
                l.sectionInconnue = true;
                for (const auto& [nom, section] : kSections)
                    if (same_keyword(valeur2, nom)) {
                        l.section = section;
                        l.sectionInconnue = false;
                    }
            } else if (code2 == 0) {
                l.entiteCourante = valeur2;
            }
            continue;
        }
        if (code == 0 && same_keyword(valeur, "ENDSEC")) {
            l.section = DxfSection::None;
            l.sectionInconnue = false;
            continue;
        }
        if (code == 0 && same_keyword(valeur, "TABLE") && l.section == DxfSection::Tables) {
            LireTable(l);
            continue;
        }
        if (code == 0 && same_keyword(valeur, "BLOCK") && l.section == DxfSection::Blocks) {
            // The new entry owns its definition, while placements borrow it. blocCourant then
            // sends the entities that follow into this block.
            auto instance = std::make_unique<t_instanceBloc>(true);
            instance->f_bloc = std::make_unique<t_blocDxf2005>();
            l.blocCourant = f_listeBloc.Ajouter(std::move(instance));
            continue;
        }
        // Takes the pairs of the BLOCK record itself. The first entity inside the block changes
        // entiteCourante, so its name, layer and coordinates no longer reach this test.
        if (l.section == DxfSection::Blocks && l.blocCourant != 0 &&
            same_keyword(l.entiteCourante, "BLOCK")) {
            t_blocDxf2005& bloc = *f_listeBloc.get_instanceBloc(l.blocCourant)->f_bloc;
            float v = 0;
            switch (code) {
            // Groups 2 and 3 both carry the name; when both are present, the later one stands.
            case 2:
            case 3:
                bloc.f_identificateur = valeur;
                continue;
            case 8:
                bloc.f_layer = valeur;
                continue;
            // code / 10 - 1 turns 10, 20 and 30 into the indexes 0, 1 and 2.
            case 10:
            case 20:
            case 30:
                if (DXFTextToSingle(valeur, v))
                    bloc.f_BasePoint[static_cast<size_t>(code / 10 - 1)] = v;
                else
                    Log("DXF line " + std::to_string(ligne) + ": \"" + valeur +
                        "\" is not a number; the block keeps its base point");
                continue;
            default:
                break;
            }
        }
        if (code == 0 && same_keyword(valeur, "ENDBLK") && l.section == DxfSection::Blocks) {
            l.blocCourant = 0;
            continue;
        }
        if (code == 0 && same_keyword(valeur, "INSERT") && l.section == DxfSection::Blocks) {
            auto entite = std::make_unique<t_elementDxf2005>();
            entite->f_fonction = t_fonction2005::F_INSTANCEBLOC2005;
            entite->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
            // Both pointers are taken before the element is moved into the block. The move hands
            // over ownership without moving the object, so they stay valid while the INSERT's
            // pairs arrive.
            l.referenceEntite = entite.get();
            l.referenceInstance = entite->f_instanceBloc.get();
            l.referenceEnCours = true;
            l.colonnes = l.rangees = 1;
            l.espacementColonnes = l.espacementRangees = 0;
            f_listeBloc.get_instanceBloc(l.blocCourant)->f_bloc->ajouter(std::move(entite));
            continue;
        }
        if (code == 0 && same_keyword(valeur, "INSERT") && l.section == DxfSection::Entities) {
            // The placement enters the list at once and is filled in place by LirePlacement as its
            // pairs pass.
            l.placementCourant = f_listeInstanceBloc.Ajouter(std::make_unique<t_instanceBloc>(false));
            l.colonnes = l.rangees = 1;
            l.espacementColonnes = l.espacementRangees = 0;
            continue;
        }
        // At a code 0 pair both conditions have just been reset, so what arrives here are the
        // pairs after the INSERT.
        if ((l.placementCourant >= 0 && l.section == DxfSection::Entities &&
             same_keyword(l.entiteCourante, "INSERT")) ||
            l.referenceEnCours) {
            LirePlacement(l, code, valeur);
            continue;
        }
        if (code != 0) {
            // Group 67 with the value 1 puts an entity in paper space. It is noted for an unread
            // record so that CompterNonLu leaves that record out.
            if (code == 67 && !l.nonLu.empty())
                l.nonLuDansLaPresentation = trim_view(valeur) == "1";
            continue;
        }
        bool lue = false;
        for (const char* nom :
             {"LWPOLYLINE", "POLYLINE", "3DFACE", "LINE", "CIRCLE", "ELLIPSE", "ARC", "TEXT", "POINT"})
            if (same_keyword(valeur, nom)) {
                // The reader consumes the entity's pairs up to the next code 0 line, so the loop
                // resumes at a record start.
                LireEntite(l, nom);
                lue = true;
                break;
            }
        // Records of the other sections (table entries, objects, classes) are no entities.
        const bool sectionDEntites = l.section == DxfSection::Entities || l.section == DxfSection::Blocks ||
                                     l.section == DxfSection::None;
        // An attribute definition shows nothing where its block is placed (the INSERT's own
        // attributes do): it is no entity missing from the drawing.
        const bool definitionDAttribut = l.blocCourant != 0 && same_keyword(valeur, "ATTDEF");
        if (!lue && sectionDEntites && !l.sectionInconnue && !IsDxfStructureRecord(trim_view(valeur)) &&
            !definitionDAttribut) {
            // Only remembered here. The count waits for the next record, because group 67, which
            // may rule it out, comes among the pairs still to be read.
            l.nonLu = ascii_upper(trim_view(valeur));
            l.blocDuNonLu = l.blocCourant;
            l.nonLuDansLaPresentation = false;
        }
    }
    // The last record has no code 0 pair after it to close it, so this is done once more.
    // References are then resolved before the unread entities are counted, as that count follows
    // the references from block to block.
    FinirPlacement(l);
    CompterNonLu(l);
    ResoudreReferences(l.premierBlocLu);
    CompterNonLusMontres(l);
}

void t_fichierDxf2005::CompterNonLu(Lecture& l) {
    if (!l.nonLu.empty() && !l.nonLuDansLaPresentation)
        l.nonLus[l.blocDuNonLu].Add(l.nonLu);
    // Cleared whether counted or not, so a second call for the same record adds nothing.
    l.nonLu.clear();
}

void t_fichierDxf2005::CompterNonLusMontres(Lecture& l) {
    if (l.nonLus.empty())
        return;
    std::map<const t_blocDxf2005*, int32_t> lus;
    // nonLus is keyed by block index, but the walk below meets block pointers. The map takes entry
    // 0 and this file's own blocks, the ones this reading adds unread records to.
    for (int32_t b = 0; b < f_listeBloc.GetCount(); ++b)
        if (b == 0 || b >= l.premierBlocLu)
            lus.emplace(f_listeBloc.get_instanceBloc(b)->f_bloc.Get(), b);
    // The model space and every block placed from it, each once.
    std::vector<const t_blocDxf2005*> aVoir{ModelSpace()};
    for (int32_t i = l.premierPlacementLu; i < f_listeInstanceBloc.GetCount(); ++i)
        aVoir.push_back(f_listeInstanceBloc.get_instanceBloc(i)->f_bloc.Get());
    std::set<const t_blocDxf2005*> vus;
    while (!aVoir.empty()) {
        const t_blocDxf2005* bloc = aVoir.back();
        aVoir.pop_back();
        // The set of visited blocks stops blocks that refer to each other from looping and counts
        // each block once: one placed ten times with 2 unread entities adds 2. An unresolved
        // reference gives a null block and is passed over.
        if (bloc == nullptr || !vus.insert(bloc).second)
            continue;
        if (const auto lu = lus.find(bloc); lu != lus.end())
            if (const auto nonLus = l.nonLus.find(lu->second); nonLus != l.nonLus.end())
                f_skipped.Add(nonLus->second);
        for (int32_t i = 0; i < bloc->GetCount(); ++i) {
            const t_elementDxf2005& e = *bloc->get_elementDxf2005(i);
            if (e.f_fonction == t_fonction2005::F_INSTANCEBLOC2005 && e.f_instanceBloc != nullptr)
                aVoir.push_back(e.f_instanceBloc->f_bloc.Get());
        }
    }
}

// Expands an INSERT array once its pairs have all been read, as spacing, rotation and scale may
// come in any order. The first cell is the placement already read; the others are added as copies,
// to the top-level list or to the block that holds the reference. Must run before the main loop
// resets the placement state.
void t_fichierDxf2005::FinirPlacement(Lecture& l) {
    const bool dessus = l.placementCourant >= 0 && l.section == DxfSection::Entities &&
                        same_keyword(l.entiteCourante, "INSERT");
    // A spacing of 0 puts every cell of that direction in one place: it is placed once.
    const int64_t colonnes = l.espacementColonnes != 0 ? l.colonnes : 1;
    const int64_t rangees = l.espacementRangees != 0 ? l.rangees : 1;
    const float espacementColonnes = l.espacementColonnes;
    const float espacementRangees = l.espacementRangees;
    // Reset before the returns below, so that one INSERT's array does not pass to the next record.
    l.colonnes = l.rangees = 1;
    l.espacementColonnes = l.espacementRangees = 0;
    if ((!dessus && !l.referenceEnCours) || (colonnes == 1 && rangees == 1))
        return;
    // LirePlacement caps each count at 1e9, so the product is at most 1e18, which also fits the
    // int64 conversion below.
    const double cellules = static_cast<double>(colonnes) * static_cast<double>(rangees);
    t_blocDxf2005& blocCourant = *f_listeBloc.get_instanceBloc(l.blocCourant)->f_bloc;
    // The first cell is not an addition, hence the - 1: 3 columns by 2 rows add 5. The budget is
    // shared by the arrays of the whole file through cellulesAjoutees.
    if (static_cast<double>(l.cellulesAjoutees) + cellules - 1 > static_cast<double>(f_budget.arrayCells)) {
        Log("DXF: an INSERT array of " + std::to_string(colonnes) + " columns and " +
            std::to_string(rangees) + " rows passes the " + std::to_string(f_budget.arrayCells) +
            " cells a drawing may add; it is not read");
        // The first cell goes too, so a refused array leaves nothing behind. The reference is the
        // last element of its block, as nothing has been added since it was read.
        if (l.referenceEnCours)
            blocCourant.supprimer(blocCourant.GetCount() - 1);
        else
            f_listeInstanceBloc.supprimer(l.placementCourant);
        l.nonLus[dessus ? 0 : l.blocCourant].Add("MINSERT", 1,
                                                 "past the " + DxfCountText(f_budget.arrayCells) +
                                                     " cells the arrays of a drawing may add");
        return;
    }
    l.cellulesAjoutees += static_cast<int64_t>(cellules) - 1;
    // Held by reference while the loop appends to the list that may contain it, so the list has to
    // keep its instances in place as it grows.
    const t_instanceBloc& source =
        l.referenceEnCours ? *l.referenceInstance : *f_listeInstanceBloc.get_instanceBloc(l.placementCourant);
    constexpr double kDegre = 3.14159265358979323846 / 180.0;
    const double cosinus = std::cos(source.f_rotation * kDegre);
    const double sinus = std::sin(source.f_rotation * kDegre);
    // Row 0 starts at column 1, because cell (0, 0) is the source itself. Three columns and two
    // rows run through 2 cells, then 3.
    for (int64_t rangee = 0; rangee < rangees; ++rangee)
        for (int64_t colonne = rangee == 0 ? 1 : 0; colonne < colonnes; ++colonne) {
            // The spacing follows the placement's rotation but not its scale. With rotation 90 and
            // a column spacing of 10, column 1 gives x = 10, y = 0 and shifts the insertion point
            // by about (0, 10).
            const double x = static_cast<double>(colonne) * espacementColonnes;
            const double y = static_cast<double>(rangee) * espacementRangees;
            auto cellule = std::make_unique<t_instanceBloc>(false);
            cellule->f_identificateur = source.f_identificateur;
            cellule->f_tag = source.f_tag;
            cellule->f_layer = source.f_layer;
            // Borrowed, as the block belongs to its definition. In a block definition it may still
            // be null; the name copied below then lets ResoudreReferences fill it in.
            cellule->f_bloc = OwnedOrBorrowed<t_blocDxf2005>::Borrow(source.f_bloc.Get());
            cellule->f_translation = source.f_translation;
            cellule->f_translation[0] += static_cast<float>(x * cosinus - y * sinus);
            cellule->f_translation[1] += static_cast<float>(x * sinus + y * cosinus);
            cellule->f_rotation = source.f_rotation;
            cellule->f_echelle = source.f_echelle;
            cellule->f_symX = source.f_symX;
            cellule->f_symY = source.f_symY;
            cellule->f_instanceExtrusionDir = source.f_instanceExtrusionDir;
            cellule->f_instanceExtrusionDirDefined = source.f_instanceExtrusionDirDefined;
            cellule->f_visible = source.f_visible;
            if (!l.referenceEnCours) {
                f_listeInstanceBloc.Ajouter(std::move(cellule));
                continue;
            }
            // Inside a block a placement has to be wrapped in an element, so the wrapper's own
            // fields are copied as well.
            const t_elementDxf2005& reference = *l.referenceEntite;
            auto entite = std::make_unique<t_elementDxf2005>();
            entite->f_fonction = t_fonction2005::F_INSTANCEBLOC2005;
            entite->f_identificateur = reference.f_identificateur;
            entite->f_tag = reference.f_tag;
            entite->f_layer = reference.f_layer;
            entite->f_color = reference.f_color;
            entite->f_visible = reference.f_visible;
            entite->f_instanceBlocName = reference.f_instanceBlocName;
            entite->f_instanceBloc = std::move(cellule);
            blocCourant.ajouter(std::move(entite));
        }
}

// Applies one pair to the INSERT being read, whether a top-level placement or a reference in a
// block. Codes it does not know are ignored. A number that does not parse is logged and leaves the
// field as it was, so the placement is kept, unlike an entity with a damaged value.
void t_fichierDxf2005::LirePlacement(Lecture& l, int32_t p_code, const std::string& p_valeur) {
    t_instanceBloc* instance =
        l.referenceEnCours ? l.referenceInstance : f_listeInstanceBloc.get_instanceBloc(l.placementCourant);
    if (instance == nullptr)
        return;
    if (p_code == 2) {
        // The block may be defined further down the file, in which case the lookup can give null.
        // A reference keeps its name so that ResoudreReferences can look again at the end.
        instance->f_bloc = OwnedOrBorrowed<t_blocDxf2005>::Borrow(BlocNomme(l.premierBlocLu, p_valeur));
        if (l.referenceEnCours)
            l.referenceEntite->f_instanceBlocName = p_valeur;
        return;
    }
    if (p_code == 8) {
        instance->f_layer = p_valeur;
        SetCoulInstanceDXF(256, *instance);
        if (l.referenceEnCours) {
            l.referenceEntite->f_layer = p_valeur;
            SetCoulElementDXF(256, *l.referenceEntite);
        }
        return;
    }
    // Where the parsed number goes. It stays null for group 230, which completes the extrusion
    // instead.
    float* cible = nullptr;
    switch (p_code) {
    case 10:
    case 20:
    case 30:
        cible = &instance->f_translation[static_cast<size_t>(p_code / 10 - 1)];
        break;
    // The codes 41, 42 and 43 are the X, Y and Z scale, so subtracting 41 gives the index.
    case 41:
    case 42:
    case 43:
        cible = &instance->f_echelle[static_cast<size_t>(p_code - 41)];
        break;
    case 50:
        cible = &instance->f_rotation;
        break;
    case 70:
    case 71: {
        float nombre = 1;
        // Group 70 counts columns and 71 rows. The value is held between 1 and 1e9, which keeps
        // the conversion to integer in range: "0" gives 1, "3" gives 3 and "5e9" gives 1e9.
        if (DXFTextToSingle(p_valeur, nombre))
            (p_code == 70 ? l.colonnes : l.rangees) =
                nombre >= 1 ? static_cast<int64_t>(std::min(nombre, 1e9f)) : 1;
        return;
    }
    case 44:
    case 45:
        // A spacing that does not parse stays at its former value, 0 after a new INSERT, and
        // FinirPlacement then takes that direction as a single cell.
        DXFTextToSingle(p_valeur, p_code == 44 ? l.espacementColonnes : l.espacementRangees);
        return;
    case 210:
        cible = &l.extrusionX;
        break;
    case 220:
        cible = &l.extrusionY;
        break;
    case 230:
        break;
    default:
        return;
    }
    float v = 0;
    if (!DXFTextToSingle(p_valeur, v)) {
        // The pair has been read, so position is two past its code line; position - 1 is that
        // line's 1-based number.
        Log("DXF line " + std::to_string(l.position - 1) + ": \"" + p_valeur +
            "\" is not a number; the placement keeps its value");
        return;
    }
    if (cible != nullptr) {
        *cible = v;
        return;
    }
    // The extrusion takes effect at group 230, so 210 and 220 have to come before it. Without a
    // 230 the direction stays undefined, and DxfPlacement3d::Of leaves the placement in the world
    // axes.
    instance->f_instanceExtrusionDir = {l.extrusionX, l.extrusionY, v};
    instance->f_instanceExtrusionDirDefined = true;
}

// Runs the reader for p_nom, whose name comes from the main loop's own list, then keeps or drops
// the result as a whole. The readers fill the element but do not add it to the drawing.
void t_fichierDxf2005::LireEntite(Lecture& l, const std::string& p_nom) {
    // The 1-based line of the code 0 that opened the entity: its pair has been read, so position
    // is already two further.
    const size_t debut = l.position - 1;
    EntiteLue lue;
    if (p_nom == "TEXT")
        lue.element->f_layer = l.dernierLayer;
    if (p_nom == "LWPOLYLINE")
        LireLwPolyline(l, lue);
    else if (p_nom == "POLYLINE")
        LirePolyline(l, lue);
    else if (p_nom == "3DFACE")
        Lire3DFace(l, lue);
    else if (p_nom == "LINE")
        LireLine(l, lue);
    else if (p_nom == "CIRCLE")
        LireCircle(l, lue);
    else if (p_nom == "ELLIPSE")
        LireEllipse(l, lue);
    else if (p_nom == "ARC")
        LireArc(l, lue);
    else if (p_nom == "TEXT")
        LireText(l, lue);
    else
        LirePoint(l, lue);
    l.dernierLayer = lue.element->f_layer;
    if (lue.ligneErreur != 0) {
        Log("DXF line " + std::to_string(lue.ligneErreur) + ": " + lue.erreur + "; the " + p_nom +
            " starting at line " + std::to_string(debut) + " is dropped");
        // Counted with the entities not read of its block, so that whoever shows the drawing can
        // say what is missing and why, not only the log.
        l.nonLus[l.blocCourant].Add(
            p_nom, 1, lue.entierFaux ? "values that are not whole numbers" : "values that are not numbers");
        return;
    }
    // Set after all pairs are read, since the layer and colour groups may come in either order.
    SetCoulElementDXF(lue.couleur, *lue.element);
    f_listeBloc.get_instanceBloc(l.blocCourant)->f_bloc->ajouter(std::move(lue.element));
}

void t_fichierDxf2005::LireTable(Lecture& l) {
    int32_t code = 0;
    std::string valeur;
    std::string nomTable;
    bool nomLu = false;
    bool enCours = false;
    bool valide = true;
    std::string nom;
    int32_t couleur = -1;
    // Adds the pending layer record, if it is sound. Name and colour are added together, so both
    // lists keep the same index for a layer.
    auto enregistrer = [&]() {
        if (enCours && valide) {
            f_liste_Layers.Add(nom);
            f_listeColor.ajouter(couleur);
        }
        enCours = false;
    };
    while (l.position < l.lignes.size()) {
        const size_t ligne = l.position + 1;
        LireCouple(l.lignes, l.position, code, valeur);
        if (code < 0)
            continue;
        if (code == 0 && same_keyword(valeur, "ENDTAB")) {
            // The last layer has no further LAYER record to trigger its saving, so ENDTAB does it.
            if (nomTable == "LAYER")
                enregistrer();
            return;
        }
        // The first group 2 is the name of the table; later ones name its records.
        if (code == 2 && !nomLu) {
            nomTable = valeur;
            nomLu = true;
            continue;
        }
        // Other tables are read through to their ENDTAB without effect, which keeps their records
        // away from the main loop.
        if (nomTable != "LAYER")
            continue;
        if (code == 0 && same_keyword(valeur, "LAYER")) {
            enregistrer();
            enCours = true;
            valide = true;
            nom.clear();
        } else if (enCours && code == 2) {
            nom = trim_text(valeur);
        } else if (enCours && code == 62) {
            int32_t v = 0;
            if (integer_of(valeur, v)) {
                couleur = v;
            } else {
                Log("DXF line " + std::to_string(ligne) + ": \"" + valeur +
                    "\" is not an integer; the layer record is dropped");
                // One bad colour drops the whole record, name included, so the two lists stay in
                // step.
                valide = false;
            }
        }
    }
}

void t_fichierDxf2005::LireLine(Lecture& l, EntiteLue& e) const {
    e.element->f_fonction = t_fonction2005::F_LINE2005;
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (e.Commun(code, v, ligne))
            continue;
        // The tens digit gives the axis and the units digit the end: 21 is the Y of the second
        // point, as 21 / 10 - 1 = 1.
        if (code == 10 || code == 20 || code == 30)
            e.element->f_pt1[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
        else if (code == 11 || code == 21 || code == 31)
            e.element->f_pt2[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
    }
}

void t_fichierDxf2005::LirePoint(Lecture& l, EntiteLue& e) const {
    e.element->f_fonction = t_fonction2005::F_POINT2005;
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (e.Commun(code, v, ligne))
            continue;
        if (code == 10 || code == 20 || code == 30)
            e.element->f_pt1[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
    }
}

void t_fichierDxf2005::LireText(Lecture& l, EntiteLue& e) const {
    t_elementDxf2005& t = *e.element;
    t.f_fonction = t_fonction2005::F_TEXT2005;
    // Stands when the text has no group 40. The rotation of group 50 is stored in degrees, as
    // DxfPlacement3d::Place expects.
    t.f_textHeight = 0.01f;
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (e.Commun(code, v, ligne))
            continue;
        if (code == 10 || code == 20 || code == 30)
            t.f_pt1[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
        else if (code == 40)
            t.f_textHeight = e.Reel(v, ligne, 0.01f);
        else if (code == 50)
            t.f_textRot = e.Reel(v, ligne);
        else if (code == 1)
            t.f_text = v;
    }
}

namespace {

// The groups circles and arcs share: centre, radius, normal and the two angles.
// A normal of no length, or of numbers that are none, is no plane: +Z, as the writer takes it.
t_vect3 normale_valable(t_vect3 p_normale) {
    // Squared in double because float would overflow: a component of 1e20 gives 1e40. A NaN fails
    // the comparison below and takes +Z as well. A valid normal is returned as read, without being
    // brought to unit length.
    const double carre = double(p_normale[0]) * p_normale[0] + double(p_normale[1]) * p_normale[1] +
                         double(p_normale[2]) * p_normale[2];
    return carre > 0 && std::isfinite(carre) ? p_normale : t_vect3{0, 0, 1};
}

// Values as the file gives them: the centre in object coordinates and the angles in degrees. The
// callers turn them into world points once the normal is known.
struct CercleLu {
    t_vect3 centre{};
    float rayon = 0;
    t_vect3 normale{0, 0, 1};
    float angle1 = 0;
    float angle2 = 0;
};

// The reading state and the entity being read are the drawing's own types, deduced here.
template <class LectureT, class EntiteT> void lire_cercle(LectureT& l, EntiteT& e, CercleLu& c) {
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (e.Commun(code, v, ligne))
            continue;
        // 10, 20 and 30 become the indexes 0 to 2 by code / 10 - 1, and 210, 220 and 230 by code /
        // 10 - 21.
        if (code == 10 || code == 20 || code == 30)
            c.centre[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
        else if (code == 210 || code == 220 || code == 230)
            c.normale[static_cast<size_t>(code / 10 - 21)] = e.Reel(v, ligne);
        else if (code == 40)
            c.rayon = e.Reel(v, ligne);
        else if (code == 50)
            c.angle1 = e.Reel(v, ligne);
        else if (code == 51)
            c.angle2 = e.Reel(v, ligne);
    }
}

} // namespace

// Stores the circle as points in world coordinates: centre, a start point one radius along the
// object X axis, and the same point as its end. Centre (1,2,0) and radius 3 with normal +Z start
// at (4,2,0). The values as read are kept beside them in f_luCentre and f_luValeurs.
void t_fichierDxf2005::LireCircle(Lecture& l, EntiteLue& e) const {
    CercleLu c;
    lire_cercle(l, e, c);
    // Built after the loop, as the normal may come after the centre it applies to.
    const OcsFrame m(c.normale);
    t_elementDxf2005& t = *e.element;
    t.f_fonction = t_fonction2005::F_CIRCLE2005;
    t.f_pt1 = m(c.centre);
    t.f_pt2 = m({c.centre[0] + c.rayon, c.centre[1], c.centre[2]});
    t.f_pt3 = t.f_pt2;
    t.f_pt4 = normale_valable(c.normale);
    t.f_lu = true;
    t.f_luCentre = c.centre;
    t.f_luValeurs = {c.rayon, 0, 0};
}

void t_fichierDxf2005::LireArc(Lecture& l, EntiteLue& e) const {
    CercleLu c;
    lire_cercle(l, e, c);
    const OcsFrame m(c.normale);
    constexpr double kDegre = 3.14159265358979323846 / 180.0;
    // The point at an angle, still in object coordinates; m carries it to the world. Radius 2
    // round the origin with angles 0 and 90 gives about (2,0,0) and (0,2,0).
    auto sur_cercle = [&c](float p_degres) {
        const double a = p_degres * kDegre;
        return t_vect3{c.centre[0] + static_cast<float>(c.rayon * std::cos(a)),
                       c.centre[1] + static_cast<float>(c.rayon * std::sin(a)), c.centre[2]};
    };
    t_elementDxf2005& t = *e.element;
    t.f_fonction = t_fonction2005::F_ARC2005;
    t.f_pt1 = m(c.centre);
    t.f_pt2 = m(sur_cercle(c.angle1));
    t.f_pt3 = m(sur_cercle(c.angle2));
    t.f_pt4 = normale_valable(c.normale);
    // The end points cannot tell an arc of no length from a whole turn, as both end where they
    // start; the sweep does.
    t.f_sweep = static_cast<float>(ArcSweepDegrees(c.angle1, c.angle2));
    // Round a whole turn the arc closes on its start, wherever the angles put it.
    if (t.f_sweep >= kWholeTurn)
        t.f_pt3 = t.f_pt2;
    t.f_lu = true;
    t.f_luCentre = c.centre;
    t.f_luValeurs = {c.rayon, c.angle1, c.angle2};
}

void t_fichierDxf2005::LireEllipse(Lecture& l, EntiteLue& e) const {
    t_elementDxf2005& t = *e.element;
    t.f_fonction = t_fonction2005::F_ELLIPSE2005;
    // Groups 11, 21 and 31 give the major axis as a vector from the centre, not as a point. Centre
    // and axis are world coordinates in DXF, so no object frame is applied, unlike for circles and
    // arcs.
    t_vect3 axe{};
    t.f_pt4 = {0, 0, 1};
    // An ellipse without groups 40 to 42 is a full circle: ratio 1, from 0 to a whole turn.
    t.f_param1 = 1;
    t.f_param2 = 0;
    t.f_param3 = kTourComplet;
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (e.Commun(code, v, ligne))
            continue;
        if (code == 10 || code == 20 || code == 30)
            t.f_pt1[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
        else if (code == 11 || code == 21 || code == 31)
            axe[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
        else if (code == 210 || code == 220 || code == 230)
            t.f_pt4[static_cast<size_t>(code / 10 - 21)] = e.Reel(v, ligne);
        else if (code == 40)
            t.f_param1 = e.Reel(v, ligne, 1);
        else if (code == 41)
            t.f_param2 = e.Reel(v, ligne);
        else if (code == 42)
            t.f_param3 = e.Reel(v, ligne, kTourComplet);
    }
    // Added after the loop, when both centre and axis are complete: centre (5,0,0) and axis
    // (2,0,0) give the end point (7,0,0).
    for (size_t k = 0; k < 3; ++k)
        t.f_pt2[k] = t.f_pt1[k] + axe[k];
    t.f_pt3 = t.f_pt2;
    t.f_pt4 = normale_valable(t.f_pt4);
    t.f_lu = true;
    t.f_luValeurs = axe;
}

void t_fichierDxf2005::Lire3DFace(Lecture& l, EntiteLue& e) const {
    t_vect3 coins[4] = {};
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (e.Commun(code, v, ligne))
            continue;
        // The tens digit is the axis and the units digit the corner: 32 is the Z of corner 2. The
        // test on coin keeps codes such as 14 from writing past the four corners.
        const int32_t axe = code / 10;
        const int32_t coin = code % 10;
        if (code >= 10 && code <= 33 && axe >= 1 && axe <= 3 && coin <= 3)
            coins[coin][static_cast<size_t>(axe - 1)] = e.Reel(v, ligne);
    }
    t_elementDxf2005& t = *e.element;
    t.f_fonction = t_fonction2005::F_POLYLINE2005;
    t.f_listePoint = std::make_unique<t_liste_vect3>();
    // The face becomes a polyline of four points with one facet, whose corners are the zero-based
    // indexes of these points.
    t.f_listePoint->Edit()->assign(std::begin(coins), std::end(coins));
    t.f_listeFacette = std::make_unique<t_liste_facette>();
    t.f_listeFacette->ajouter({0, 1, 2, 3});
}

// Collects vertices and bulges first, then places them and joins them, since the extrusion and the
// closing flag apply to the whole outline. The result is a plain point list in which the arcs have
// already been turned into points.
void t_fichierDxf2005::LireLwPolyline(Lecture& l, EntiteLue& e) const {
    bool fermee = false;
    t_vect3 extrusion{0, 0, 1};
    std::unique_ptr<OcsFrame> m;
    std::vector<t_vect3> sommets;
    std::vector<float> bulgesDesSommets;
    std::vector<float> bulges;
    t_vect3 courant{};
    float bulge = 0;
    bool coordonneeLue = false;
    // Ends the current vertex and starts an empty one, so that a bulge does not pass to the next
    // vertex.
    auto terminer = [&]() {
        sommets.push_back(courant);
        bulgesDesSommets.push_back(bulge);
        courant = {};
        bulge = 0;
        coordonneeLue = false;
    };
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (!e.Commun(code, v, ligne)) {
            int32_t drapeaux = 0;
            switch (code) {
            case 70:
                // Bit 1 means closed, whatever other bits are set: 129 is closed and 128 is not.
                fermee = integer_of(v, drapeaux) && (drapeaux & 1) != 0;
                break;
            case 210:
            case 220:
                extrusion[static_cast<size_t>(code / 10 - 21)] = e.Reel(v, ligne);
                break;
            case 230:
                extrusion[2] = e.Reel(v, ligne);
                // The frame is built at group 230 from the components read so far, so 210 and 220
                // must come before it. Without a 230 the vertices are taken as they stand.
                m = std::make_unique<OcsFrame>(extrusion);
                break;
            case 42:
                bulge = e.Reel(v, ligne);
                // Kept in reading order too, beside the value tied to the current vertex; the two
                // are compared after the loop.
                bulges.push_back(bulge);
                break;
            case 10:
            case 20:
            case 30:
                courant[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
                coordonneeLue = true;
                break;
            default:
                break;
            }
        }
        // A vertex ends where the next pair is another group 10. Looking ahead without reading
        // lets a bulge that follows the coordinates still join its own vertex.
        int32_t suivant = 0;
        if (l.CodeSuivant(suivant) && suivant == 10 && coordonneeLue)
            terminer();
    }
    // The last vertex has no group 10 after it. This call also means that sommets holds at least
    // one entry, so front() and back() below are valid.
    terminer();
    // The extrusion is written after the vertices as a rule: they are placed in its frame once all
    // are read.
    if (m != nullptr)
        for (t_vect3& sommet : sommets)
            sommet = (*m)(sommet);
    // With one bulge per vertex the reading order decides, which handles bulges written before
    // their coordinates. For 42 (b1), 10, 20, 42 (b2), 10, 20 the loop gives b2 to the first
    // vertex and 0 to the second; the list b1, b2 puts that right.
    if (bulges.size() == sommets.size())
        bulgesDesSommets = bulges;
    // A bulge belongs to the segment that leaves its vertex, hence the index i - 1. The closing
    // segment uses the last vertex's bulge and repeats the first point at the end.
    std::vector<t_vect3> points{sommets.front()};
    for (size_t i = 1; i < sommets.size(); ++i)
        append_bulged(points, sommets[i - 1], sommets[i], bulgesDesSommets[i - 1], extrusion);
    if (fermee)
        append_bulged(points, sommets.back(), sommets.front(), bulgesDesSommets.back(), extrusion);
    t_elementDxf2005& t = *e.element;
    t.f_fonction = t_fonction2005::F_POLYLINE2005;
    t.f_listePoint = std::make_unique<t_liste_vect3>();
    *t.f_listePoint->Edit() = std::move(points);
}

bool t_fichierDxf2005::LireVertex(Lecture& l, EntiteLue& e, bool& pv_faceRecord, t_vect3& pv_point,
                                  float& pv_bulge, t_facette& pv_facette) const {
    // The outputs are reset first, as a vertex may lack any of its groups. Layer and colour codes
    // of a VERTEX are ignored, so the polyline keeps its own.
    pv_faceRecord = false;
    pv_point = {};
    pv_bulge = 0;
    pv_facette = t_facette{};
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        switch (code) {
        case 70:
            // In DXF, 128 alone marks a face record of a polyface mesh, while 192 (128 + 64) marks
            // one of its vertices, which has coordinates.
            if (trim_view(v) == "128")
                pv_faceRecord = true;
            else if (trim_view(v) == "192")
                pv_faceRecord = false;
            break;
        case 10:
        case 20:
        case 30:
            pv_point[static_cast<size_t>(code / 10 - 1)] = e.Reel(v, ligne);
            break;
        case 42:
            pv_bulge = e.Reel(v, ligne);
            break;
        case 71:
        case 72:
        case 73:
        case 74: {
            // Corners are numbered from 1, and a negative number marks a hidden edge: -3 gives
            // index 2, and 0 gives -1. The 64-bit value lets the smallest int32 be negated:
            // 2147483648 - 1 still fits the field.
            const int64_t coin = e.Entier(v, ligne);
            int32_t* cibles[4] = {&pv_facette.id1, &pv_facette.id2, &pv_facette.id3, &pv_facette.id4};
            *cibles[code - 71] = static_cast<int32_t>(std::llabs(coin) - 1);
            break;
        }
        default:
            break;
        }
    }
    // Errors gather in the polyline's own EntiteLue, so one bad vertex drops the whole polyline
    // through LireEntite. That is why LirePolyline can ignore this result.
    return e.ligneErreur == 0;
}

// Reads the POLYLINE's own pairs, then its VERTEX records up to SEQEND. Coordinate vertices become
// points and face records become facets; both end up in one element.
void t_fichierDxf2005::LirePolyline(Lecture& l, EntiteLue& e) const {
    bool fermee = false;
    t_vect3 extrusion{0, 0, 1};
    std::unique_ptr<OcsFrame> m;
    int32_t code = 0;
    std::string v;
    size_t ligne = 0;
    while (l.CoupleDeLEntite(code, v, ligne)) {
        if (e.Commun(code, v, ligne))
            continue;
        int32_t drapeaux = 0;
        switch (code) {
        case 70:
            fermee = integer_of(v, drapeaux) && (drapeaux & 1) != 0;
            break;
        case 71:
        case 72:
            // The counts are not used, but a damaged one is still reported and drops the polyline.
            e.Entier(v, ligne);
            break;
        case 210:
        case 220:
            extrusion[static_cast<size_t>(code / 10 - 21)] = e.Reel(v, ligne);
            break;
        case 230:
            extrusion[2] = e.Reel(v, ligne);
            m = std::make_unique<OcsFrame>(extrusion);
            break;
        default:
            break;
        }
    }
    std::vector<t_vect3> points;
    auto facettes = std::make_unique<t_liste_facette>();
    float bulgePrecedent = 0;
    while (l.position < l.lignes.size()) {
        LireCouple(l.lignes, l.position, code, v);
        if (code != 0)
            continue;
        if (same_keyword(v, "SEQEND"))
            break;
        if (!same_keyword(v, "VERTEX"))
            continue;
        bool face = false;
        t_vect3 point{};
        float bulge = 0;
        t_facette facette;
        LireVertex(l, e, face, point, bulge, facette);
        if (face) {
            facettes->ajouter(facette);
        } else {
            // The POLYLINE's own pairs, the extrusion among them, come before the vertices, so
            // each point can be placed at once; in an LWPOLYLINE they have to wait.
            if (m != nullptr)
                point = (*m)(point);
            if (points.empty())
                points.push_back(point);
            else
                append_bulged(points, points.back(), point, bulgePrecedent, extrusion);
        }
        // A bulge shapes the segment that leaves its vertex, so it is used when the next point
        // arrives or when the outline closes.
        bulgePrecedent = bulge;
    }
    if (fermee && points.size() > 1) {
        const t_vect3& a = points.back();
        const t_vect3& b = points.front();
        const float distance = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                         (a[2] - b[2]) * (a[2] - b[2]));
        // Some outlines already repeat their first vertex at the end. The test avoids a closing
        // segment of next to no length.
        if (distance > kFermetureDistance)
            append_bulged(points, points.back(), points.front(), bulgePrecedent, extrusion);
    }
    // Faces whose corners lie beyond the vertices are dropped: they could only be read out of range.
    const auto n = static_cast<int32_t>(points.size());
    int32_t rejetees = 0;
    // Going down, a removal shifts just the faces already checked. The index -1 of an unused
    // corner is below n and passes.
    for (int32_t f = facettes->GetCount() - 1; f >= 0; --f) {
        t_facette fa;
        facettes->get_element(f, fa);
        if (fa.id1 >= n || fa.id2 >= n || fa.id3 >= n || fa.id4 >= n) {
            facettes->supprimer(f);
            ++rejetees;
        }
    }
    if (rejetees > 0)
        Log("DXF: " + std::to_string(rejetees) +
            " face record(s) of a POLYLINE name a vertex it does not have and " + "are dropped");
    t_elementDxf2005& t = *e.element;
    t.f_fonction = t_fonction2005::F_POLYLINE2005;
    t.f_listePoint = std::make_unique<t_liste_vect3>();
    *t.f_listePoint->Edit() = std::move(points);
    if (facettes->GetCount() > 0)
        t.f_listeFacette = std::move(facettes);
}

// Searches this file's blocks in order, ignoring blanks around the names, so the first of two
// equal names wins; then the whole list. The result belongs to the list and can be null, which
// callers keep as an unresolved block.
t_blocDxf2005* t_fichierDxf2005::BlocNomme(int32_t p_premierBloc, const std::string& p_nom) const {
    for (int32_t b = p_premierBloc; b < f_listeBloc.GetCount(); ++b) {
        t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(b)->f_bloc.Get();
        if (bloc != nullptr && same_text_ascii(trim_view(bloc->f_identificateur), trim_view(p_nom)))
            return bloc;
    }
    return f_listeBloc.FindBloc(p_nom);
}

// Looks again for the blocks that references could not find while reading. If block A places block
// B and B is defined after A, B did not exist when A's INSERT was read. References that already
// have a block are left alone, and a name still not found stays null. Must run after the main
// loop, when the blocks are complete.
void t_fichierDxf2005::ResoudreReferences(int32_t p_premierBloc) {
    for (int32_t b = 0; b < f_listeBloc.GetCount(); ++b) {
        const t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(b)->f_bloc.Get();
        if (bloc == nullptr)
            continue;
        for (int32_t i = 0; i < bloc->GetCount(); ++i) {
            t_elementDxf2005& e = *bloc->get_elementDxf2005(i);
            if (e.f_fonction == t_fonction2005::F_INSTANCEBLOC2005 && e.f_instanceBloc != nullptr &&
                e.f_instanceBloc->f_bloc.Get() == nullptr && !e.f_instanceBlocName.empty())
                e.f_instanceBloc->f_bloc =
                    OwnedOrBorrowed<t_blocDxf2005>::Borrow(BlocNomme(p_premierBloc, e.f_instanceBlocName));
        }
    }
}

} // namespace tv
