// The note (element keyword "ELTNOTE"): a scene element that carries lines of free text, with a
// name, a placement and a colour like any element but no geometry. The rig report prints it.
#pragma once

#include "platform/string_list.h"
#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindEltNote = 77;

class t_pEltNote : public t_pElt {
public:
    t_pEltNote() = default;
    t_pEltNote& operator=(const t_pEltNote&) = delete;
    ~t_pEltNote() override = default;

    // copie: the common parameters and the lines.
    t_pEltNote(const t_pEltNote& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // One line of the text per physical description line: what stands between its first '{' and
    // its last '}' (an empty line without '{').
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;

    TStringList texte;
};

// The description lines of the text: "description=(0,{first})" and "({next})", each but the last
// ended by "/"; none for an empty text.
std::vector<std::string> note_description_lines(const TStringList& p_texte);

class t_EltNote : public t_3dFilaire {
public:
    // Takes the parameters and applies them; the genre is "ELTNOTE".
    explicit t_EltNote(std::unique_ptr<t_pEltNote> p_pEltNote);
    ~t_EltNote() override;
    t_EltNote& operator=(const t_EltNote&) = delete;

    std::string_view GetClassName() const override { return "t_EltNote"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pEltNote& GetpEltNote() const { return *f_pEltNote; }

    // "[ELTNOTE", the base lines, the appearance lines, the text lines, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The name in bold, then each line of the text, each ended by a line break.
    void ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) override;

protected:
    t_EltNote(const t_EltNote& p_source);

private:
    std::unique_ptr<t_pEltNote> f_pEltNote;
};

} // namespace tv
