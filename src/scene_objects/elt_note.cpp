/*
 * Keeps a note's free text and carries it between the description, the scene element and the
 * report. Reading adds one text line per description line, and note_description_lines turns the
 * list back into the same bracketed form when the element is written. The element owns its
 * parameters and hands them out through GetpElt. The report takes its lines from that same list,
 * escaped for HTML.
 */
#include "scene_objects/elt_note.h"

#include "foundation/text_helpers.h"
#include "platform/text_utils.h"
#include "scene/report_html.h"
#include "scene_objects/element_block.h"

namespace tv {

std::unique_ptr<t_pElt> t_pEltNote::get_copy() const {
    return std::make_unique<t_pEltNote>(*this);
}

void t_pEltNote::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // The text is looked for after the first bracket; a line without one is searched whole. The
    // "0," of the first line falls away with the search for the brace.
    const size_t parenthese = p_ligne.find('(');
    if (parenthese != std::string_view::npos)
        p_ligne.remove_prefix(parenthese + 1);
    const size_t accolade = p_ligne.find('{');
    if (accolade == std::string_view::npos) {
        // An empty line is still added, so the text keeps one entry per description line.
        texte.Add("");
        return;
    }
    p_ligne.remove_prefix(accolade + 1);
    // Searching from the end keeps braces inside the text: "({a {b} c})/" gives "a {b} c". Without
    // a closing brace the entry is empty.
    const size_t fin = p_ligne.rfind('}');
    texte.Add(fin == std::string_view::npos ? std::string() : std::string(p_ligne.substr(0, fin)));
}

std::vector<std::string> note_description_lines(const TStringList& p_texte) {
    std::vector<std::string> lignes;
    const int32_t count = p_texte.GetCount();
    // Lines "A" and "B" give "description=(0,{A})/" and "({B})"; the "/" announces a further line.
    // Spaces around each text are lost by the trimming.
    for (int32_t i = 0; i < count; ++i)
        lignes.push_back((i == 0 ? "description=(0,{" : "({") + trim_text(p_texte[i]) + "}" +
                         (i == count - 1 ? ")" : ")/"));
    return lignes;
}

t_EltNote::t_EltNote(std::unique_ptr<t_pEltNote> p_pEltNote) : f_pEltNote(std::move(p_pEltNote)) {
    if (!f_pEltNote)
        f_pEltNote = std::make_unique<t_pEltNote>();
    // Must follow the null replacement above, since it applies the parameters. The qualified name
    // fixes which version runs during construction.
    t_EltNote::ReInitFromParams(true);
    f_genre = "ELTNOTE";
}

t_EltNote::t_EltNote(const t_EltNote& p_source)
    : t_3dFilaire(p_source), f_pEltNote(std::make_unique<t_pEltNote>(*p_source.f_pEltNote)) {}

t_EltNote::~t_EltNote() = default;

std::unique_ptr<t_element3D> t_EltNote::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_EltNote(*this));
}

t_pElt* t_EltNote::GetpElt() const {
    return f_pEltNote.get();
}

void t_EltNote::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                      const TStringList* /*p_genresNonSauves*/,
                                      bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    write_element_block(p_liste, kDesKindEltNote, DesBaseLines(), *f_pEltNote, {},
                        note_description_lines(f_pEltNote->texte));
}

void t_EltNote::ExportToReport(TStringList& p_rapport, bool /*p_ajouterEntete*/) {
    // Name and text are escaped because the report is HTML, where a "<" would be taken as markup.
    report_html_add_text(p_rapport, html_escape(Getidentificateur()), "b", true);
    const TStringList& texte = f_pEltNote->texte;
    for (int32_t i = 0; i < texte.GetCount(); ++i)
        report_html_add_text(p_rapport, html_escape(texte[i]), "", true);
}

} // namespace tv
